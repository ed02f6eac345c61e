/*
 * Makes a view's cells edit with digit-only line edits by putting a factory into the view's own
 * styled delegate, so that delegate still draws the cells. Each editor the factory makes goes
 * through editorMade, which keeps it and emits editorCreated. commitEdit and cancelEdit close that
 * editor by emitting the delegate's own commitData and closeEditor signals, which the view already
 * listens to.
 */
#include "DigitCellEditor.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>

class DigitCellEditor::Factory final : public QItemEditorFactory
{
public:
    explicit Factory(DigitCellEditor *owner)
        : m_owner(owner)
    {
    }

    QWidget *createEditor(int userType, QWidget *parent) const override
    {
        Q_UNUSED(userType);
        auto *editor = new QLineEdit(parent);
        editor->setFrame(false);
        editor->setAlignment(Qt::AlignCenter);
        editor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), editor));
        m_owner->editorMade(editor);
        return editor;
    }

    QByteArray valuePropertyName(int userType) const override
    {
        Q_UNUSED(userType);
        // The delegate reads and writes the cell through the property named here, so the model
        // receives the typed string.
        return QByteArrayLiteral("text");
    }

private:
    DigitCellEditor *m_owner;
};

DigitCellEditor::DigitCellEditor(QAbstractItemView *view)
    : QObject(view)
    , m_view(view)
    , m_factory(new Factory(this))
{
    // A delegate of any other class is replaced by a plain QStyledItemDelegate, and its drawing
    // goes with it.
    m_delegate = qobject_cast<QStyledItemDelegate *>(view->itemDelegate());
    if (!m_delegate) {
        m_delegate = new QStyledItemDelegate(view);
        view->setItemDelegate(m_delegate);
    }
    m_delegate->setItemEditorFactory(m_factory);
}

DigitCellEditor::~DigitCellEditor()
{
    // The factory is unhooked only while it is still the one installed, so the delegate is not
    // left holding the deleted factory.
    if (m_delegate && m_delegate->itemEditorFactory() == m_factory)
        m_delegate->setItemEditorFactory(nullptr);
    delete m_factory;
}

void DigitCellEditor::editorMade(QLineEdit *editor)
{
    m_editor = editor;
    emit editorCreated(editor);
}

QLineEdit *DigitCellEditor::currentEditor() const
{
    // A closed editor is hidden at once and deleted later; one being destroyed
    // is no line edit any more.
    auto *editor = qobject_cast<QLineEdit *>(m_editor.data());
    return editor && !editor->isHidden() ? editor : nullptr;
}

void DigitCellEditor::commitEdit()
{
    if (!m_delegate)
        return;
    if (QLineEdit *editor = currentEditor()) {
        emit m_delegate->commitData(editor);
        emit m_delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void DigitCellEditor::cancelEdit()
{
    if (!m_delegate)
        return;
    if (QLineEdit *editor = currentEditor())
        emit m_delegate->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}
