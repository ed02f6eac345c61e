#pragma once

#include "core/errors.h"

#include <QString>

#include <exception>
#include <utility>

// The program's message boxes, all modal, all through the seam.
void ShowNotice(const QString &text); // "提示", OK, information icon
void ShowDone(const QString &text); // "完成", OK, information icon
bool AskConfirm(const QString &text); // "确认", Yes/No, question icon; true on Yes
// The same for what cannot be undone: Enter answers No.
bool AskConfirmDefaultNo(const QString &text);
void ShowPlainMessage(const QString &text); // the plain box of the database helpers

// The error box of the event loop: error icon, OK, captioned with the
// application title.
void ShowErrorBox(const QString &text);
void showException(const std::exception &e);

// Shows the error box once the event being handled is over, from the event loop.
void ShowErrorBoxLater(const QString &text);

// Every event handler body runs inside this guard: an exception ends the
// handler, its message is shown in the error box and the program goes on.
// No exception crosses a Qt frame.
template <typename F> void guarded(F &&body)
{
    try {
        std::forward<F>(body)();
    } catch (const std::exception &e) {
        showException(e);
    } catch (...) {
        ShowErrorBox(QStringLiteral("未知错误"));
    }
}

// The guard for handler bodies that run inside another object's handling of
// an event: an event filter, a cell editor's keys. A modal box opened there
// runs its own event loop while that object is still in the middle of its
// event, and the loop can destroy it (a cell editor closes and is deleted when
// its window loses the focus to the box); the program would then go on inside
// a freed object. So the error is shown once the event has been handled.
template <typename F> void guardedDeferred(F &&body)
{
    try {
        std::forward<F>(body)();
    } catch (const std::exception &e) {
        ShowErrorBoxLater(exceptionMessage(e));
    } catch (...) {
        ShowErrorBoxLater(QStringLiteral("未知错误"));
    }
}
