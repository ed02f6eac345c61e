/*
 * A clickable ball on a number board, shown as a QLabel picture. Its object name carries both
 * colour and number: a name starting with imgRed marks a red ball, and the last two characters are
 * the number, which the arrow keys also use to find neighbouring balls among the parent's direct
 * children. Mouse, keyboard and accessibility actions all end in one of two signals: clicked, or
 * bankerClicked, which comes only from red balls. Input never changes the tag or the banker mark
 * itself; those arrive through setTag and setBanker, which feed the accessible name and the
 * overlays drawn in paintEvent.
 */
#include "BallPicture.h"

#include "core/errors.h"
#include "paint/BallImage.h"

#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

namespace {

// A ball as accessibility tools see it: a checkable button whose press
// action clicks it.
class BallAccessible final : public QAccessibleWidget
{
public:
    // Presented as a button; the checked state and the extra banker action are added by the
    // overrides.
    explicit BallAccessible(BallPicture *ball)
        : QAccessibleWidget(ball, QAccessible::Button)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        // Any non-zero Tag counts as checked, whatever its value.
        s.checked = ball()->Tag() != 0;
        return s;
    }

    QStringList actionNames() const override
    {
        if (ball()->isRed())
            return { pressAction(), toggleAction(), bankerAction() };
        return { pressAction(), toggleAction() };
    }

    QString localizedActionDescription(const QString &actionName) const override
    {
        if (actionName == bankerAction())
            return QStringLiteral("设为胆码或改回拖码");
        return QAccessibleWidget::localizedActionDescription(actionName);
    }

    void doAction(const QString &actionName) override
    {
        // Press and toggle both go through click, so assistive tools take the same path as a mouse
        // click.
        if (actionName == pressAction() || actionName == toggleAction())
            ball()->click();
        else if (actionName == bankerAction() && ball()->isRed())
            emit ball()->bankerClicked(ball());
    }

    static QString bankerAction() { return QStringLiteral("胆码"); }

private:
    // The widget is the BallPicture given to the constructor, so the downcast holds.
    BallPicture *ball() const { return static_cast<BallPicture *>(widget()); }
};

// A drawn ball, made once per number and colour.
QPixmap drawnBall(int number, bool red, bool chosen)
{
    // Cache shared by all balls and kept for the whole run, so each number and kind is drawn only
    // once.
    static QHash<int, QPixmap> drawn;
    // Unchosen balls use Free whatever their colour, so red and blue share that picture for the
    // same number.
    const BallImage::Kind kind = !chosen ? BallImage::Kind::Free
        : red                            ? BallImage::Kind::Chosen
                                         : BallImage::Kind::ChosenBlue;
    // Three kinds per number are folded into one integer key.
    const int key = number * 3 + int(kind);
    auto it = drawn.constFind(key);
    if (it == drawn.constEnd())
        it = drawn.insert(key, QPixmap::fromImage(BallImage::draw(number, kind)));
    return *it;
}

// The picture scaled down to fit the room when larger.
QPixmap fitted(const QPixmap &pixmap, QSize room)
{
    // Only shrinks: smaller pictures, or a room with zero width or height, are left as they are; a
    // 60×60 picture in a 40×50 room becomes 40×40.
    if (room.width() > 0 && room.height() > 0 && (pixmap.width() > room.width() || pixmap.height() > room.height()))
        return pixmap.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return pixmap;
}

QAccessibleInterface *ballAccessibleFactory(const QString &className, QObject *object)
{
    // Serves only objects whose class name is BallPicture; for anything else it returns null.
    if (className == QLatin1String("BallPicture") && object && object->isWidgetType())
        return new BallAccessible(static_cast<BallPicture *>(object));
    return nullptr;
}

} // namespace

BallPicture::BallPicture(const QString &name, QWidget *parent)
    : QLabel(parent)
{
    // The static initialiser installs the factory once for the whole program, when the first ball
    // is built.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(ballAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);

    // Set first because isRed, number and the accessible name all read the object name.
    setObjectName(name);
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
    // Reached with Tab (not by clicking, so a click leaves no focus frame behind).
    setFocusPolicy(Qt::TabFocus);
    m_chosenWord = QStringLiteral("已选");
    if (isRed())
        setAccessibleDescription(QStringLiteral("单击或空格键：选中或取消；右键或 D 键：设为胆码或改回拖码"));
    else
        setAccessibleDescription(QStringLiteral("单击或空格键：选中或取消"));
    updateAccessibleName();
}

int BallPicture::number() const
{
    // toInt gives 0 when the last two characters are not a number.
    return numberText().toInt();
}

QString BallPicture::numberText() const
{
    return objectName().right(2);
}

bool BallPicture::isRed() const
{
    return objectName().startsWith(QLatin1String("imgRed"));
}

void BallPicture::setTag(int tag)
{
    // An unchanged tag sends no accessibility event.
    if (m_tag == tag)
        return;
    m_tag = tag;
    // A tag of 0 also drops the banker mark and repaints without the ring and badge.
    if (tag == 0 && m_banker) {
        m_banker = false;
        update();
    }
    updateAccessibleName();
    // Only the checked flag is marked as changed, so assistive tools re-read that one state.
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void BallPicture::setBanker(bool banker)
{
    if (m_banker == banker)
        return;
    m_banker = banker;
    updateAccessibleName();
    update();
}

void BallPicture::setChosenWord(const QString &word)
{
    if (m_chosenWord == word)
        return;
    m_chosenWord = word;
    updateAccessibleName();
}

void BallPicture::loadPicture(const QString &file)
{
    QPixmap pixmap;
    // Unlike showPicture, a missing or unreadable file is an error here instead of falling back to
    // a drawn ball.
    if (!QFileInfo(file).isFile() || !pixmap.load(file))
        throw FileError(QStringLiteral("无法加载图片 “%1”").arg(file));
    setPixmap(fitted(pixmap, size()));
    m_pictureFile = file;
    m_drawn = false;
}

void BallPicture::showPicture(const QString &file, bool chosen)
{
    QPixmap pixmap;
    const bool loaded = QFileInfo(file).isFile() && pixmap.load(file);
    if (!loaded)
        pixmap = drawnBall(number(), isRed(), chosen);
    setPixmap(fitted(pixmap, size()));
    m_pictureFile = file;
    // m_pictureFile keeps the requested file even when the drawn fallback is what is shown, and
    // m_drawn tells which of the two is on screen.
    m_drawn = !loaded;
}

void BallPicture::click()
{
    emit clicked(this);
}

void BallPicture::mousePressEvent(QMouseEvent *event)
{
    // A press only arms the click, which fires on release inside the widget, so dragging off
    // before releasing cancels it.
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
        return;
    }
    // The right button is armed only on red balls; on blue ones it goes to QLabel.
    if (event->button() == Qt::RightButton && isRed()) {
        m_rightPressed = true;
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void BallPicture::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        event->accept();
        if (rect().contains(event->position().toPoint()))
            click();
        return;
    }
    if (event->button() == Qt::RightButton && m_rightPressed) {
        m_rightPressed = false;
        event->accept();
        if (rect().contains(event->position().toPoint()))
            emit bankerClicked(this);
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void BallPicture::contextMenuEvent(QContextMenuEvent *event)
{
    // The right button is handled as a click of its own (on release); the menu key asks for the 胆.
    event->accept();
    if (event->reason() == QContextMenuEvent::Keyboard && isRed())
        emit bankerClicked(this);
}

void BallPicture::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Auto-repeat is ignored, so holding the key down acts once.
        if (event->isAutoRepeat())
            break;
        event->accept();
        click();
        return;
    case Qt::Key_D:
    case Qt::Key_Menu:
        if (!isRed() || event->isAutoRepeat())
            break;
        event->accept();
        emit bankerClicked(this);
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // The arrows walk the board as it is laid out, five balls a row.
        const int step = event->key() == Qt::Key_Left ? -1
            : event->key() == Qt::Key_Right           ? 1
            : event->key() == Qt::Key_Up              ? -5
                                                      : 5;
        // The target number is padded to two digits: from imgRed07, Up looks for imgRed02 and Down
        // for imgRed12.
        const QString name
            = objectName().chopped(2) + QStringLiteral("%1").arg(number() + step, 2, 10, QLatin1Char('0'));
        auto *next
            = parentWidget() ? parentWidget()->findChild<BallPicture *>(name, Qt::FindDirectChildrenOnly) : nullptr;
        // With no such sibling, as past the board's edge, the key goes on to QLabel.
        if (!next)
            break;
        event->accept();
        next->setFocus(Qt::TabFocusReason);
        return;
    }
    default:
        break;
    }
    QLabel::keyPressEvent(event);
}

void BallPicture::paintEvent(QPaintEvent *event)
{
    // The label draws the picture first; the overlays go on top and are skipped when there is no
    // banker mark and no focus.
    QLabel::paintEvent(event);
    if (!m_banker && !hasFocus())
        return;
    // Drawn in the widget's own coordinates, so it stays sharp at any scale.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF ball = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    if (m_banker) {
        // A gold ring round the ball and a dark badge with "胆" at its upper right.
        QPen ring(QColor(230, 160, 0));
        ring.setWidthF(3.0);
        painter.setPen(ring);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(ball.adjusted(0.5, 0.5, -0.5, -0.5));
        // The badge is at least 15 px, otherwise 42% of the ball: a 50 px wide widget gives a ball
        // 47 px wide and a side of about 19.7 px.
        const qreal side = std::max<qreal>(15.0, ball.width() * 0.42);
        const QRectF badge(QRectF(rect()).right() - side - 0.6, QRectF(rect()).top() + 0.6, side, side);
        painter.setPen(QPen(Qt::white, 1.2));
        painter.setBrush(QColor(120, 40, 0));
        painter.drawEllipse(badge);
        QFont font = this->font();
        font.setBold(true);
        // The glyph is 72% of the badge side and at least 10 px.
        font.setPixelSize(std::max(10, int(side * 0.72)));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(badge, Qt::AlignCenter, QStringLiteral("胆"));
    }
    if (hasFocus()) {
        QPen frame(palette().color(QPalette::Highlight));
        frame.setWidthF(1.5);
        frame.setStyle(Qt::DashLine);
        painter.setPen(frame);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 4.0, 4.0);
    }
}

void BallPicture::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Not passed on as a press (QWidget's default), so its release clicks nothing.
        m_pressed = false;
        event->accept();
        return;
    }
    QLabel::mouseDoubleClickEvent(event);
}

void BallPicture::updateAccessibleName()
{
    const QString colour = isRed() ? QStringLiteral("红球") : QStringLiteral("蓝球");
    // The banker mark takes precedence over the chosen word, and a ball with tag 0 reads as not
    // chosen.
    const QString state = m_banker ? QStringLiteral("胆") : m_tag != 0 ? m_chosenWord : QStringLiteral("未选");
    setAccessibleName(colour + u' ' + numberText() + u' ' + state);
}
