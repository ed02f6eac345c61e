/*
 * Pairs a digit-only line edit with a two-button spinner. The edit turns the Up and Down keys into
 * stepRequested. Once setAssociate links the two, the spinner steps from the number typed in the
 * edit, refuses any step that would leave its range, and writes the result back. setPosition emits
 * positionChanged only when the value really changes.
 */
#include "NumberEdit.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QToolButton>

#include <algorithm>

NumberEdit::NumberEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // Typed, pasted or dropped text must be digits only; anything else is refused whole.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
}

NumberEdit::~NumberEdit() = default;

void NumberEdit::keyPressEvent(QKeyEvent *event)
{
    // Arrow keys held with Ctrl, Shift or Alt get the line edit's own handling. The keypad flag
    // alone is allowed, so keypad arrows also step.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Up) {
            emit stepRequested(1);
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Down) {
            emit stepRequested(-1);
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

UpDown::UpDown(QWidget *parent)
    : QWidget(parent)
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
{
    for (QToolButton *button : { m_up, m_down }) {
        // The buttons never take focus, so clicking them leaves the caret in the edit; auto-repeat
        // keeps stepping while a button is held.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
        button->setAutoRaise(false);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setObjectName(QStringLiteral("up"));
    m_down->setObjectName(QStringLiteral("down"));
    setFocusPolicy(Qt::NoFocus);
    connect(m_up, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { stepBy(-1); });
}

UpDown::~UpDown() = default;

void UpDown::setAssociate(NumberEdit *edit)
{
    // Every connection from the old edit to this spinner is dropped, so relinking never stacks
    // them.
    if (m_associate)
        disconnect(m_associate, nullptr, this, nullptr);
    m_associate = edit;
    if (m_associate)
        connect(m_associate, &NumberEdit::stepRequested, this, &UpDown::stepBy);
}

void UpDown::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    // A maximum below the minimum is raised to it, so the range is never empty: setRange(5, 2)
    // gives 5..5. Clamping here emits no positionChanged.
    m_maximum = std::max(minimum, maximum);
    m_position = std::clamp(m_position, m_minimum, m_maximum);
}

void UpDown::setPosition(int position)
{
    const int clamped = std::clamp(position, m_minimum, m_maximum);
    if (clamped == m_position)
        return;
    m_position = clamped;
    emit positionChanged(m_position);
}

void UpDown::stepBy(int steps)
{
    // With no edit, or an empty one, the step starts from the stored position.
    qint64 base = m_position;
    if (m_associate) {
        bool ok = false;
        // The number is read as 64-bit, so a typed value larger than int still compares correctly
        // against the range.
        const qint64 typed = m_associate->text().toLongLong(&ok, 10);
        if (ok)
            base = typed;
        else if (!m_associate->text().isEmpty())
            return; // digits beyond any number: far above the range
    }
    // A step never leaves the range: from a typed number outside it (150, or 0
    // stepping down) the arrows do nothing rather than jump to the far limit.
    const qint64 target = base + steps;
    if (target < m_minimum || target > m_maximum)
        return;
    const auto next = static_cast<int>(target);
    setPosition(next);
    if (m_associate)
        m_associate->setText(QString::number(next));
}

void UpDown::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // With an odd height the lower button gets the extra pixel: a height of 21 gives 10 above and
    // 11 below.
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}
