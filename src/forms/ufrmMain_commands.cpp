// The formula list's commands: add, modify, delete one, delete all.
#include "ufrmMain.h"

void TfrmMain::mniAddMathClick() {}
void TfrmMain::mniUpdateMathClick() {}
void TfrmMain::mniDeleteMathClick() {}
void TfrmMain::mniClearAllClick() {}
