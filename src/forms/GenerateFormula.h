#pragma once

// The editor's command "生成公式": a dialog that takes 选, 中, 保 and a time
// budget, searches for a small formula off the interface thread while it
// shows the size and cost of the best formula found so far, and can be
// stopped (stopping keeps that formula). It names the best size published
// for the cell (Data/wheel_records.tsv) when one is known. A search starts
// from the smallest formula at hand: the editor's grid when it holds a valid
// formula of the same 选/中/保, or the shipped one. The verified result goes
// into the editor's grid unless the grid already holds one as small, which
// is kept (and the dialog says so); storing it is left to 增加 as usual. The
// dialog stays open with its last result until the player closes it.

#include "core/generator.h"

#include <QDialog>
#include <QList>

class GenerationJob;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TfrmEditMath;

class TfrmGenerate final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmGenerate)

public:
    // Takes 选, 中 and 保 from the editor's fields where they hold numbers.
    explicit TfrmGenerate(TfrmEditMath *editor);
    ~TfrmGenerate() override;

    static constexpr int DefaultSeconds = 30;

    QLineEdit *edtXuan = nullptr;
    QLineEdit *edtZhong = nullptr;
    QLineEdit *edtBao = nullptr;
    QLineEdit *edtSeconds = nullptr;
    QLabel *lblRecord = nullptr; // the best published size of the cell and its cost
    QLabel *lblMsg = nullptr;
    QLabel *lblProgress = nullptr;
    QProgressBar *pbTime = nullptr;
    QPushButton *btnStart = nullptr;
    QPushButton *btnStop = nullptr;
    QPushButton *btnClose = nullptr;

    void btnStartClick();
    void btnStopClick();
    bool isSearching() const;

signals:
    // A verified formula smaller than the grid's was found (also after 停止).
    void generated(int v, int m, int t, const QList<WheelRow> &rows);

protected:
    // Closing while a search runs stops it and closes the dialog once the
    // search has ended (a better formula found so far is still filled in);
    // Escape while searching only stops it and leaves the result on screen.
    void reject() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool readInput(int &v, int &m, int &t, int &seconds);
    void showProgress(int bestRows, double seconds);
    void showRecord();
    void finish(const GeneratorResult &result);
    void showResult(const GeneratorResult &result);
    void setSearching(bool searching);

    TfrmEditMath *m_editor = nullptr;
    GenerationJob *m_job = nullptr;
    int m_v = 0, m_m = 0, m_t = 0;
    int m_budget = DefaultSeconds;
    bool m_closeAsked = false; // closed while searching: close once the search has ended
};

// Puts the "生成公式" button on the editor (objectName btnGenerate); clicking it opens the dialog.
void installGenerateCommand(TfrmEditMath *editor);

// The formula the editor's grid holds, when it is a valid formula of this 选/中/保 that keeps its
// promise; empty otherwise.
QList<WheelRow> editorFormulaRows(const TfrmEditMath *editor, int v, int m, int t);

// Fills the editor with a formula: 选/中/保, 注数, the grid, and the title when it is empty or
// one the program made (which then names this formula); a title the player typed is kept.
// When the library already holds a smaller formula of the same 选/中/保, says so in a box.
void fillEditorWithFormula(TfrmEditMath *editor, int v, int m, int t, const QList<WheelRow> &rows);
