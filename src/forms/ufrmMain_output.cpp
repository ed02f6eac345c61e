// The tickets leave the program: the text export and the betting slip.
#include "ufrmMain.h"

void TfrmMain::btnExportClick() {}
void TfrmMain::btnPrintResultClick() {}
void TfrmMain::ClearTempResult() {}
void TfrmMain::FillTempResult() {}
void TfrmMain::InsertTempResult(const QString &, const QString &, const QString &, const QString &,
                                const QString &, const QString &, const QString &, const QString &)
{
}
