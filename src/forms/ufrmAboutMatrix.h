#pragma once

// The explanation window: a read-only page of Chinese text on what a
// rotation matrix (lottery wheel) is, what 中 m 保 t guarantees, how wheels
// are used and how they are computed. Created hidden at start-up; closing it
// only hides it.

#include <QString>
#include <QWidget>

class QCloseEvent;
class QPlainTextEdit;
class QShowEvent;

class TfrmAboutMatrix final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmAboutMatrix)

public:
    explicit TfrmAboutMatrix(QWidget *parent = nullptr);
    ~TfrmAboutMatrix() override;

    // The window's only control: the read-only text.
    QPlainTextEdit *edt1 = nullptr;

    // Runs each time the window goes from hidden to visible: caret to the
    // very start of the text, nothing selected.
    void FormShow();

    // The explanation, one line per text line, without a final line break.
    static QString explanationText();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};

// The one explanation window, created at start-up after the editor.
extern TfrmAboutMatrix *frmAboutMatrix;
