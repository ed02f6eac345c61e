#include "WordWrapLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace {

bool breaksAfter(QChar c)
{
    static const QString marks = QStringLiteral("，：；、。！？|;!?");
    return marks.contains(c);
}

// The line cut after every punctuation mark; the pieces joined give the line.
QStringList phrases(const QString &line)
{
    QStringList result;
    QString current;
    for (const QChar c : line) {
        current += c;
        if (breaksAfter(c)) {
            result.append(current);
            current.clear();
        }
    }
    if (!current.isEmpty() || result.isEmpty())
        result.append(current);
    return result;
}

// Pieces packed greedily into lines no wider than width (a piece wider than
// width stands on a line of its own).
QStringList pack(const QStringList &pieces, const QString &joiner, const QFontMetrics &fm, int width)
{
    QStringList lines;
    QString current;
    for (const QString &piece : pieces) {
        const QString joined = current.isEmpty() ? piece : current + joiner + piece;
        if (current.isEmpty() || fm.horizontalAdvance(joined) <= width) {
            current = joined;
        } else {
            lines.append(current.trimmed());
            current = piece.trimmed();
        }
    }
    lines.append(current.trimmed());
    return lines;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isOperator(QChar c)
{
    return c == u'×' || c == u'=' || c == u'+' || c == u'-';
}

// A phrase cut at the spaces where a line may break: never next to a number
// (a count stays with its unit, "40 注", "蓝球 2 个") and never after an
// operator ("= 40 注" stays together), so a line breaks only before "×" or
// "=" or between words.
QStringList unitsOf(const QString &phrase)
{
    QStringList units;
    for (const QString &token : phrase.split(u' ', Qt::SkipEmptyParts)) {
        if (!units.isEmpty()) {
            const QChar before = units.last().back();
            const QChar after = token.front();
            if (isDigit(before) || isOperator(before) || isDigit(after)) {
                units.last().append(u' ').append(token);
                continue;
            }
        }
        units.append(token);
    }
    return units;
}

QStringList wrapLine(const QString &line, const QFontMetrics &fm, int width)
{
    if (fm.horizontalAdvance(line) <= width)
        return { line };
    // First after punctuation, then, where a piece is still too wide, at spaces between units.
    QStringList lines;
    for (const QString &part : pack(phrases(line), QString(), fm, width)) {
        if (fm.horizontalAdvance(part) <= width)
            lines.append(part);
        else
            lines += pack(unitsOf(part), QStringLiteral(" "), fm, width);
    }
    return lines;
}

} // namespace

WordWrapLabel::WordWrapLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QStringList WordWrapLabel::words(const QString &text)
{
    QStringList result;
    const QStringList lines = text.split(u'\n');
    for (const QString &line : lines) {
        for (const QString &phrase : phrases(line))
            result += unitsOf(phrase);
    }
    return result;
}

QStringList WordWrapLabel::linesForWidth(int width) const
{
    const QFontMetrics fm(font());
    QStringList lines;
    const QStringList given = text().split(u'\n');
    for (const QString &line : given)
        lines += wrapLine(line, fm, width);
    return lines;
}

QStringList WordWrapLabel::shownLines() const
{
    return linesForWidth(contentsRect().width() - 2 * margin());
}

int WordWrapLabel::horizontalMargins() const
{
    const QMargins m = contentsMargins();
    return m.left() + m.right() + 2 * margin();
}

int WordWrapLabel::verticalMargins() const
{
    const QMargins m = contentsMargins();
    return m.top() + m.bottom() + 2 * margin();
}

QSize WordWrapLabel::sizeHint() const
{
    // Every given line on one line of its own.
    const QFontMetrics fm(font());
    const QStringList given = text().split(u'\n');
    int width = 0;
    for (const QString &line : given)
        width = std::max(width, fm.horizontalAdvance(line));
    return QSize(width + horizontalMargins(), int(given.size()) * fm.lineSpacing() + verticalMargins());
}

QSize WordWrapLabel::minimumSizeHint() const
{
    const QFontMetrics fm(font());
    int widest = 0;
    for (const QString &word : words(text()))
        widest = std::max(widest, fm.horizontalAdvance(word));
    return QSize(widest + horizontalMargins(), sizeHint().height());
}

bool WordWrapLabel::hasHeightForWidth() const
{
    return true;
}

int WordWrapLabel::heightForWidth(int width) const
{
    const QFontMetrics fm(font());
    return int(linesForWidth(width - horizontalMargins()).size()) * fm.lineSpacing() + verticalMargins();
}

void WordWrapLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QStringList lines = linesForWidth(room.width());
    const int lineHeight = fontMetrics().lineSpacing();
    const int blockHeight = int(lines.size()) * lineHeight;
    const Qt::Alignment align = alignment();
    int y = room.top();
    if (align & Qt::AlignVCenter)
        y += (room.height() - blockHeight) / 2;
    else if (align & Qt::AlignBottom)
        y += room.height() - blockHeight;
    const Qt::Alignment horizontal = (align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    for (const QString &line : lines) {
        style()->drawItemText(&painter, QRect(room.left(), y, room.width(), lineHeight), int(horizontal), palette(),
            isEnabled(), line, foregroundRole());
        y += lineHeight;
    }
}
