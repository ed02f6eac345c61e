// The real print preview (no recorder): modal, maximised, at 100 %, with a
// "保存为 PDF" command, and calm when there is no page to show.

#include "widgets/Seam.h"

#include <QAction>
#include <QApplication>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>
#include <QtTest>

namespace {

struct Seen
{
    bool found = false;
    bool modal = false;
    bool maximised = false;
    qreal zoom = 0;
    int pages = -1;
    bool saveEnabled = false;
    bool saveFound = false;
    int pageSize = -1; // the paper the page setup offers
};

// Opens the preview and, once it runs, reads it and closes it.
Seen showAndRead(const std::function<void(QPrinter *)> &paint)
{
    Seen seen;
    QTimer::singleShot(0, [&seen] {
        auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen.found = true;
        seen.modal = dialog->windowModality() == Qt::ApplicationModal;
        seen.pageSize = int(dialog->printer()->pageLayout().pageSize().id());
        seen.maximised = dialog->windowState().testFlag(Qt::WindowMaximized);
        if (auto *preview = dialog->findChild<QPrintPreviewWidget *>()) {
            seen.zoom = preview->zoomFactor();
            seen.pages = preview->pageCount();
        }
        if (auto *save = dialog->findChild<QAction *>(QStringLiteral("actSaveAsPdf"))) {
            seen.saveFound = true;
            seen.saveEnabled = save->isEnabled();
        }
        dialog->reject();
    });
    Seam::showPrintPreview(paint);
    return seen;
}

} // namespace

class TestPrintPreview final : public QObject
{
    Q_OBJECT

private slots:
    void pagesShownAtActualSize()
    {
        int calls = 0;
        const Seen seen = showAndRead([&calls](QPrinter *printer) {
            ++calls;
            QPainter painter(printer);
            painter.drawText(100, 100, QStringLiteral("第一页"));
            printer->newPage();
            painter.drawText(100, 100, QStringLiteral("第二页"));
        });
        QVERIFY(seen.found);
        QVERIFY(calls >= 1);
        QVERIFY(seen.modal);
        QVERIFY(seen.maximised);
        QCOMPARE(seen.pages, 2);
        QVERIFY2(qAbs(seen.zoom - 1.0) < 1e-9, qPrintable(QString::number(seen.zoom)));
        QVERIFY(seen.saveFound);
        QVERIFY(seen.saveEnabled);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // An empty report paints nothing: the preview opens with no page and nothing to save.
    void noPage()
    {
        const Seen seen = showAndRead([](QPrinter *) {});
        QVERIFY(seen.found);
        QCOMPARE(seen.pages, 0);
        QVERIFY(seen.saveFound);
        QVERIFY(!seen.saveEnabled);
    }

    // The page setup starts on A4, not on the US Letter of a system without a configured printer.
    void paperIsA4()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const Seen seen = showAndRead([](QPrinter *) {});
        QLocale::setDefault(QLocale::system());
        QVERIFY(seen.found);
        QCOMPARE(seen.pageSize, int(QPageSize::A4));

        Seam::Recorder recorder;
        Seam::showPrintPreview([](QPrinter *) {});
        QCOMPARE(recorder.previewPageSizes, QList<int> { int(QPageSize::A4) });
    }
};

QTEST_MAIN(TestPrintPreview)
#include "tst_widgets_printpreview.moc"
