// Qt's own dialogs speak Chinese: the folder chooser, the file dialog, the
// print preview's tool bar and Page Setup.

#include "widgets/UiLanguage.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>

namespace {

// An English word in a text shown to the player (file patterns, "PDF" and "mm" are no words).
const QRegularExpression kEnglishWord(QStringLiteral("[A-Za-z][a-z]{2,}"));

// Returns the texts that contain at least one English word, with ampersands removed, for use in
// the failure message.
QStringList englishTexts(const QStringList &texts)
{
    QStringList english;
    for (const QString &text : texts) {
        QString shown = text;
        // Ampersands mark mnemonics and can split a word: "Lo&ok" would leave "Lo" and "ok",
        // neither long enough to match.
        shown.remove(u'&');
        // kEnglishWord needs a letter followed by at least two lowercase letters, so "Save"
        // matches but "PDF" and "mm" do not.
        if (shown.contains(kEnglishWord))
            english.append(shown);
    }
    return english;
}

// The texts of a dialog's labels, buttons, group boxes and tool bar actions.
QStringList shownTexts(const QWidget &dialog)
{
    // Texts are read from the children of the constructed dialog, which is never shown.
    QStringList texts;
    const auto labels = dialog.findChildren<QLabel *>();
    for (const QLabel *label : labels)
        texts.append(label->text());
    const auto buttons = dialog.findChildren<QAbstractButton *>();
    for (const QAbstractButton *button : buttons) {
        texts.append(button->text());
        // Tooltips are collected as well as texts, both for buttons and for tool bar actions.
        texts.append(button->toolTip());
    }
    const auto groups = dialog.findChildren<QGroupBox *>();
    for (const QGroupBox *group : groups)
        texts.append(group->title());
    const auto bars = dialog.findChildren<QToolBar *>();
    for (const QToolBar *bar : bars) {
        const auto actions = bar->actions();
        for (const QAction *action : actions) {
            texts.append(action->text());
            texts.append(action->toolTip());
        }
    }
    // Buttons and actions without a tooltip add empty strings. Dropping them means the size checks
    // count only texts that show something.
    texts.removeAll(QString());
    return texts;
}

} // namespace

class TestUiLanguage final : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all slots, so every dialog below is built after the translation is
    // installed.
    void initTestCase()
    {
        // As on a system where no locale is set at all.
        const QString loaded = UiLanguage::install(qApp, QLocale::c());
        // install returns the path of the Qt translation it loaded. That must be the simplified
        // Chinese qtbase file even though the given locale is C.
        QVERIFY2(loaded.endsWith(QStringLiteral("qtbase_zh_CN.qm")),
            "Qt's Chinese translations are missing: install qt6-translations-l10n (scripts/setup.sh)");
    }

    void chineseForEveryLocale_data()
    {
        // For any system locale, chineseLocaleFor picks zh_CN, except zh_TW and zh_HK, which keep
        // their own name.
        QTest::addColumn<QLocale>("system");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("unset (C)") << QLocale::c() << QStringLiteral("zh_CN");
        QTest::newRow("en_US") << QLocale(QStringLiteral("en_US")) << QStringLiteral("zh_CN");
        QTest::newRow("de_DE") << QLocale(QStringLiteral("de_DE")) << QStringLiteral("zh_CN");
        QTest::newRow("zh_CN") << QLocale(QStringLiteral("zh_CN")) << QStringLiteral("zh_CN");
        QTest::newRow("zh_SG") << QLocale(QStringLiteral("zh_SG")) << QStringLiteral("zh_CN");
        QTest::newRow("zh_TW") << QLocale(QStringLiteral("zh_TW")) << QStringLiteral("zh_TW");
        QTest::newRow("zh_HK") << QLocale(QStringLiteral("zh_HK")) << QStringLiteral("zh_HK");
    }

    void chineseForEveryLocale()
    {
        QFETCH(QLocale, system);
        QFETCH(QString, chosen);
        QCOMPARE(UiLanguage::chineseLocaleFor(system).name(), chosen);
    }

    // After initTestCase, the default QLocale speaks Chinese.
    void defaultLocaleIsChinese() { QCOMPARE(QLocale().language(), QLocale::Chinese); }

    // The folder chooser as the export shows it (Qt's own dialog: no desktop here brings another).
    void folderChooserInChinese()
    {
        QFileDialog dialog(nullptr, QStringLiteral("选择保存路径"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        dialog.setFileMode(QFileDialog::Directory);
        const QStringList texts = shownTexts(dialog);
        QVERIFY(!texts.isEmpty());
        QVERIFY2(englishTexts(texts).isEmpty(), qPrintable(englishTexts(texts).join(QStringLiteral(" | "))));
    }

    void saveDialogInChinese()
    {
        QFileDialog dialog(nullptr, QStringLiteral("保存为 PDF"), QString(), QStringLiteral("PDF 文件 (*.pdf)"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        const QStringList texts = shownTexts(dialog);
        QVERIFY2(englishTexts(texts).isEmpty(), qPrintable(englishTexts(texts).join(QStringLiteral(" | "))));
    }

    void previewToolBarInChinese()
    {
        QPrinter printer(QPrinter::HighResolution);
        QPrintPreviewDialog dialog(&printer);
        const QStringList texts = shownTexts(dialog);
        // More than ten texts shows the tool bar's actions were actually gathered, not just a few
        // labels.
        QVERIFY(texts.size() > 10);
        QVERIFY2(englishTexts(texts).isEmpty(), qPrintable(englishTexts(texts).join(QStringLiteral(" | "))));
    }

    void pageSetupInChinese()
    {
        QPrinter printer(QPrinter::HighResolution);
        QPageSetupDialog dialog(&printer);
        const QStringList texts = shownTexts(dialog);
        QVERIFY(!texts.isEmpty());
        QVERIFY2(englishTexts(texts).isEmpty(), qPrintable(englishTexts(texts).join(QStringLiteral(" | "))));
    }
};

QTEST_MAIN(TestUiLanguage)
#include "tst_widgets_uilanguage.moc"
