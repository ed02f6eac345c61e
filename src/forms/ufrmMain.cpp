#include "ufrmMain.h"

TfrmMain *frmMain = nullptr;

TfrmMain::TfrmMain(QWidget *parent)
    : QMainWindow(parent)
{
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::LoadMathTitles() {}
void TfrmMain::sgMathTitleClick() {}
void TfrmMain::imgRed01Click(BallPicture *) {}
void TfrmMain::btnCleanRedSelectedClick() {}
void TfrmMain::btnCleanBlueSelectedClick() {}
void TfrmMain::btnComputeClick() {}
void TfrmMain::FormCreate() {}
void TfrmMain::InitGrids() {}
void TfrmMain::ResetBalls() {}
