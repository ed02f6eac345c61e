#pragma once

// A number field with its spinner, as two controls side by side: the field
// (NumberEdit) takes any run of digits the user types or pastes, however
// large, and the spinner (UpDown) steps the field's number by one within its
// range. The spinner never rewrites what was typed unless it is clicked (or
// the up and down keys are pressed in the field): a plain spin box would
// clamp 150 to its maximum, which a field holding a formula's ticket count
// must not do.

#include <QLineEdit>
#include <QWidget>

class QToolButton;

class NumberEdit final : public QLineEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NumberEdit)

public:
    explicit NumberEdit(QWidget *parent = nullptr);
    ~NumberEdit() override;

signals:
    // The up (+1) or down (-1) arrow key was pressed in the field.
    void stepRequested(int steps);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

class UpDown final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpDown)

public:
    explicit UpDown(QWidget *parent = nullptr);
    ~UpDown() override;

    // The field the spinner steps; its arrow keys step it too.
    void setAssociate(NumberEdit *edit);
    NumberEdit *associate() const { return m_associate; }

    void setRange(int minimum, int maximum);
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }

    // The spinner's own position, kept within the range. Setting it leaves the
    // field's text alone; a step starts from the field's number when the field
    // holds one, from the position otherwise.
    void setPosition(int position);
    int position() const { return m_position; }

    // One click of an arrow: +1 up, -1 down. A step that would leave the range
    // (from a typed 150, or down from 1) does nothing.
    void stepBy(int steps);

    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

signals:
    void positionChanged(int position);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    NumberEdit *m_associate = nullptr;
    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
    int m_minimum = 1;
    int m_maximum = 100;
    int m_position = 1;
};
