#include "ufrmAboutMatrix.h"

#include "FormsResources.h"

#include <QCloseEvent>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextCursor>
#include <QVBoxLayout>

TfrmAboutMatrix *frmAboutMatrix = nullptr;

namespace {

constexpr int kClientWidth = 884;
constexpr int kClientHeight = 662;
constexpr int kPadding = 10;

// Tahoma first, as on the Windows desktops the program came from; the CJK
// faces carry the Chinese characters (Tahoma has none).
QFont explanationFont(int pixelSize)
{
    QFont font;
    font.setFamilies({ QStringLiteral("Tahoma"), QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Microsoft YaHei"),
        QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei") });
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}

// A read-only text box that keeps Tab: Tab and Shift+Tab neither move the
// focus nor change the text.
class ReadOnlyTextBox final : public QPlainTextEdit
{
public:
    using QPlainTextEdit::QPlainTextEdit;
    Q_DISABLE_COPY_MOVE(ReadOnlyTextBox)

protected:
    bool focusNextPrevChild(bool) override { return false; }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
            event->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
};

} // namespace

TfrmAboutMatrix::TfrmAboutMatrix(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    if (!frmAboutMatrix)
        frmAboutMatrix = this;
    setObjectName(QStringLiteral("frmAboutMatrix"));
    setWindowTitle(QStringLiteral("什么是旋转矩阵?"));
    setFont(explanationFont(16));
    // A helper window: it never keeps the program running once the main window is closed.
    setAttribute(Qt::WA_QuitOnClose, false);

    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, Qt::white);
    setPalette(windowPalette);
    setAutoFillBackground(true);

    edt1 = new ReadOnlyTextBox(this);
    edt1->setObjectName(QStringLiteral("edt1"));
    edt1->setFont(explanationFont(19));
    QPalette boxPalette = edt1->palette();
    boxPalette.setColor(QPalette::Base, Qt::white);
    boxPalette.setColor(QPalette::Text, Qt::black);
    edt1->setPalette(boxPalette);
    edt1->setReadOnly(true);
    // Read-only, yet with a caret that the keyboard moves, like a read-only rich-text box.
    edt1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    edt1->setTabChangesFocus(false);
    edt1->setUndoRedoEnabled(false);
    edt1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edt1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    edt1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edt1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edt1->setPlainText(explanationText());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(0);
    layout->addWidget(edt1);

    resize(kClientWidth, kClientHeight);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect placed(QPoint(), size());
        placed.moveCenter(screen->availableGeometry().center());
        move(placed.topLeft());
    }
}

TfrmAboutMatrix::~TfrmAboutMatrix()
{
    if (frmAboutMatrix == this)
        frmAboutMatrix = nullptr;
}

void TfrmAboutMatrix::FormShow()
{
    QTextCursor start(edt1->document());
    start.setPosition(0);
    edt1->setTextCursor(start);
    edt1->verticalScrollBar()->setValue(0);
}

QString TfrmAboutMatrix::explanationText()
{
    initFormsResources();
    QFile file(QStringLiteral(":/forms/aboutmatrix.txt"));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("The explanation text is missing from the program's resources");
        return {};
    }
    QString text = QString::fromUtf8(file.readAll());
    // The resource is an ordinary text file: drop the carriage returns a
    // Windows checkout may add and the line break that ends its last line.
    text.remove(u'\r');
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

void TfrmAboutMatrix::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Restoring a minimised window is a spontaneous show: the caret stays.
    if (!event->spontaneous())
        FormShow();
}

void TfrmAboutMatrix::closeEvent(QCloseEvent *event)
{
    hide();
    event->accept();
}
