#pragma once

// Makes the cell editor of a grid take digits only: the line edit that opens
// on a cell refuses anything else, typed, pasted or dropped. It works through
// the editor factory of the view's own delegate, so the way the grid draws
// its cells stays as it is. It also keeps the editor that is open, so the
// grid's owner can read what is being typed, empty it, commit or cancel it.

#include <QItemEditorFactory>
#include <QObject>
#include <QPointer>
#include <QStyledItemDelegate>

class QAbstractItemView;
class QLineEdit;

class DigitCellEditor final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DigitCellEditor)

public:
    // Attaches itself to the view (which owns it).
    explicit DigitCellEditor(QAbstractItemView *view);
    ~DigitCellEditor() override;

    // The editor that is open, or null.
    QLineEdit *currentEditor() const;
    // Writes the open editor's text into its cell and closes it.
    void commitEdit();
    // Closes the open editor and leaves its cell as it was.
    void cancelEdit();

signals:
    // A new editor was made (before the view shows it).
    void editorCreated(QLineEdit *editor);

private:
    class Factory;
    friend class Factory;
    void editorMade(QLineEdit *editor);

    QAbstractItemView *m_view;
    // The delegate belongs to the view and may go before this object when the
    // view is destroyed (its children die in the order they were made).
    QPointer<QStyledItemDelegate> m_delegate;
    Factory *m_factory = nullptr;
    // Held as a widget: the view's filters see the editor's last events while
    // it is destroyed, when it is no longer a line edit.
    QPointer<QWidget> m_editor;
};
