/*
 * Wraps Seam::messageBox with the program's fixed captions, icons and buttons. The confirm helpers
 * return true only for Yes, so any other answer, such as closing the box, counts as no.
 */
#include "MessageBoxes.h"

#include "Seam.h"
#include "core/apppaths.h"
#include "core/errors.h"

#include <QCoreApplication>
#include <QTimer>

void ShowNotice(const QString &text)
{
    Seam::messageBox({ QStringLiteral("提示"), text, Seam::Icon::Information, Seam::Buttons::Ok });
}

void ShowDone(const QString &text)
{
    Seam::messageBox({ QStringLiteral("完成"), text, Seam::Icon::Information, Seam::Buttons::Ok });
}

bool AskConfirm(const QString &text)
{
    return Seam::messageBox({ QStringLiteral("确认"), text, Seam::Icon::Question, Seam::Buttons::YesNo })
        == Seam::Answer::Yes;
}

bool AskConfirmDefaultNo(const QString &text)
{
    Seam::Box box { QStringLiteral("确认"), text, Seam::Icon::Question, Seam::Buttons::YesNo };
    // This is the only difference from AskConfirm.
    box.defaultAnswer = Seam::Answer::No;
    return Seam::messageBox(box) == Seam::Answer::Yes;
}

void ShowPlainMessage(const QString &text)
{
    Seam::messageBox({ AppPaths::applicationTitle(), text, Seam::Icon::None, Seam::Buttons::Ok });
}

void ShowErrorBox(const QString &text)
{
    Seam::messageBox({ AppPaths::applicationTitle(), text, Seam::Icon::Critical, Seam::Buttons::Ok });
}

void showException(const std::exception &e)
{
    ShowErrorBox(exceptionMessage(e));
}

void ShowErrorBoxLater(const QString &text)
{
    // Without an application object there is no event loop to defer to, so the box is shown at
    // once.
    if (!QCoreApplication::instance()) {
        ShowErrorBox(text);
        return;
    }
    // The zero-delay timer fires once control is back in the event loop. The text is captured by
    // value because the caller's string may be gone by then.
    QTimer::singleShot(0, QCoreApplication::instance(), [text] { ShowErrorBox(text); });
}
