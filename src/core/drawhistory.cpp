#include "drawhistory.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

namespace {

constexpr int kFirstYear = 2003; // the first year of 双色球

// Where the draws read so far stand, and which line gave each.
class Collector final
{
public:
    explicit Collector(DrawFileParse &parse)
        : m_parse(parse)
    {
    }

    void error(int line, const QString &reason, bool record = false)
    {
        m_parse.errors.append(DrawLineError { line, reason, record });
    }

    // A draw read from a line; one that cannot have been drawn as of today
    // is an error of its line.
    void add(int line, const HistoryDraw &draw, const QDate &today, bool record = false)
    {
        const QString problem = historyDrawProblem(draw, today);
        if (!problem.isEmpty()) {
            error(line, problem, record);
            return;
        }
        const auto at = m_index.constFind(draw.issue);
        if (at == m_index.cend()) {
            m_index.insert(draw.issue, { int(m_parse.draws.size()), line });
            m_parse.draws.append(draw);
            return;
        }
        HistoryDraw &earlier = m_parse.draws[at->position];
        const QString where
            = record ? QStringLiteral("第 %1 条").arg(at->line) : QStringLiteral("第 %1 行").arg(at->line);
        if (!earlier.sameNumbers(draw)) {
            error(line, QStringLiteral("第 %1 期已在%2读到，号码不同").arg(issueText(draw.issue), where), record);
            return;
        }
        if (earlier.date.isNull())
            earlier.date = draw.date;
        else if (draw.date.isValid() && draw.date != earlier.date) {
            error(line, QStringLiteral("第 %1 期已在%2读到，日期不同").arg(issueText(draw.issue), where), record);
            return;
        }
        ++m_parse.merged;
    }

    void finish()
    {
        std::sort(m_parse.draws.begin(), m_parse.draws.end(),
            [](const HistoryDraw &a, const HistoryDraw &b) { return a.issue < b.issue; });
        if (m_parse.draws.isEmpty() && m_parse.fileError.isEmpty())
            m_parse.fileError = m_parse.errors.isEmpty() ? QStringLiteral("文件中没有开奖号码")
                                                         : QStringLiteral("文件中没有一行能读出开奖号码");
    }

private:
    struct Seen
    {
        int position = 0;
        int line = 0;
    };
    DrawFileParse &m_parse;
    QHash<int, Seen> m_index;
};

bool readDate(const QString &text, QDate &date, QString &reason)
{
    static const QRegularExpression shape(
        QStringLiteral("^(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})(?:\\s*[(（][^)）]*[)）])?$"));
    const QRegularExpressionMatch match = shape.match(text.trimmed());
    if (!match.hasMatch()) {
        reason = QStringLiteral("日期“%1”无法读取").arg(text.trimmed());
        return false;
    }
    date = QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (!date.isValid()) {
        reason = QStringLiteral("日期“%1”不存在").arg(text.trimmed());
        return false;
    }
    return true;
}

// The six reds and the blue after the 期号 and date.
bool readNumbers(const QString &text, HistoryDraw &draw, QString &reason)
{
    const DrawParse parse = parseDraw(text);
    if (!parse.ok()) {
        reason = parse.error;
        return false;
    }
    draw.draw = parse.draw;
    return true;
}

QString jsonText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(qint64(value.toDouble()));
    return {};
}

// One record of the official JSON: code, date (optional), red, blue.
bool readJsonDraw(const QJsonObject &object, HistoryDraw &draw, QString &reason)
{
    for (const char *key : { "code", "red", "blue" }) {
        if (jsonText(object.value(QLatin1StringView(key))).trimmed().isEmpty()) {
            reason = QStringLiteral("缺少“%1”").arg(QLatin1StringView(key));
            return false;
        }
    }
    draw.issue = parseIssue(jsonText(object.value(QStringLiteral("code"))).trimmed(), &reason);
    if (draw.issue == 0)
        return false;
    const QString date = jsonText(object.value(QStringLiteral("date")));
    if (!date.trimmed().isEmpty() && !readDate(date, draw.date, reason))
        return false;
    const QString red = jsonText(object.value(QStringLiteral("red")));
    const QString blue = jsonText(object.value(QStringLiteral("blue")));
    if (red.contains(u'+') || red.contains(u'|') || blue.contains(u',')) {
        reason = QStringLiteral("“red”应只有 6 个红球，“blue”只有 1 个蓝球");
        return false;
    }
    return readNumbers(red + QStringLiteral(" + ") + blue, draw, reason);
}

// The records of a JSON document: one object, a list, or {"result": [...]}.
bool jsonRecords(const QJsonDocument &document, QJsonArray &records)
{
    if (document.isArray()) {
        records = document.array();
        return true;
    }
    const QJsonObject object = document.object();
    if (object.value(QStringLiteral("result")).isArray()) {
        records = object.value(QStringLiteral("result")).toArray();
        return true;
    }
    if (object.contains(QStringLiteral("code"))) {
        records = QJsonArray { object };
        return true;
    }
    return false;
}

// A header row of a CSV or table: its first field holds no digit, and it
// names the 期号 (or, in English, the issue).
bool isHeader(const QString &line, const QString &firstField)
{
    static const QRegularExpression digit(QStringLiteral("\\d"));
    if (firstField.contains(digit))
        return false;
    return line.contains(QStringLiteral("期")) || line.contains(QStringLiteral("issue"), Qt::CaseInsensitive)
        || line.contains(QStringLiteral("code"), Qt::CaseInsensitive);
}

// One line of any of the text shapes; false with a reason when it holds no draw.
// header is set (and true returned) for a header row.
bool readLine(const QString &line, HistoryDraw &draw, bool &header, QString &reason)
{
    header = false;
    if (line.startsWith(u'{')) {
        QString object = line;
        if (object.endsWith(u','))
            object.chop(1);
        QJsonParseError error {};
        const QJsonDocument document = QJsonDocument::fromJson(object.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject()) {
            reason = QStringLiteral("JSON 记录无法读取：") + error.errorString();
            return false;
        }
        return readJsonDraw(document.object(), draw, reason);
    }

    static const QRegularExpression numbered(QStringLiteral("^第\\s*(\\S+?)\\s*期\\s*[:：]?\\s*(.*)$"));
    const QRegularExpressionMatch shaped = numbered.match(line);
    if (shaped.hasMatch()) {
        draw.issue = parseIssue(shaped.captured(1), &reason);
        return draw.issue != 0 && readNumbers(shaped.captured(2), draw, reason);
    }

    static const QRegularExpression firstField(QStringLiteral("^([^\\s,，]+)[\\s,，]*(.*)$"));
    const QRegularExpressionMatch first = firstField.match(line);
    if (isHeader(line, first.captured(1))) {
        header = true;
        return true;
    }
    draw.issue = parseIssue(first.captured(1), &reason);
    if (draw.issue == 0)
        return false;
    QString rest = first.captured(2);
    static const QRegularExpression dated(
        QStringLiteral("^(\\d{4}[-/.]\\d{1,2}[-/.]\\d{1,2}(?:\\s*[(（][^)）]*[)）])?)(?:[\\s,，]+(.*))?$"));
    const QRegularExpressionMatch date = dated.match(rest);
    if (date.hasMatch()) {
        if (!readDate(date.captured(1), draw.date, reason))
            return false;
        rest = date.captured(2);
    }
    if (rest.trimmed().isEmpty()) {
        reason = QStringLiteral("第 %1 期缺少开奖号码").arg(issueText(draw.issue));
        return false;
    }
    return readNumbers(rest, draw, reason);
}

// The whole text as one JSON document, when it is one.
bool readJsonDocument(const QString &text, const QDate &today, Collector &collector, DrawFileParse &parse)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.startsWith(u'[') && !trimmed.startsWith(u'{'))
        return false;
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(trimmed.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        // Objects one a line are read line by line; a document that is
        // neither (cut short, say) is refused as a whole.
        const QString firstLine = trimmed.section(u'\n', 0, 0).trimmed();
        QJsonParseError lineError {};
        const QString object = firstLine.endsWith(u',') ? firstLine.chopped(1) : firstLine;
        if (trimmed.startsWith(u'{') && QJsonDocument::fromJson(object.toUtf8(), &lineError).isObject())
            return false;
        const QByteArray bytes = trimmed.toUtf8();
        const int line = int(bytes.left(error.offset).count('\n')) + 1;
        parse.fileError = QStringLiteral("JSON 文件无法读取（第 %1 行）：%2").arg(line).arg(error.errorString());
        return true;
    }
    QJsonArray records;
    if (!jsonRecords(document, records)) {
        parse.fileError = QStringLiteral("JSON 文件中没有开奖记录（应为记录的列表，或含“result”列表）");
        return true;
    }
    for (qsizetype i = 0; i < records.size(); ++i) {
        const int number = int(i) + 1;
        HistoryDraw draw;
        QString reason;
        if (!records.at(i).isObject())
            collector.error(number, QStringLiteral("不是 JSON 对象"), true);
        else if (readJsonDraw(records.at(i).toObject(), draw, reason))
            collector.add(number, draw, today, true);
        else
            collector.error(number, reason, true);
    }
    return true;
}

} // namespace

bool parseDrawDate(const QString &text, QDate &date, QString &reason)
{
    return readDate(text, date, reason);
}

QString issueText(int issue)
{
    return QString::number(issue);
}

int parseIssue(const QString &text, QString *reason)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{5}$|^\\d{7}$"));
    const auto refuse = [&](const QString &why) {
        if (reason)
            *reason = why;
        return 0;
    };
    if (!digits.match(text).hasMatch())
        return refuse(QStringLiteral("期号“%1”应为 7 位数字，如 2024036").arg(text));
    const int issue = text.size() == 5 ? 2000000 + text.toInt() : text.toInt();
    const int year = issue / 1000;
    if (year < kFirstYear || issue % 1000 == 0)
        return refuse(QStringLiteral("期号“%1”不是双色球的期号").arg(text));
    if (issue % 1000 > kMaxIssueNumber)
        return refuse(QStringLiteral("期号“%1”的第 %2 期超出一年的期数（每年不超过 %3 期）")
                          .arg(text)
                          .arg(issue % 1000)
                          .arg(kMaxIssueNumber));
    return issue;
}

QString issueProblem(int issue, const QDate &today, const QString &written)
{
    const int year = issue / 1000;
    if (year <= today.year())
        return {};
    const QString named = written.isEmpty() || written == issueText(issue)
        ? QStringLiteral("期号 %1 ").arg(issueText(issue))
        : QStringLiteral("期号“%1”（读作 %2）").arg(written, issueText(issue));
    return QStringLiteral("%1的年份 %2 晚于今年（%3 年）").arg(named).arg(year).arg(today.year());
}

QString drawDateProblem(const HistoryDraw &draw, const QDate &today)
{
    if (!draw.date.isValid())
        return {};
    const QString date = draw.date.toString(Qt::ISODate);
    if (draw.date > today)
        return QStringLiteral("开奖日期 %1 晚于今天（%2）").arg(date, today.toString(Qt::ISODate));
    if (draw.date < kFirstDrawDate)
        return QStringLiteral("开奖日期 %1 早于双色球第一次开奖（%2）").arg(date, kFirstDrawDate.toString(Qt::ISODate));
    if (draw.issue != 0 && draw.date.year() != draw.issue / 1000)
        return QStringLiteral("开奖日期 %1 与期号 %2 不在同一年（每年的期号从该年第一次开奖起编为 %3）")
            .arg(date, issueText(draw.issue), issueText(draw.issue / 1000 * 1000 + 1));
    return {};
}

QString historyDrawProblem(const HistoryDraw &draw, const QDate &today)
{
    QString problem = issueProblem(draw.issue, today);
    if (!problem.isEmpty()) {
        if (draw.date.isValid() && draw.date.year() != draw.issue / 1000 && draw.date <= today)
            problem += QStringLiteral("；开奖日期是 %1，期号是否写错了？").arg(draw.date.toString(Qt::ISODate));
        return problem;
    }
    return drawDateProblem(draw, today);
}

QString DrawReplacement::text() const
{
    const auto shown = [](const HistoryDraw &draw) {
        return draw.date.isValid() ? draw.date.toString(Qt::ISODate) + u' ' + drawText(draw.draw) : drawText(draw.draw);
    };
    return QStringLiteral("第 %1 期：%2 → %3").arg(issueText(stored.issue), shown(stored), shown(incoming));
}

QString historyDrawText(const HistoryDraw &draw)
{
    QString text = issueText(draw.issue) + u' ';
    if (draw.date.isValid())
        text += draw.date.toString(QStringLiteral("yyyy-MM-dd")) + u' ';
    return text + drawText(draw.draw);
}

QString DrawLineError::text() const
{
    return (record ? QStringLiteral("第 %1 条：") : QStringLiteral("第 %1 行：")).arg(line) + reason;
}

DrawFileParse parseDrawHistory(const QString &input, const QDate &today)
{
    DrawFileParse parse;
    Collector collector(parse);
    QString text = input;
    if (text.startsWith(u'\uFEFF'))
        text.remove(0, 1);
    if (readJsonDocument(text, today, collector, parse)) {
        if (!parse.fileError.isEmpty()) {
            parse.errors.clear();
            parse.draws.clear();
            return parse;
        }
        collector.finish();
        return parse;
    }
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        HistoryDraw draw;
        bool header = false;
        QString reason;
        if (!readLine(line, draw, header, reason))
            collector.error(int(i) + 1, reason);
        else if (!header)
            collector.add(int(i) + 1, draw, today);
    }
    collector.finish();
    return parse;
}

DrawFileParse parseDrawHistoryBytes(const QByteArray &bytes, const QDate &today)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError()) {
        QStringDecoder chinese("GB18030");
        if (chinese.isValid())
            text = chinese(bytes);
        if (!chinese.isValid() || chinese.hasError()) {
            DrawFileParse parse;
            parse.fileError = QStringLiteral("文件不是 UTF-8 或 GB18030 文本");
            return parse;
        }
    }
    return parseDrawHistory(text, today);
}

DrawImportPlan planDrawImport(const QList<StoredDraw> &stored, const QList<HistoryDraw> &incoming)
{
    QHash<int, const StoredDraw *> byIssue;
    byIssue.reserve(stored.size());
    for (const StoredDraw &draw : stored)
        byIssue.insert(draw.draw.issue, &draw);
    DrawImportPlan plan;
    plan.incoming = incoming;
    for (const HistoryDraw &draw : incoming) {
        const StoredDraw *old = byIssue.value(draw.issue);
        if (!old) {
            plan.added.append(draw);
        } else if (old->draw.sameNumbers(draw)) {
            const bool newDate = draw.date.isValid() && draw.date != old->draw.date;
            if (newDate && !old->manual) {
                plan.updated.append(draw);
                if (old->draw.date.isValid())
                    plan.replaced.append({ old->draw, draw });
            } else {
                ++plan.unchanged;
            }
        } else if (old->manual) {
            plan.handConflicts.append(draw);
        } else {
            plan.updated.append(draw);
            plan.replaced.append({ old->draw, draw });
        }
    }
    return plan;
}

QList<HistoryDraw> drawsInRange(const QList<HistoryDraw> &draws, int from, int to)
{
    QList<HistoryDraw> chosen;
    for (const HistoryDraw &draw : draws) {
        if ((from == 0 || draw.issue >= from) && (to == 0 || draw.issue <= to))
            chosen.append(draw);
    }
    return chosen;
}
