// The editor's grid operations on many rows tell the grid's views (and the
// accessibility layer behind them, which passes every notice on to a screen
// reader) of the change once, as one reset: never cell by cell or row by row.

#include "TestSupport.h"

#include "forms/ufrmEditMath.h"
#include "widgets/NumberEdit.h"
#include "widgets/Seam.h"
#include "widgets/StringGrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// 500 rows, with 注 grown to 1000, is far more than one reset, so cell-by-cell or row-by-row
// notices would show in the counts.
constexpr int kRows = 500;

// Every notice a grid's model gives its views.
struct Notices
{
    // The spies only count signals sent after construction, so the notices from filling the grid
    // in setup are not counted.
    explicit Notices(QAbstractItemModel *model)
        : cells(model, &QAbstractItemModel::dataChanged)
        , inserted(model, &QAbstractItemModel::rowsInserted)
        , removed(model, &QAbstractItemModel::rowsRemoved)
        , resets(model, &QAbstractItemModel::modelReset)
    {
    }

    QSignalSpy cells;
    QSignalSpy inserted;
    QSignalSpy removed;
    QSignalSpy resets;
};

} // namespace

class TestGridNotices final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void editorAnnouncesOneReset_data();
    void editorAnnouncesOneReset();

private:
    std::unique_ptr<TempAppDir> m_dir;
    std::unique_ptr<Seam::Recorder> m_seam;
    std::unique_ptr<TfrmEditMath> m_editor;
};

// Only the editor is needed; the recorder and the temporary folder give it a database and catch
// its message boxes.
void TestGridNotices::init()
{
    m_dir = std::make_unique<TempAppDir>();
    QVERIFY(m_dir->isValid());
    m_seam = std::make_unique<Seam::Recorder>();
    m_editor = std::make_unique<TfrmEditMath>();
    frmEditMath = m_editor.get();
    m_editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_editor.get()));
}

void TestGridNotices::cleanup()
{
    frmEditMath = nullptr;
    m_editor.reset();
    m_seam.reset();
    m_dir.reset();
}

void TestGridNotices::editorAnnouncesOneReset_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("rowsAfter");
    // 清空 and 取消 leave one empty data row (2 grid rows with the header); 注 1000 gives 1001 rows; 注
    // 10 gives 11.
    QTest::newRow("清空") << QStringLiteral("clear") << 2;
    QTest::newRow("取消") << QStringLiteral("cancel") << 2;
    QTest::newRow("注数 grows") << QStringLiteral("grow") << 2 * kRows + 1;
    QTest::newRow("注数 shrinks") << QStringLiteral("shrink") << 11;
}

void TestGridNotices::editorAnnouncesOneReset()
{
    QFETCH(QString, operation);
    QFETCH(int, rowsAfter);
    TfrmEditMath &editor = *m_editor;
    StringGrid *grid = editor.sgMathContent;
    // 选33 makes every value of (r + c) % 33 + 1, which lies in 1–33, a valid position.
    editor.edtXuan->setText(QStringLiteral("33"));
    editor.edtZhu->setText(QString::number(kRows));
    QCOMPARE(grid->RowCount(), kRows + 1);
    {
        // The block groups the 3,000 writes of the setup.
        StringGrid::UpdateBlock block(grid);
        for (int r = 1; r <= kRows; ++r) {
            for (int c = 1; c <= 6; ++c)
                grid->setCells(c, r, QString::number((r + c) % 33 + 1));
        }
    }
    grid->setRow(3);

    // The spies start only now, after the setup, so they see just the operation's notices.
    Notices notices(grid->model());
    if (operation == u"clear")
        QTest::mouseClick(editor.btnCleanInput, Qt::LeftButton);
    else if (operation == u"cancel")
        QTest::mouseClick(editor.btnCancel, Qt::LeftButton);
    else if (operation == u"grow")
        editor.edtZhu->setText(QString::number(2 * kRows));
    else
        editor.edtZhu->setText(QStringLiteral("10"));

    QCOMPARE(grid->RowCount(), rowsAfter);
    // Exactly one reset and none of the finer notices, whatever the operation.
    QCOMPARE(notices.resets.count(), 1);
    QCOMPARE(notices.cells.count(), 0);
    QCOMPARE(notices.inserted.count(), 0);
    QCOMPARE(notices.removed.count(), 0);
    // What the views read afresh is the grid as the operation left it.
    QCOMPARE(grid->model()->rowCount(), rowsAfter - 1);
    // Column 0 numbers the rows. Example: after 注 10 the last row, 10, reads "10".
    QCOMPARE(grid->Cells(0, rowsAfter - 1), QString::number(rowsAfter - 1));
    if (operation == u"clear" || operation == u"cancel")
        QCOMPARE(grid->Cells(1, 1), QString());
    else
        QCOMPARE(grid->Cells(1, 3), QString::number(3 + 1 + 1));
}

QTEST_MAIN(TestGridNotices)
#include "tst_forms_gridnotices.moc"
