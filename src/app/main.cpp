// The program's entry: the windows are created once each, in this order, and
// live until the event loop ends.

#include "core/apppaths.h"
#include "db/ADOHelper.h"
#include "forms/ufrmMain.h"
#include "widgets/MessageBoxes.h"

#include <QApplication>

#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppPaths::applicationTitle());
    // Closing the main window ends the program (TfrmMain::closeEvent hides
    // every other window first, so none of them keeps it alive).
    QApplication::setQuitOnLastWindowClosed(true);

    // The database helpers report their failures in the plain message box.
    setMessageReporter([](const QString &text) { ShowPlainMessage(text); });

    // The main window first: its creation sets up the grids, frees every
    // ball and loads the formula list.
    auto mainWindow = std::make_unique<TfrmMain>();

    // TODO(lead): the formula editor, created hidden, once TfrmEditMath is on main:
    //     #include "forms/ufrmEditMath.h"
    //     auto editWindow = std::make_unique<TfrmEditMath>();   // sets frmEditMath
    // TODO(lead): the explanation window, created hidden, once TfrmAboutMatrix is on main:
    //     #include "forms/ufrmAboutMatrix.h"
    //     auto aboutWindow = std::make_unique<TfrmAboutMatrix>(); // sets frmAboutMatrix

    mainWindow->showMaximized();
    return QApplication::exec();
}
