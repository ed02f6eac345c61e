#include "BallPicture.h"

#include "core/errors.h"
#include "paint/BallImage.h"

#include <QAccessibleWidget>
#include <QFileInfo>
#include <QHash>
#include <QMouseEvent>
#include <QPixmap>

namespace {

// A ball as accessibility tools see it: a checkable button whose press
// action clicks it.
class BallAccessible final : public QAccessibleWidget
{
public:
    explicit BallAccessible(BallPicture *ball)
        : QAccessibleWidget(ball, QAccessible::Button)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = ball()->Tag() != 0;
        return s;
    }

    QStringList actionNames() const override { return { pressAction(), toggleAction() }; }

    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction() || actionName == toggleAction())
            ball()->click();
    }

private:
    BallPicture *ball() const { return static_cast<BallPicture *>(widget()); }
};

// A drawn ball, made once per number and colour.
QPixmap drawnBall(int number, bool red, bool chosen)
{
    static QHash<int, QPixmap> drawn;
    const BallImage::Kind kind = !chosen ? BallImage::Kind::Free
        : red                            ? BallImage::Kind::Chosen
                                         : BallImage::Kind::ChosenBlue;
    const int key = number * 3 + int(kind);
    auto it = drawn.constFind(key);
    if (it == drawn.constEnd())
        it = drawn.insert(key, QPixmap::fromImage(BallImage::draw(number, kind)));
    return *it;
}

// The picture scaled down to fit the room when larger.
QPixmap fitted(const QPixmap &pixmap, QSize room)
{
    if (room.width() > 0 && room.height() > 0 && (pixmap.width() > room.width() || pixmap.height() > room.height()))
        return pixmap.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return pixmap;
}

QAccessibleInterface *ballAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("BallPicture") && object && object->isWidgetType())
        return new BallAccessible(static_cast<BallPicture *>(object));
    return nullptr;
}

} // namespace

BallPicture::BallPicture(const QString &name, QWidget *parent)
    : QLabel(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(ballAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);

    setObjectName(name);
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
    updateAccessibleName();
}

int BallPicture::number() const
{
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
    if (m_tag == tag)
        return;
    m_tag = tag;
    updateAccessibleName();
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void BallPicture::loadPicture(const QString &file)
{
    QPixmap pixmap;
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
    m_drawn = !loaded;
}

void BallPicture::click()
{
    emit clicked(this);
}

void BallPicture::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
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
    QLabel::mouseReleaseEvent(event);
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
    const QString state = m_tag != 0 ? QStringLiteral("已选") : QStringLiteral("未选");
    setAccessibleName(colour + u' ' + numberText() + u' ' + state);
}
