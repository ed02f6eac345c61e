// The main menu: the explanation window and the home page.
#include "ufrmMain.h"

void TfrmMain::mniAboutMatrixClick() {}
void TfrmMain::mniHomePageClick() {}
