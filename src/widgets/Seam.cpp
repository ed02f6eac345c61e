#include "Seam.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTemporaryDir>

namespace Seam {
namespace {
Recorder *g_recorder = nullptr;

QMessageBox::Icon toQt(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

QWidget *ownerWindow()
{
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}
} // namespace

Answer messageBox(const Box &box)
{
    if (g_recorder) {
        g_recorder->boxes.append(box);
        if (box.buttons == Buttons::Ok)
            return Answer::Ok;
        if (g_recorder->answers.isEmpty())
            return Answer::Yes;
        return g_recorder->answers.takeFirst();
    }
    QMessageBox mb(toQt(box.icon), box.caption, box.text,
                   box.buttons == Buttons::YesNo ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok,
                   ownerWindow());
    mb.setWindowModality(Qt::ApplicationModal);
    if (box.buttons == Buttons::YesNo) {
        mb.setDefaultButton(QMessageBox::Yes);
        mb.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
        mb.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
        // A Yes/No box has no third way out: Escape and the close box answer No.
        mb.setEscapeButton(QMessageBox::No);
    } else {
        mb.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    }
    const int result = mb.exec();
    if (box.buttons == Buttons::Ok)
        return Answer::Ok;
    return result == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

QString chooseFolder(const QString &caption)
{
    if (g_recorder) {
        g_recorder->folderCaptions.append(caption);
        return g_recorder->folders.isEmpty() ? QString() : g_recorder->folders.takeFirst();
    }
    const QString dir = QFileDialog::getExistingDirectory(ownerWindow(), caption, QString(),
                                                          QFileDialog::ShowDirsOnly);
    return QDir::toNativeSeparators(dir);
}

void showPrintPreview(const std::function<void(QPrinter *)> &paint)
{
    if (g_recorder) {
        ++g_recorder->previews;
        g_recorder->lastPreview = paint;
        QTemporaryDir tmp;
        const QString path = g_recorder->previewPdfPath.isEmpty() ? tmp.filePath(QStringLiteral("preview.pdf"))
                                                                  : g_recorder->previewPdfPath;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        paint(&printer);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, ownerWindow());
    dialog.setWindowModality(Qt::ApplicationModal);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&paint](QPrinter *p) { paint(p); });
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
}

bool openUrl(const QUrl &url)
{
    if (g_recorder) {
        g_recorder->openedUrls.append(url);
        return true;
    }
    return QDesktopServices::openUrl(url);
}

Recorder::Recorder()
{
    Q_ASSERT(!g_recorder);
    g_recorder = this;
}

Recorder::~Recorder()
{
    g_recorder = nullptr;
}

void Recorder::clear()
{
    boxes.clear();
    answers.clear();
    folders.clear();
    folderCaptions.clear();
    openedUrls.clear();
    previews = 0;
    lastPreview = nullptr;
}

} // namespace Seam
