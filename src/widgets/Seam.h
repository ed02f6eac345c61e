#pragma once

// Everything modal goes through here: message boxes, the error box, the
// folder dialog, the print preview and the shell's open. Production code
// calls these functions; a test installs a Seam::Recorder, queues answers,
// and afterwards reads what was shown.

#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QWidget;
class QPrinter;

namespace Seam {

enum class Icon { None, Information, Question, Warning, Critical };
enum class Buttons { Ok, YesNo };
enum class Answer { Ok, Yes, No };

struct Box
{
    QString caption;
    QString text;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    // What Enter answers in a Yes/No box; a destructive question defaults to No.
    Answer defaultAnswer = Answer::Yes;
};

// A modal message box owned by the active window (or the application).
Answer messageBox(const Box &box);

// The folder chooser, starting in the player's documents folder; an empty
// text when cancelled.
QString chooseFolder(const QString &caption);

// The file choosers: one file to open, several to open, or a file to save
// (the suggested name in the start folder; the chooser asks before replacing
// a file). filter is in the dialog's form, "方案文件 (*.ssq);;所有文件 (*)".
// Empty (or an empty list) when cancelled. start empty: the documents folder.
QString chooseOpenFile(const QString &caption, const QString &filter, const QString &start = {});
QStringList chooseOpenFiles(const QString &caption, const QString &filter, const QString &start = {});
QString chooseSaveFile(const QString &caption, const QString &filter, const QString &suggested);

// Where the folder chooser and the PDF save dialog start: the player's
// documents folder, or the home folder when there is none.
QString documentsFolder();

// A modal, maximised print preview at 100 % zoom. paint draws every page on
// the printer it is given (the preview's, a real printer's, or a PDF file's).
// The printer starts on the page given (the slip's own page, so the page
// setup shows the paper it prints on), or on A4 paper when none is given,
// whatever the system's default.
void showPrintPreview(const std::function<void(QPrinter *)> &paint, const QPageLayout &page = QPageLayout());

// Hands memory freed after a large preview back to the system (the C
// library would keep it for the program); call once the preview and what it
// drew from are gone.
void giveBackFreedMemory();

// Opens an address in the default browser; false when it could not.
bool openUrl(const QUrl &url);

// While one lives, nothing modal opens: boxes are recorded and answered
// from the queue (Ok or, for Yes/No boxes, Yes when the queue is empty),
// the folder dialog answers from its queue (empty when exhausted), the
// preview runs its painter on a PDF printer (so rendering is exercised) and
// is recorded, and addresses are recorded and "opened" successfully.
class Recorder final
{
public:
    Recorder();
    ~Recorder();
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;

    void queueAnswer(Answer answer) { answers.append(answer); }
    void queueFolder(const QString &folder) { folders.append(folder); }
    // The file choosers answer from this queue in order (an empty list or
    // text when exhausted: cancelled); chooseOpenFile and chooseSaveFile take
    // the first name of an entry.
    void queueFiles(const QStringList &names) { files.append(names); }

    QList<Box> boxes;
    QList<Answer> answers;
    QList<QString> folders;
    QList<QString> folderCaptions;
    QList<QString> folderStarts; // the folder each chooser would have started in
    QList<QStringList> files;
    QList<QString> fileCaptions; // the caption of every file chooser asked, in order
    QList<QUrl> openedUrls;
    int previews = 0;
    // The paper of the printer each preview was handed, before it painted.
    QList<int> previewPageSizes; // QPageSize::PageSizeId
    QList<QPageLayout> previewPageLayouts; // the whole page each preview's printer started on
    // The painter of the last preview, to render again in a test.
    std::function<void(QPrinter *)> lastPreview;
    // Where previews are rendered as PDF (a temporary file by default).
    QString previewPdfPath;

    // The texts of the recorded boxes with this caption, or with this icon, in order.
    QStringList textsCaptioned(const QString &caption) const;
    QStringList textsWithIcon(Icon icon) const;

    void clear();
};

} // namespace Seam
