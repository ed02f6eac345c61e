// The program's entry: the windows are created once each, in this order, and
// live until the event loop ends.

#include "core/apppaths.h"
#include "db/ADOHelper.h"
#include "forms/StartupCheck.h"
#include "forms/ufrmAboutMatrix.h"
#include "forms/ufrmEditMath.h"
#include "forms/ufrmMain.h"
#include "widgets/MessageBoxes.h"
#include "widgets/UiLanguage.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppPaths::applicationTitle());
    // Qt's own dialogs (folder chooser, file dialogs, print preview, Page
    // Setup) speak Chinese like the rest of the program.
    UiLanguage::install(&app);
    // Data/ beside the program when it holds a writable database, otherwise
    // the player's own folder, filled from the installed copy on first start.
    // When that folder cannot be made or filled (a full disk, a home that may
    // not be written), the library it was to be filled from is used read-only
    // for this run, and the main window's start-up box says why.
    QString dataDirFailure;
    const AppPaths::DataChoice dataChoice = AppPaths::useDataDir(true, &dataDirFailure);
    if (!dataDirFailure.isEmpty()) {
        qWarning("%s", qUtf8Printable(dataDirFailure));
        setDataFolderProblem(dataDirFailure, dataChoice.standInFor.isEmpty() ? QString() : dataChoice.dir);
    }
    // Closing the main window ends the program (TfrmMain::closeEvent hides
    // every other window first, so none of them keeps it alive).
    QApplication::setQuitOnLastWindowClosed(true);

    // The database helpers report their failures in the plain message box.
    setMessageReporter([](const QString &text) { ShowPlainMessage(text); });

    // The main window first: its creation sets up the grids, frees every
    // ball and loads the formula list.
    auto mainWindow = std::make_unique<TfrmMain>();

    // The formula editor, hidden until a list command shows it. After it has
    // stored a formula the main window reloads its list.
    auto editWindow = std::make_unique<TfrmEditMath>();
    QObject::connect(editWindow.get(), &TfrmEditMath::mathSaved, mainWindow.get(),
        [window = mainWindow.get()] { guarded([&] { window->LoadMathTitles(); }); });
    // After it has stored a 胆 formula the main window offers its 胆 formulas again.
    QObject::connect(editWindow.get(), &TfrmEditMath::bankerMathSaved, mainWindow.get(),
        [window = mainWindow.get()](
            int id, int replacedId) { guarded([&] { window->bankerFormulaSaved(id, replacedId); }); });

    // The explanation window, hidden until the main menu shows it.
    auto aboutWindow = std::make_unique<TfrmAboutMatrix>();

    mainWindow->showMaximized();
    // For smoke tests of a built folder (the Windows build runs offscreen under
    // Wine, where no window can be seen from outside): once the window is up
    // the program writes its title into the named file and closes the window
    // as a player would.
    const QString shownReport = qEnvironmentVariable("SSQWHEEL_SHOWN_REPORT");
    if (!shownReport.isEmpty())
        QTimer::singleShot(0, mainWindow.get(), [window = mainWindow.get(), shownReport] {
            QFile report(shownReport);
            if (window->isVisible() && report.open(QIODevice::WriteOnly))
                report.write(window->windowTitle().toUtf8() + '\n');
            report.close();
            window->close();
        });
    return QApplication::exec();
}
