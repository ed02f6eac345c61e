#include "tickettable.h"

#include <QRegularExpression>

#include <algorithm>

QStringList fixedWidthLines(const QList<QStringList> &rows)
{
    qsizetype columns = 0;
    for (const QStringList &row : rows)
        columns = std::max(columns, row.size());
    QList<qsizetype> width(columns, 0);
    for (const QStringList &row : rows) {
        for (qsizetype c = 0; c < row.size(); ++c)
            width[c] = std::max(width[c], row.at(c).size());
    }

    QStringList lines;
    lines.reserve(rows.size());
    for (const QStringList &row : rows) {
        QString line;
        for (qsizetype c = 0; c < columns; ++c) {
            const QString text = row.value(c);
            // d = W - length: even d gives d/2 spaces before and d/2 + 1 after,
            // odd d gives (d + 1)/2 on each side.
            const qsizetype d = width[c] - text.size();
            const qsizetype before = (d + 1) / 2;
            const qsizetype after = d % 2 == 0 ? d / 2 + 1 : (d + 1) / 2;
            line += QString(before, u' ') + text + QString(after, u' ');
        }
        lines.append(line);
    }
    return lines;
}

QByteArray ticketFileBytes(const QList<Ticket> &tickets)
{
    const bool withBlue = ticketsCarryBlue(tickets);
    QList<QStringList> rows;
    rows.reserve(tickets.size() + 1);
    rows.append(ticketTableHeader(withBlue));
    for (const Ticket &ticket : tickets)
        rows.append(ticketCells(ticket, withBlue));
    QString text;
    const QStringList lines = fixedWidthLines(rows);
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

TicketFileParse parseTicketFile(const QString &text)
{
    TicketFileParse result;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (!lines.isEmpty() && lines.first().startsWith(QChar(0xFEFF)))
        lines.first().remove(0, 1);
    int lineNo = 0;
    bool withBlue = false;
    bool headerSeen = false;
    for (const QString &line : std::as_const(lines)) {
        ++lineNo;
        const QStringList fields = line.split(blanks, Qt::SkipEmptyParts);
        if (fields.isEmpty())
            continue;
        if (!headerSeen) {
            if (fields.first() != QStringLiteral("注数")) {
                result.error = QStringLiteral("第 %1 行：导出的注单应以“注数”表头开始").arg(lineNo);
                return result;
            }
            headerSeen = true;
            withBlue = fields.contains(QStringLiteral("蓝球"));
            continue;
        }
        const qsizetype expected = withBlue ? 8 : 7;
        if (fields.size() != expected) {
            result.error
                = QStringLiteral("第 %1 行：应有 %2 个数，实有 %3 个").arg(lineNo).arg(expected).arg(fields.size());
            return result;
        }
        QList<int> values;
        for (const QString &field : fields) {
            bool ok = false;
            const int value = field.toInt(&ok, 10);
            if (!ok) {
                result.error = QStringLiteral("第 %1 行：“%2” 不是数字").arg(lineNo).arg(field);
                return result;
            }
            values.append(value);
        }
        Ticket ticket;
        ticket.zhu = values.at(0);
        for (int i = 0; i < kDrawnReds; ++i) {
            const int red = values.at(i + 1);
            if (red < 1 || red > kRedBalls) {
                result.error = QStringLiteral("第 %1 行：红球 %2 超出 1 到 %3").arg(lineNo).arg(red).arg(kRedBalls);
                return result;
            }
            ticket.reds[i] = quint8(red);
        }
        if (withBlue) {
            const int blue = values.at(7);
            if (blue < 1 || blue > kBlueBalls) {
                result.error = QStringLiteral("第 %1 行：蓝球 %2 超出 1 到 %3").arg(lineNo).arg(blue).arg(kBlueBalls);
                return result;
            }
            ticket.blue = quint8(blue);
        }
        result.tickets.append(ticket);
    }
    if (!headerSeen)
        result.error = QStringLiteral("文件是空的：没有注单");
    return result;
}
