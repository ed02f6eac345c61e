#pragma once

#include <QString>

#include <exception>
#include <utility>

// The program's message boxes, all modal, all through the seam.
void ShowNotice(const QString &text);   // "提示", OK, information icon
void ShowDone(const QString &text);     // "完成", OK, information icon
bool AskConfirm(const QString &text);   // "确认", Yes/No, question icon; true on Yes
void ShowPlainMessage(const QString &text); // the plain box of the database helpers

// The error box of the event loop: error icon, OK, captioned with the
// application title.
void ShowErrorBox(const QString &text);
void showException(const std::exception &e);

// Every event handler body runs inside this guard: an exception ends the
// handler, its message is shown in the error box and the program goes on.
// No exception crosses a Qt frame.
template<typename F>
void guarded(F &&body)
{
    try {
        std::forward<F>(body)();
    } catch (const std::exception &e) {
        showException(e);
    } catch (...) {
        ShowErrorBox(QStringLiteral("未知错误"));
    }
}
