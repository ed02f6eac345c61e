// The main menu: the explanation window and the home page.
#include "ufrmMain.h"

#include "db/AppSettings.h"
#include "ufrmAboutMatrix.h"
#include "widgets/MessageBoxes.h"
#include "widgets/Seam.h"

#include <QUrl>

void TfrmMain::mniAboutMatrixClick()
{
    guarded([] {
        // Start-up makes the window; should it be missing, make the one window now.
        if (!frmAboutMatrix)
            frmAboutMatrix = new TfrmAboutMatrix();
        if (frmAboutMatrix->isMinimized())
            frmAboutMatrix->setWindowState(frmAboutMatrix->windowState() & ~Qt::WindowMinimized);
        // A hidden window is shown (and its caret goes to the start); a
        // visible one is only brought to the front.
        frmAboutMatrix->show();
        frmAboutMatrix->raise();
        frmAboutMatrix->activateWindow();
    });
}

void TfrmMain::mniHomePageClick()
{
    guarded([] {
        const QString address = AppSettings::homePage().trimmed();
        if (address.isEmpty())
            return;
        // Whether a browser opened is not looked at: a failure is not reported.
        Seam::openUrl(QUrl::fromUserInput(address));
    });
}
