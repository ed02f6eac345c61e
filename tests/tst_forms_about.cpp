// The explanation window and the two main-menu commands that serve it: the
// window's look and behaviour, the structure of its text, and the home page.

#include "db/AppSettings.h"
#include "forms/ufrmAboutMatrix.h"
#include "forms/ufrmMain.h"
#include "support/TestSupport.h"
#include "widgets/Seam.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <memory>

namespace {

const QString kNbsp5 = QString(5, QChar(0x00A0));

// The text is split on '\n' alone, which is enough because textHas102Lines checks that it holds no
// '\r'. The list is 0-based, but the tests count lines from 1, so line n is at(n - 1).
QStringList explanationLines()
{
    return TfrmAboutMatrix::explanationText().split(u'\n');
}

// QApplication::topLevelWidgets also lists hidden windows, so a second about window still counts
// even if it was never shown.
int aboutWindowCount()
{
    int count = 0;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (qobject_cast<TfrmAboutMatrix *>(w))
            ++count;
    }
    return count;
}

// This reads the global frmAboutMatrix without a null check; callers rely on init() having made
// the window.
int caretPosition()
{
    return frmAboutMatrix->edt1->textCursor().position();
}

bool hasSelection()
{
    return frmAboutMatrix->edt1->textCursor().hasSelection();
}

// The anchor is set first and the position is then moved with KeepAnchor, so unequal values select
// text. For example, putCaret(20, 10) selects characters 10 to 19 with the caret at 20, while
// equal values leave a plain caret.
void putCaret(int position, int anchor)
{
    QTextCursor cursor(frmAboutMatrix->edt1->document());
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    frmAboutMatrix->edt1->setTextCursor(cursor);
}

} // namespace

// QtTest runs the slots in the order they are declared. They share one main window and the global
// about window, and init() puts that window back before each slot.
class TestAbout final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    // The text
    void textHas102Lines();
    void textNamesWhatTheProgramDoes();
    void headingsAtTheirLines_data();
    void headingsAtTheirLines();
    void glossaryTermsHaveAnExample();
    void separatorLinesHoldNoBreakSpaces();
    void paragraphsSeparatedByOneLine();

    // The window
    void windowLayout();
    void boxShowsTheWholeText();
    void typingAndPastingChangeNothing_data();
    void typingAndPastingChangeNothing();
    void tabStaysInTheBox();
    void showPutsCaretAtStart();
    void secondShowAfterMovingCaretPutsItBack();
    void clickWhileVisibleKeepsOneWindowAndCaret();
    void closingOnlyHides();
    void clickMakesTheWindowWhenMissing();

    // The home page
    void homePageFromSettings();
    void homePageDefault();

private:
    std::unique_ptr<TempAppDir> m_app;
    // m_main is reset before m_app in cleanupTestCase, so the main window is gone before its app
    // directory is removed.
    std::unique_ptr<TfrmMain> m_main;
};

void TestAbout::initTestCase()
{
    m_app = std::make_unique<TempAppDir>(true);
    QVERIFY(m_app->isValid());
    m_main = std::make_unique<TfrmMain>();
    // The main window's constructor must not make the about window; if it did, the comparison on
    // the next lines could not prove that constructing one fills the global.
    QVERIFY(!frmAboutMatrix);
    auto *window = new TfrmAboutMatrix();
    QCOMPARE(frmAboutMatrix, window); // the first one made is the program's window
    QVERIFY(frmAboutMatrix->isHidden());
}

void TestAbout::cleanupTestCase()
{
    delete frmAboutMatrix;
    QVERIFY(!frmAboutMatrix); // the window forgets itself
    // The about window is deleted first, and this check already proved that the global is null
    // before the main window goes.
    m_main.reset();
    m_app.reset();
}

void TestAbout::init()
{
    // A slot that deletes the window leaves the global null, so it is rebuilt here. Hiding it
    // gives every slot the hidden start that showPutsCaretAtStart checks.
    if (!frmAboutMatrix)
        frmAboutMatrix = new TfrmAboutMatrix();
    frmAboutMatrix->hide();
}

void TestAbout::textHas102Lines()
{
    const QString text = TfrmAboutMatrix::explanationText();
    QVERIFY(!text.contains(u'\r'));
    const QStringList lines = text.split(u'\n');
    QCOMPARE(lines.size(), 102);
    // A trailing '\n' would make split add an empty 103rd element, so this check and the count of
    // 102 protect each other.
    QVERIFY2(!lines.last().trimmed().isEmpty(), "the text ends with a body line, not an empty one");
}

// The use section names every step a player meets: blue numbers, 开奖对奖 and 生成公式.
void TestAbout::textNamesWhatTheProgramDoes()
{
    const QString text = TfrmAboutMatrix::explanationText();
    for (const QString &word : { QStringLiteral("蓝球区"), QStringLiteral("开奖对奖"), QStringLiteral("生成公式") })
        QVERIFY2(text.contains(word), qPrintable(word));
}

void TestAbout::headingsAtTheirLines_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("heading");
    // Line numbers here are 1-based, matching headingsAtTheirLines' at(line - 1).
    QTest::newRow("glossary") << 1 << QStringLiteral("一、名词解释");
    QTest::newRow("6-5") << 3 << QStringLiteral("【中6保5】");
    QTest::newRow("6-4") << 6 << QStringLiteral("【中6保4】");
    QTest::newRow("5-5") << 10 << QStringLiteral("【中5保5】");
    QTest::newRow("5-4") << 14 << QStringLiteral("【中5保4】");
    QTest::newRow("origin") << 18 << QStringLiteral("二、旋转矩阵的由来");
    QTest::newRow("principle") << 33 << QStringLiteral("三、旋转矩阵的原理");
    QTest::newRow("use") << 40 << QStringLiteral("四、旋转矩阵的使用");
    QTest::newRow("algorithms") << 60 << QStringLiteral("五、旋转矩阵的算法");
    // The numbered headings use the full-width full stop U+FF0E; the second has a space after it.
    QTest::newRow("annealing") << 62 << QStringLiteral("1\uFF0E模拟退火Simulated Annealing算法");
    QTest::newRow("disjoint") << 73 << QStringLiteral("2\uFF0E 非连通的集合算法来结合覆盖设计");
    QTest::newRow("greedy") << 80 << QStringLiteral("3\uFF0E贪婪算法");
    QTest::newRow("induced") << 93 << QStringLiteral("4\uFF0E诱致算法");
}

void TestAbout::headingsAtTheirLines()
{
    QFETCH(int, line);
    QFETCH(QString, heading);
    const QStringList lines = explanationLines();
    // This guard fails the row cleanly instead of letting at() run past the end if the text
    // shrinks.
    QVERIFY(lines.size() >= line);
    QCOMPARE(lines.at(line - 1), heading);
}

// Each term is followed by an example about a pick of 10 red numbers.
void TestAbout::glossaryTermsHaveAnExample()
{
    const QStringList lines = explanationLines();
    QVERIFY(lines.size() == 102);
    for (const int heading : { 3, 6, 10, 14 }) {
        const QString example = lines.at(heading);
        QVERIFY2(example.contains(QStringLiteral("10个红球")), qPrintable(example));
        // mid(1, 4) skips the opening bracket and takes the term, so "【中6保5】" gives "中6保5".
        QVERIFY2(example.contains(lines.at(heading - 1).mid(1, 4)), qPrintable(example)); // names its own term
    }
}

void TestAbout::separatorLinesHoldNoBreakSpaces()
{
    const QStringList lines = explanationLines();
    QVERIFY(lines.size() == 102);
    const QList<int> separators { 5, 9, 13, 17, 32, 39 };
    const int bodyLineEndingInSpaces = 31;
    for (int i = 1; i <= lines.size(); ++i) {
        const QString &line = lines.at(i - 1);
        if (separators.contains(i)) {
            QCOMPARE(line, kNbsp5);
        } else if (i == bodyLineEndingInSpaces) {
            QVERIFY2(line.endsWith(kNbsp5), qPrintable(QString::number(i)));
            // Chopping the five trailing no-break spaces must leave a real body line that ends in
            // something else, so the tail is exactly five of them.
            const QString body = line.chopped(5);
            QVERIFY(!body.isEmpty() && !body.endsWith(QChar(0x00A0)) && !body.trimmed().isEmpty());
        } else {
            QVERIFY2(!line.contains(QChar(0x00A0)), qPrintable(QStringLiteral("line %1").arg(i)));
        }
    }
}

// Sections and paragraphs are set apart by exactly one empty (or separator)
// line; no line is blank-looking by accident and none carries trailing spaces.
void TestAbout::paragraphsSeparatedByOneLine()
{
    const QStringList lines = explanationLines();
    QVERIFY(lines.size() == 102);
    bool previousBlank = false;
    for (int i = 1; i <= lines.size(); ++i) {
        const QString &line = lines.at(i - 1);
        const bool blank = line.isEmpty() || line == kNbsp5;
        // previousBlank starts false, so only two blank lines in a row fail, never the first line
        // on its own.
        QVERIFY2(!(blank && previousBlank), qPrintable(QStringLiteral("two separating lines at %1").arg(i)));
        if (!blank) {
            QVERIFY2(!line.trimmed().isEmpty(), qPrintable(QStringLiteral("whitespace-only line %1").arg(i)));
            QVERIFY2(!line.endsWith(u' ') && !line.endsWith(u'\t'), qPrintable(QStringLiteral("line %1").arg(i)));
        }
        previousBlank = blank;
    }
    // Headings other than the first follow a separating line.
    for (const int heading : { 3, 6, 10, 14, 18, 33, 40, 60, 73, 80, 93 }) {
        // at(heading - 2) is 1-based line heading - 1, the line just above the heading.
        const QString &before = lines.at(heading - 2);
        QVERIFY2(before.isEmpty() || before == kNbsp5, qPrintable(QStringLiteral("before line %1").arg(heading)));
    }
}

void TestAbout::windowLayout()
{
    TfrmAboutMatrix *w = frmAboutMatrix;
    QCOMPARE(w->windowTitle(), QStringLiteral("什么是旋转矩阵?"));
    QVERIFY(w->isWindow());
    // The box is checked later at 864 × 642, which is this size less 10 px of padding on each
    // side.
    QCOMPARE(w->size(), QSize(884, 662));

    // Centred on the desktop.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // A tolerance of 2 on the Manhattan distance allows for centre rounding when the sizes differ
    // by an odd amount.
    QVERIFY2((w->geometry().center() - screen.center()).manhattanLength() <= 2,
        qPrintable(QStringLiteral("window centre %1,%2, screen centre %3,%4")
                       .arg(w->geometry().center().x())
                       .arg(w->geometry().center().y())
                       .arg(screen.center().x())
                       .arg(screen.center().y())));

    // Sizeable.
    QVERIFY(w->minimumWidth() < 884 && w->maximumWidth() > 884);
    QVERIFY(w->minimumHeight() < 662 && w->maximumHeight() > 662);

    // White, Tahoma 16 px for the window and 19 px for the text, Chinese fallback.
    QCOMPARE(w->palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(w->autoFillBackground());
    // value(0) gives an empty string instead of asserting when no family is set, so the comparison
    // fails rather than the test crashing.
    QCOMPARE(w->font().families().value(0), QStringLiteral("Tahoma"));
    QCOMPARE(w->font().pixelSize(), 16);
    QPlainTextEdit *box = w->edt1;
    QCOMPARE(box->font().families().value(0), QStringLiteral("Tahoma"));
    QVERIFY(box->font().families().contains(QStringLiteral("Noto Sans CJK SC")));
    QCOMPARE(box->font().pixelSize(), 19);
    QCOMPARE(box->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(box->palette().color(QPalette::Text), QColor(Qt::black));

    // Read-only, vertical bar only, wrapped lines.
    QVERIFY(box->isReadOnly());
    QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(box->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff);
    QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);

    // The box is the only control and fills the window inside 10 px of padding, also when resized.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Only direct children are counted, so the box's own viewport and scroll bars do not count;
    // the layout is a QObject and is not found as a QWidget.
    const QList<QWidget *> controls = w->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(controls.size(), 1);
    QCOMPARE(controls.first(), box);
    // QTRY_COMPARE waits because the layout may only place the box after the show and resize
    // events are handled.
    QTRY_COMPARE(box->geometry(), QRect(10, 10, 864, 642));
    w->resize(600, 400);
    // 600 × 400 less 10 px on each side gives 580 × 380.
    QTRY_COMPARE(box->geometry(), QRect(10, 10, 580, 380));
    w->resize(884, 662);
    QTRY_COMPARE(box->geometry(), QRect(10, 10, 864, 642));
}

// One text line per block, no-break spaces kept.
void TestAbout::boxShowsTheWholeText()
{
    const QTextDocument *doc = frmAboutMatrix->edt1->document();
    const QStringList lines = explanationLines();
    QCOMPARE(doc->blockCount(), 102);
    QTextBlock block = doc->begin();
    for (int i = 0; i < lines.size(); ++i, block = block.next())
        QCOMPARE(block.text(), lines.at(i));
    QVERIFY(doc->characterCount() > 3000);
}

void TestAbout::typingAndPastingChangeNothing_data()
{
    // Each number picks one case of the switch in typingAndPastingChangeNothing.
    QTest::addColumn<int>("what");
    QTest::newRow("letters") << 0;
    QTest::newRow("enter") << 1;
    QTest::newRow("backspace and delete") << 2;
    QTest::newRow("paste keys") << 3;
    QTest::newRow("paste call") << 4;
    QTest::newRow("cut keys") << 5;
}

void TestAbout::typingAndPastingChangeNothing()
{
    QFETCH(int, what);
    frmAboutMatrix->show();
    QVERIFY(QTest::qWaitForWindowExposed(frmAboutMatrix));
    QPlainTextEdit *box = frmAboutMatrix->edt1;
    // toRawText keeps the no-break spaces, which toPlainText would turn into ordinary spaces, so
    // the comparison is exact.
    const QString before = box->document()->toRawText();
    // With real clipboard text and a selection from 10 to 20, any paste, cut, typing or deletion
    // that got through would visibly change the document.
    QApplication::clipboard()->setText(QStringLiteral("粘贴的文字"));
    putCaret(20, 10);

    switch (what) {
    case 0:
        QTest::keyClicks(box, QStringLiteral("abc 123"));
        break;
    case 1:
        QTest::keyClick(box, Qt::Key_Return);
        break;
    case 2:
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_Delete);
        break;
    case 3:
        QTest::keySequence(box, QKeySequence::Paste);
        break;
    case 4:
        box->paste();
        break;
    case 5:
        QTest::keySequence(box, QKeySequence::Cut);
        break;
    }
    QCOMPARE(box->document()->toRawText(), before);
    // The modified flag must stay clear as well, not only the text.
    QVERIFY(!box->document()->isModified());
}

void TestAbout::tabStaysInTheBox()
{
    frmAboutMatrix->show();
    QVERIFY(QTest::qWaitForWindowExposed(frmAboutMatrix));
    QPlainTextEdit *box = frmAboutMatrix->edt1;
    const QString before = box->document()->toRawText();
    putCaret(7, 7);
    for (const int key : { int(Qt::Key_Tab), int(Qt::Key_Backtab) }) {
        QKeyEvent press(QEvent::KeyPress, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        // The event is created accepted, so the flag is cleared first. Only a handler that takes
        // the key can set it again, which shows that Tab and Shift+Tab were not left for focus
        // movement.
        press.setAccepted(false);
        QApplication::sendEvent(box, &press);
        QVERIFY2(press.isAccepted(), "the box keeps the key instead of passing it to the window");
    }
    QCOMPARE(box->document()->toRawText(), before);
    // Neither key may move the caret or select anything.
    QCOMPARE(caretPosition(), 7);
}

void TestAbout::showPutsCaretAtStart()
{
    QVERIFY(frmAboutMatrix->isHidden());
    // Both position and anchor are moved away from 0, so the command must reset both to clear the
    // selection.
    putCaret(300, 250);
    m_main->mniAboutMatrix->trigger();
    QVERIFY(frmAboutMatrix->isVisible());
    QCOMPARE(caretPosition(), 0);
    QCOMPARE(frmAboutMatrix->edt1->textCursor().anchor(), 0);
    QVERIFY(!hasSelection());
}

void TestAbout::secondShowAfterMovingCaretPutsItBack()
{
    m_main->mniAboutMatrix->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(frmAboutMatrix));
    QPlainTextEdit *box = frmAboutMatrix->edt1;

    // Move the caret the way a reader does: to the end of the text, selecting on the way.
    QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(caretPosition() > 0);
    QVERIFY(hasSelection());
    QTRY_VERIFY(box->verticalScrollBar()->value() > 0);

    // close() returning true means the close was accepted rather than refused.
    QVERIFY(frmAboutMatrix->close());
    QVERIFY(frmAboutMatrix->isHidden());
    m_main->mniAboutMatrix->trigger();
    QVERIFY(frmAboutMatrix->isVisible());
    QCOMPARE(caretPosition(), 0);
    QVERIFY(!hasSelection());
    // The reset must also scroll back to the top; QTRY waits for the scroll bar to catch up.
    QTRY_COMPARE(box->verticalScrollBar()->value(), 0);
}

void TestAbout::clickWhileVisibleKeepsOneWindowAndCaret()
{
    // The QPointer would turn null if the window were deleted, so a replacement window would fail
    // the comparison below.
    QPointer<TfrmAboutMatrix> first = frmAboutMatrix;
    m_main->mniAboutMatrix->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(frmAboutMatrix));
    // Unlike a show from hidden, a second command while the window is visible must leave this
    // caret at 42.
    putCaret(42, 42);

    m_main->mniAboutMatrix->trigger();
    QCOMPARE(frmAboutMatrix, first.data());
    QVERIFY(frmAboutMatrix->isVisible());
    QCOMPARE(aboutWindowCount(), 1);
    QCOMPARE(caretPosition(), 42);
}

void TestAbout::closingOnlyHides()
{
    QPointer<TfrmAboutMatrix> window = frmAboutMatrix;
    m_main->mniAboutMatrix->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(frmAboutMatrix));
    QVERIFY(frmAboutMatrix->close());
    // Flushing deferred deletes makes a deleteLater issued by close take effect now, so the
    // QPointer check below would catch it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window);
    QCOMPARE(frmAboutMatrix, window.data());
    QVERIFY(frmAboutMatrix->isHidden());
    // The hidden window still holds all 102 lines, so showing it again needs no reload.
    QCOMPARE(frmAboutMatrix->edt1->document()->blockCount(), 102);
}

void TestAbout::clickMakesTheWindowWhenMissing()
{
    // Deleting the window clears the global, so the command has to build a new window and not show
    // a dead one.
    delete frmAboutMatrix;
    QVERIFY(!frmAboutMatrix);
    m_main->mniAboutMatrix->trigger();
    QVERIFY(frmAboutMatrix);
    QVERIFY(frmAboutMatrix->isVisible());
    QCOMPARE(aboutWindowCount(), 1);
    QCOMPARE(frmAboutMatrix->edt1->document()->blockCount(), 102);
}

void TestAbout::homePageFromSettings()
{
    // The config has an [app] section with CRLF line ends. The recorder collects the URLs the
    // command opens and the boxes it shows, so an empty boxes list means no message appeared.
    m_app->writeConfig("[app]\r\nHomePage=http://www.example.com/ssq/\r\n");
    Seam::Recorder recorder;
    m_main->mniHomePage->trigger();
    QCOMPARE(recorder.openedUrls, QList<QUrl> { QUrl(QStringLiteral("http://www.example.com/ssq/")) });
    QVERIFY(recorder.boxes.isEmpty());
}

void TestAbout::homePageDefault()
{
    // With an empty config, the default is used; passing it through QUrl::fromUserInput compares
    // it in the same normalised form that the command opens.
    m_app->writeConfig("");
    Seam::Recorder recorder;
    m_main->mniHomePage->trigger();
    QCOMPARE(recorder.openedUrls.size(), 1);
    QCOMPARE(recorder.openedUrls.first(), QUrl::fromUserInput(AppSettings::defaultHomePage()));
    QVERIFY(recorder.boxes.isEmpty());
}

// QTEST_MAIN creates the QApplication and runs the slots. The moc include is needed because this
// Q_OBJECT class is declared in the .cpp.
QTEST_MAIN(TestAbout)
#include "tst_forms_about.moc"
