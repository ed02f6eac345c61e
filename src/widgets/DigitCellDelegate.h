#pragma once

// The cell editor of a grid whose cells take only digits: its line edit
// refuses anything else, typed, pasted or dropped. The delegate keeps the
// editor that is open, so the grid's owner can read what is being typed,
// empty it, commit it or cancel it.

#include <QPointer>
#include <QStyledItemDelegate>

class QLineEdit;

class DigitCellDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DigitCellDelegate)

public:
    explicit DigitCellDelegate(QObject *parent = nullptr);
    ~DigitCellDelegate() override;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;

    // The editor that is open, or null.
    QLineEdit *currentEditor() const { return m_editor.data(); }
    // Writes the open editor's text into its cell and closes it.
    void commitEdit();
    // Closes the open editor and leaves its cell as it was.
    void cancelEdit();

signals:
    // A new editor was made (before the view shows it).
    void editorCreated(QLineEdit *editor) const;

private:
    mutable QPointer<QLineEdit> m_editor;
};
