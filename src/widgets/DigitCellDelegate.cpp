/*
 * Supplies digit-only line edits for a grid's cells and keeps the one last opened. The owner can
 * then commit or cancel it outside the view's own key handling. destroyEditor forgets it again,
 * and the QPointer also empties itself if the editor is deleted some other way.
 */
#include "DigitCellDelegate.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

DigitCellDelegate::DigitCellDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

DigitCellDelegate::~DigitCellDelegate() = default;

QWidget *DigitCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    // A cell with no alignment of its own gets a centred editor.
    editor->setAlignment(option.displayAlignment != Qt::Alignment() ? option.displayAlignment
                                                                     : Qt::AlignCenter);
    editor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), editor));
    Q_UNUSED(index);
    m_editor = editor;
    emit editorCreated(editor);
    return editor;
}

void DigitCellDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    // Only the kept editor is forgotten: an older editor destroyed after a newer one opened leaves
    // the newer one in place.
    if (m_editor == editor)
        m_editor.clear();
    QStyledItemDelegate::destroyEditor(editor, index);
}

void DigitCellDelegate::commitEdit()
{
    if (QLineEdit *editor = m_editor.data()) {
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void DigitCellDelegate::cancelEdit()
{
    if (QLineEdit *editor = m_editor.data())
        emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}
