/*
 * Routes every modal interaction of the program through one place so that a test can replace it.
 * Each public function first checks the file-wide g_recorder. While a Recorder lives (its
 * constructor sets that pointer and its destructor clears it), calls append what they would have
 * shown to the recorder's lists and take their answers from its queues. Otherwise they open the
 * real Qt dialog, parented to the active modal widget or window. The print preview path shares one
 * painter callback between the preview, the printer, an added PDF-save action and, under a
 * recorder, a PDF file.
 */
#include "Seam.h"

#include "MessageBoxes.h"
#include "core/fileerrors.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolBar>

namespace Seam {
namespace {
// The one live Recorder, or null. Only the Recorder constructor and destructor write it.
Recorder *g_recorder = nullptr;

// Maps the program's icon to Qt's. Icon::None, and any value the switch does not match, gives no
// icon.
QMessageBox::Icon toQt(Icon icon)
{
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Parents a dialog to the topmost modal widget when there is one, so a box opened from inside
// another dialog stacks above it. Otherwise it uses the active window, which may be null.
QWidget *ownerWindow()
{
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

// The preview opens at 100 %. Going through the dialog's own zoom box keeps
// its fit buttons and zoom text in step with the view.
void showAtActualSize(QPrintPreviewDialog &dialog)
{
    // Takes the first combo box in the dialog as its zoom box. If there is no such box, or it has
    // no "100%" entry, the view's zoom factor is set directly instead.
    if (auto *zoom = dialog.findChild<QComboBox *>()) {
        const int index = zoom->findText(QStringLiteral("100%"));
        if (index >= 0) {
            zoom->setCurrentIndex(index);
            return;
        }
    }
    if (auto *preview = dialog.findChild<QPrintPreviewWidget *>())
        preview->setZoomFactor(1.0);
}

// "保存为 PDF" on the preview's tool bar: the pages go into a PDF file through
// the same painter as the preview and the printer.
void addSaveAsPdf(QPrintPreviewDialog &dialog, const std::function<void(QPrinter *)> &paint)
{
    // Without the dialog's tool bar and preview widget there is nowhere to put the action, so the
    // preview then opens without it.
    auto *toolbar = dialog.findChild<QToolBar *>();
    auto *preview = dialog.findChild<QPrintPreviewWidget *>();
    if (!toolbar || !preview)
        return;
    toolbar->addSeparator();
    QAction *save = toolbar->addAction(QStringLiteral("保存为 PDF"));
    save->setObjectName(QStringLiteral("actSaveAsPdf"));
    save->setIcon(dialog.style()->standardIcon(QStyle::SP_DialogSaveButton));
    save->setToolTip(QStringLiteral("把投注单保存为 PDF 文件"));
    // Nothing to save while the preview has no page.
    QObject::connect(preview, &QPrintPreviewWidget::previewChanged, save,
        [save, preview] { save->setEnabled(preview->pageCount() > 0); });
    // The lambda holds references to the dialog and to the caller's painter. Both stay valid
    // because showPrintPreview keeps them alive until its exec returns.
    QObject::connect(save, &QAction::triggered, &dialog, [&dialog, &paint] {
        QString path = QFileDialog::getSaveFileName(&dialog, QStringLiteral("保存为 PDF"),
            QDir(documentsFolder()).filePath(QStringLiteral("投注单.pdf")), QStringLiteral("PDF 文件 (*.pdf)"));
        if (path.isEmpty())
            return;
        // A name typed without an extension gets .pdf, so both report and report.pdf write
        // report.pdf.
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".pdf");
        // The PDF printer says nothing when it cannot open its file: find out first.
        QFile probe(path);
        // Opening for writing creates or empties the file, as the printer would. On failure the
        // reason shown comes from this open.
        if (!probe.open(QIODevice::WriteOnly)) {
            ShowErrorBox(
                QStringLiteral("无法写入文件“%1”：%2").arg(QDir::toNativeSeparators(path), fileErrorReason(probe)));
            return;
        }
        probe.close();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(path);
        paint(&pdf);
        QApplication::restoreOverrideCursor();
        // An empty file after painting means the printer wrote nothing, so the empty file the
        // probe left is removed.
        if (QFileInfo(path).size() == 0) {
            QFile::remove(path);
            ShowErrorBox(QStringLiteral("无法写入文件“%1”").arg(QDir::toNativeSeparators(path)));
        }
    });
}
} // namespace

Answer messageBox(const Box &box)
{
    // Under a recorder every box is recorded. Ok boxes answer Ok without touching the queue, so
    // queued answers go only to Yes/No boxes, in order, with Yes when none is queued.
    if (g_recorder) {
        g_recorder->boxes.append(box);
        if (box.buttons == Buttons::Ok)
            return Answer::Ok;
        if (g_recorder->answers.isEmpty())
            return Answer::Yes;
        return g_recorder->answers.takeFirst();
    }
    QMessageBox mb(toQt(box.icon), box.caption, box.text,
        box.buttons == Buttons::YesNo ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok, ownerWindow());
    // Application-modal, so no other window takes input while the box is open.
    mb.setWindowModality(Qt::ApplicationModal);
    if (box.buttons == Buttons::YesNo) {
        mb.setDefaultButton(box.defaultAnswer == Answer::No ? QMessageBox::No : QMessageBox::Yes);
        // The Yes and No buttons get Chinese labels with keyboard mnemonics in place of the
        // platform's texts.
        mb.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
        mb.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
        // A Yes/No box has no third way out: Escape and the close box answer No.
        mb.setEscapeButton(QMessageBox::No);
    } else {
        mb.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    }
    const int result = mb.exec();
    // An Ok box answers Ok however it was closed. Any Yes/No result other than Yes, Escape
    // included, reads as No.
    if (box.buttons == Buttons::Ok)
        return Answer::Ok;
    return result == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A documents location that is empty, or is not an existing folder, falls back to the home
    // folder.
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QString chooseFolder(const QString &caption)
{
    const QString start = documentsFolder();
    // Records the caption and the folder the chooser would have started in. It then answers from
    // the folder queue, or with empty text (cancelled) once the queue runs out.
    if (g_recorder) {
        g_recorder->folderCaptions.append(caption);
        g_recorder->folderStarts.append(start);
        return g_recorder->folders.isEmpty() ? QString() : g_recorder->folders.takeFirst();
    }
    const QString dir = QFileDialog::getExistingDirectory(ownerWindow(), caption, start, QFileDialog::ShowDirsOnly);
    // Converted to native separators, so on Windows the path shows with backslashes.
    return QDir::toNativeSeparators(dir);
}

namespace {

// Shared by all three file choosers, whose callers check g_recorder first. Each call takes one
// queue entry whatever the chooser, so a test queues entries in the order the choosers will be
// asked.
QStringList answerFiles(const QString &caption)
{
    g_recorder->fileCaptions.append(caption);
    return g_recorder->files.isEmpty() ? QStringList() : g_recorder->files.takeFirst();
}

} // namespace

QString chooseOpenFile(const QString &caption, const QString &filter, const QString &start)
{
    // Only the first name of the entry is used; an empty entry gives empty text.
    if (g_recorder)
        return answerFiles(caption).value(0);
    return QFileDialog::getOpenFileName(ownerWindow(), caption, start.isEmpty() ? documentsFolder() : start, filter);
}

QStringList chooseOpenFiles(const QString &caption, const QString &filter, const QString &start)
{
    if (g_recorder)
        return answerFiles(caption);
    return QFileDialog::getOpenFileNames(ownerWindow(), caption, start.isEmpty() ? documentsFolder() : start, filter);
}

QString chooseSaveFile(const QString &caption, const QString &filter, const QString &suggested)
{
    if (g_recorder)
        return answerFiles(caption).value(0);
    // A relative suggestion such as plan.ssq is placed in the documents folder, giving
    // <documents>/plan.ssq. An absolute one is used as it is.
    const QString start = QDir::isAbsolutePath(suggested) ? suggested : documentsFolder() + u'/' + suggested;
    return QFileDialog::getSaveFileName(ownerWindow(), caption, start, filter);
}

namespace {

void startOnPage(QPrinter &printer, const QPageLayout &page)
{
    // Players here print on A4; a system without a configured printer offers US Letter.
    if (!page.isValid() || !printer.setPageLayout(page))
        printer.setPageSize(QPageSize(QPageSize::A4));
}

} // namespace

void showPrintPreview(const std::function<void(QPrinter *)> &paint, const QPageLayout &page)
{
    // Instead of opening a dialog, the painter renders into a PDF file so the drawing code still
    // runs. The temporary folder and its file are deleted when tmp goes out of scope at the
    // return.
    if (g_recorder) {
        ++g_recorder->previews;
        g_recorder->lastPreview = paint;
        QTemporaryDir tmp;
        const QString path = g_recorder->previewPdfPath.isEmpty() ? tmp.filePath(QStringLiteral("preview.pdf"))
                                                                  : g_recorder->previewPdfPath;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        startOnPage(printer, page);
        // Recorded after startOnPage and before painting, so a test sees the page the printer
        // started on, not one the painter may set later.
        g_recorder->previewPageSizes.append(int(printer.pageLayout().pageSize().id()));
        g_recorder->previewPageLayouts.append(printer.pageLayout());
        paint(&printer);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    startOnPage(printer, page);
    QPrintPreviewDialog dialog(&printer, ownerWindow());
    dialog.setWindowTitle(QStringLiteral("打印预览"));
    dialog.setWindowModality(Qt::ApplicationModal);
    // The preview asks for pages through paintRequested each time it needs them, so the same
    // painter may run several times during one preview.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&paint](QPrinter *p) { paint(p); });
    addSaveAsPdf(dialog, paint);
    showAtActualSize(dialog);
    // Adds the maximised flag to whatever state flags the window already has.
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
}

void giveBackFreedMemory()
{
#ifdef __GLIBC__
    // The C library keeps freed memory for later; after a preview of
    // thousands of pages that would be hundreds of MiB the program never uses again.
    malloc_trim(0);
#endif
}

bool openUrl(const QUrl &url)
{
    // Under a recorder the address is only recorded, and the call reports success.
    if (g_recorder) {
        g_recorder->openedUrls.append(url);
        return true;
    }
    return QDesktopServices::openUrl(url);
}

Recorder::Recorder()
{
    // A second recorder while one is alive trips the assertion in debug builds.
    Q_ASSERT(!g_recorder);
    g_recorder = this;
}

Recorder::~Recorder()
{
    // Clears the pointer unconditionally, so calls made after the recorder is gone open real
    // dialogs.
    g_recorder = nullptr;
}

// Box texts in the order the boxes were recorded, filtered by exact caption.
QStringList Recorder::textsCaptioned(const QString &caption) const
{
    QStringList texts;
    for (const Box &box : boxes) {
        if (box.caption == caption)
            texts.append(box.text);
    }
    return texts;
}

QStringList Recorder::textsWithIcon(Icon icon) const
{
    QStringList texts;
    for (const Box &box : boxes) {
        if (box.icon == icon)
            texts.append(box.text);
    }
    return texts;
}

// Resets every queue, record, count and the kept painter, but leaves previewPdfPath as it was set.
void Recorder::clear()
{
    boxes.clear();
    answers.clear();
    folders.clear();
    folderCaptions.clear();
    folderStarts.clear();
    files.clear();
    fileCaptions.clear();
    openedUrls.clear();
    previews = 0;
    previewPageSizes.clear();
    previewPageLayouts.clear();
    lastPreview = nullptr;
}

} // namespace Seam
