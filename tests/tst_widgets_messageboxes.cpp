/*
 * Tests the message-box helpers and the exception guards that report errors through them. The
 * data-driven cases run each helper under a Seam::Recorder and check the single recorded box's
 * caption, text, icon and buttons, and that a queued answer decides AskConfirm's result. guarded
 * must show a thrown message in a critical box, skip the rest of its lambda, and leave later
 * handlers alone. The last two cases open real boxes and answer them from the event loop, the
 * final one checking that an error raised during a cell editor's key handling is shown only after
 * that handling returns.
 */
#include "RealBoxAnswerer.h"

#include "core/apppaths.h"
#include "core/errors.h"
#include "widgets/DigitCellEditor.h"
#include "widgets/MessageBoxes.h"
#include "widgets/Seam.h"
#include "widgets/StringGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

class TestMessageBoxes final : public QObject
{
    Q_OBJECT

private slots:
    void boxes_data();
    void boxes();
    void askConfirmAnswers_data();
    void askConfirmAnswers();
    void guardShowsExceptionAndGoesOn_data();
    void guardShowsExceptionAndGoesOn();
    void realBoxIsModalWithItsCaption();
    void errorInCellEditorKeysWaitsForTheEvent();
};

namespace {

// A key check on a cell editor whose body fails, as a check that converts an
// empty field would.
class FailingKeyCheck final : public QObject
{
public:
    using QObject::QObject;

protected:
    // Runs on every event of the watched editor, but only a key release queues the failing
    // conversion through guardedDeferred. The base call returns false, so the editor still
    // receives the key.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease)
            guardedDeferred([] { toIntStrict(QString()); });
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void TestMessageBoxes::boxes_data()
{
    // which picks the helper in the switch in boxes. Icon and buttons are stored as int so they
    // can be fetched and compared without registering the enums.
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("buttons");

    QTest::newRow("notice") << 0 << QStringLiteral("提示") << int(Seam::Icon::Information) << int(Seam::Buttons::Ok);
    QTest::newRow("done") << 1 << QStringLiteral("完成") << int(Seam::Icon::Information) << int(Seam::Buttons::Ok);
    QTest::newRow("confirm") << 2 << QStringLiteral("确认") << int(Seam::Icon::Question) << int(Seam::Buttons::YesNo);
    // The error box takes the application title as its caption rather than a fixed word.
    QTest::newRow("error") << 3 << AppPaths::applicationTitle() << int(Seam::Icon::Critical) << int(Seam::Buttons::Ok);
}

void TestMessageBoxes::boxes()
{
    QFETCH(int, which);
    QFETCH(QString, caption);
    QFETCH(int, icon);
    QFETCH(int, buttons);

    Seam::Recorder recorder;
    // Two bare carriage returns check that the text reaches the box unaltered.
    const QString text = QStringLiteral("第一行\r\r第二行");
    switch (which) {
    case 0:
        ShowNotice(text);
        break;
    case 1:
        ShowDone(text);
        break;
    case 2:
        AskConfirm(text);
        break;
    case 3:
        ShowErrorBox(text);
        break;
    }
    QCOMPARE(recorder.boxes.size(), 1);
    const Seam::Box &box = recorder.boxes.first();
    QCOMPARE(box.caption, caption);
    QCOMPARE(box.text, text); // passed exactly, carriage returns included
    QCOMPARE(int(box.icon), icon);
    QCOMPARE(int(box.buttons), buttons);
}

void TestMessageBoxes::askConfirmAnswers_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("expected");
    QTest::newRow("yes") << int(Seam::Answer::Yes) << true;
    QTest::newRow("no") << int(Seam::Answer::No) << false;
}

void TestMessageBoxes::askConfirmAnswers()
{
    QFETCH(int, answer);
    QFETCH(bool, expected);
    Seam::Recorder recorder;
    // The recorded box returns the queued answer: Yes makes AskConfirm true, No makes it false.
    recorder.queueAnswer(Seam::Answer(answer));
    QCOMPARE(AskConfirm(QStringLiteral("删除？")), expected);
}

void TestMessageBoxes::guardShowsExceptionAndGoesOn_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("conversion") << 0 << QStringLiteral("“abc” 不是有效的整数");
    QTest::newRow("std") << 1 << QStringLiteral("out of range");
}

void TestMessageBoxes::guardShowsExceptionAndGoesOn()
{
    QFETCH(int, kind);
    QFETCH(QString, message);
    Seam::Recorder recorder;
    bool after = false;
    guarded([&] {
        if (kind == 0)
            toIntStrict(QStringLiteral("abc"));
        else
            throw std::out_of_range("out of range");
        after = true;
    });
    // Both a conversion failure and a std exception end the lambda before after is set, and
    // guarded catches both.
    QVERIFY(!after);
    QCOMPARE(recorder.boxes.size(), 1);
    QCOMPARE(recorder.boxes.first().text, message);
    QCOMPARE(recorder.boxes.first().caption, AppPaths::applicationTitle());
    QCOMPARE(int(recorder.boxes.first().icon), int(Seam::Icon::Critical));

    // The next handler runs normally.
    bool ran = false;
    guarded([&] { ran = true; });
    QVERIFY(ran);
    // A handler that completes normally adds no box, so the count stays at one.
    QCOMPARE(recorder.boxes.size(), 1);
}

void TestMessageBoxes::realBoxIsModalWithItsCaption()
{
    // Without a recorder the real box opens; answer it from the event loop.
    QString seenCaption;
    bool modal = false;
    // AskConfirm blocks until answered, so this zero-delay timer fires inside the box's own event
    // loop. Clicking No makes AskConfirm return false.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        seenCaption = box->windowTitle();
        modal = box->windowModality() == Qt::ApplicationModal;
        box->button(QMessageBox::No)->click();
    });
    QVERIFY(!AskConfirm(QStringLiteral("确定吗？")));
    QCOMPARE(seenCaption, QStringLiteral("确认"));
    QVERIFY(modal);
}

void TestMessageBoxes::errorInCellEditorKeysWaitsForTheEvent()
{
    // A real box, answered with Enter by a timer. It takes the focus from the
    // cell editor, which then commits, closes and is deleted: opened inside the
    // editor's own key handling, the program would go on in a freed editor.
    StringGrid grid;
    grid.setColCount(3);
    grid.setRowCount(3);
    grid.setEditable(true);
    auto *cells = new DigitCellEditor(&grid);
    FailingKeyCheck check;
    // Each line edit the grid creates gets the failing check installed as soon as it exists.
    connect(cells, &DigitCellEditor::editorCreated, this,
        [&check](QLineEdit *editor) { editor->installEventFilter(&check); });
    grid.show();
    grid.activateWindow();
    // The grid needs real focus so that the box can take it from the editor.
    QVERIFY(QTest::qWaitForWindowActive(&grid));
    grid.setRow(1);
    grid.setCol(1);
    QTest::keyClick(&grid, '5');
    // The QPointer becomes null when the editor is deleted, which the later QTRY_VERIFY waits for.
    QPointer<QLineEdit> editor = cells->currentEditor();
    QVERIFY(editor);
    QTRY_COMPARE(QApplication::focusWidget(), editor.data());

    RealBoxAnswerer answer;
    const QStringList &answered = answer.answered;
    // Releasing Right fires FailingKeyCheck, which converts an empty string.
    QTest::keyClick(editor.data(), Qt::Key_Right);
    QVERIFY(answered.isEmpty()); // not while the editor handles its key
    QTRY_COMPARE(answered.size(), 1);
    // The empty field gives a message whose quotes enclose nothing.
    QCOMPARE(answered.first(), QStringLiteral("“” 不是有效的整数"));
    QTRY_VERIFY(!editor);
    QCOMPARE(grid.Cells(1, 1), QStringLiteral("5")); // what was typed is kept
}

// The moc include is needed because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMessageBoxes)
#include "tst_widgets_messageboxes.moc"
