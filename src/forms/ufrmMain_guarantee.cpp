// What the current formula really guarantees, checked off the interface thread.
#include "ufrmMain.h"

void TfrmMain::startGuaranteeCheck() {}
