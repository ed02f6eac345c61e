#include "DrawHistory.h"

#include "ADOHelper.h"
#include "FormulaLibrary.h"
#include "SqlText.h"
#include "core/errors.h"

#include <QSet>
#include <QStringList>

namespace {

const QString kTable = QStringLiteral("tb_Draws");

// A stored number: an integer as SQLite holds it. Text or nothing where a
// number belongs (another program wrote it) is named instead.
int storedNumber(const Query &query, const QString &field, const QString &name, QString &problem)
{
    const QVariant &value = query.fieldAsStored(field);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        if (value.toLongLong() >= -9999 && value.toLongLong() <= 9999)
            return value.toInt();
        break;
    default:
        break;
    }
    if (problem.isEmpty())
        problem = value.isNull() ? QStringLiteral("%1为空").arg(name)
                                 : QStringLiteral("%1存的是“%2”，不是号码").arg(name, value.toString().left(20));
    return 0;
}

// One stored row, read as integers; problem says why its numbers are no draw.
StoredDraw storedDrawOf(const Query &query)
{
    StoredDraw stored;
    QString problem;
    stored.draw.issue = query.fieldAsInteger(QStringLiteral("issue")); // the key: always an integer
    const QString date = query.fieldAsString(QStringLiteral("drawDate"));
    if (!date.isEmpty())
        stored.draw.date = QDate::fromString(date, Qt::ISODate);
    std::array<int, kDrawnReds> reds {};
    for (int i = 0; i < kDrawnReds; ++i)
        reds[i]
            = storedNumber(query, QStringLiteral("red%1").arg(i + 1), QStringLiteral("红球 %1 ").arg(i + 1), problem);
    const int blue = storedNumber(query, QStringLiteral("blue"), QStringLiteral("蓝球"), problem);
    const QString numbers = storedNumbersProblem(reds, blue, stored.draw.draw);
    stored.problem = problem.isEmpty() ? numbers : problem;
    stored.source = query.fieldAsString(QStringLiteral("source"));
    stored.manual = query.fieldAsStored(QStringLiteral("manual")).toLongLong() != 0;
    return stored;
}

bool execIn(const TransactionGroup &group, const QString &statement)
{
    ExecSql(statement, kAccessKind);
    return !group.failed();
}

} // namespace

namespace DrawHistory {

QString createTableStatement()
{
    SqlText sql;
    sql.Add(QStringLiteral("CREATE TABLE IF NOT EXISTS tb_Draws ("));
    sql.Add(QStringLiteral("    issue    INTEGER PRIMARY KEY,"));
    sql.Add(QStringLiteral("    drawDate TEXT NOT NULL DEFAULT '',"));
    for (int i = 1; i <= kDrawnReds; ++i)
        sql.Add(QStringLiteral("    red%1     INTEGER NOT NULL,").arg(i));
    sql.Add(QStringLiteral("    blue     INTEGER NOT NULL,"));
    sql.Add(QStringLiteral("    source   TEXT NOT NULL DEFAULT '',"));
    sql.Add(QStringLiteral("    manual   INTEGER NOT NULL DEFAULT 0"));
    sql.Add(QStringLiteral(")"));
    return sql.Text();
}

QString listStatement()
{
    SqlText sql;
    sql.Add(QStringLiteral(" select * "));
    sql.Add(QStringLiteral(" from tb_Draws "));
    sql.Add(QStringLiteral(" order by issue desc "));
    return sql.Text();
}

QString insertStatement(const HistoryDraw &draw, const QString &source, bool manual)
{
    QString values
        = SqlNumber(draw.issue) + u',' + QuotedStr(draw.date.isValid() ? draw.date.toString(Qt::ISODate) : QString());
    for (const int red : draw.draw.reds)
        values += u',' + SqlNumber(red);
    values += u',' + SqlNumber(draw.draw.blue) + u',' + QuotedStr(source) + u',' + SqlNumber(manual ? 1 : 0);
    SqlText sql;
    sql.Add(QStringLiteral(" insert into tb_Draws "));
    sql.Add(QStringLiteral(" ( issue, drawDate, red1, red2, red3, red4, red5, red6, blue, source, manual ) values "));
    sql.Add(QStringLiteral(" (") + values + QStringLiteral(")"));
    return sql.Text();
}

QString deleteStatement(int issue)
{
    SqlText sql;
    sql.Add(QStringLiteral(" delete from tb_Draws "));
    sql.Add(QStringLiteral(" where issue = ") + SqlNumber(issue));
    return sql.Text();
}

bool ensureTable()
{
    TransactionGroup group(kAccessKind);
    if (!group.isOpen())
        return false;
    ExecSql(createTableStatement(), kAccessKind);
    return group.commit();
}

QList<StoredDraw> readAll()
{
    if (!ensureTable())
        throw DatabaseError(QStringLiteral("开奖数据表无法建立"));
    Query query;
    GetQuery(query, listStatement(), kAccessKind);
    const int count = query.recordCount(); // raises when the query could not be opened
    QList<StoredDraw> draws;
    draws.reserve(count);
    query.first();
    while (!query.eof()) {
        draws.append(storedDrawOf(query));
        query.next();
    }
    return draws;
}

QList<HistoryDraw> readDraws(QString *note)
{
    const QList<StoredDraw> all = readAll();
    if (note)
        *note = unreadableNote(all);
    const QList<StoredDraw> stored = readableDraws(all);
    QList<HistoryDraw> draws;
    draws.reserve(stored.size());
    for (auto it = stored.crbegin(); it != stored.crend(); ++it)
        draws.append(it->draw);
    return draws;
}

QString ImportOutcome::text() const
{
    QStringList parts;
    parts.append(QStringLiteral("新增 %1 期").arg(added));
    if (updated > 0)
        parts.append(QStringLiteral("更新 %1 期").arg(updated));
    if (replacedByHand > 0)
        parts.append(QStringLiteral("替换手工添加的 %1 期").arg(replacedByHand));
    parts.append(QStringLiteral("未变 %1 期").arg(unchanged));
    QString line = parts.join(QStringLiteral("，"));
    if (keptByHand > 0)
        line += QStringLiteral("；保留手工添加的 %1 期（文件中的号码不同）").arg(keptByHand);
    return line;
}

namespace {

// Whether the caller agreed to every replacement a fresh plan makes.
QString unapproved(const DrawImportPlan &agreed, const DrawImportPlan &fresh, const ImportApproval &approval)
{
    const auto key = [](const HistoryDraw &draw) { return historyDrawText(draw); };
    QSet<QString> agreedStored;
    for (const DrawReplacement &replacement : agreed.replaced)
        agreedStored.insert(key(replacement.stored) + u'\n' + key(replacement.incoming));
    QSet<QString> agreedHand;
    for (const HistoryDraw &draw : agreed.handConflicts)
        agreedHand.insert(key(draw));
    const QString meanwhile
        = QStringLiteral("另一个导入同时改动了开奖数据，这次什么也没有导入；请再导入一次（第 %1 期）");
    for (const DrawReplacement &replacement : fresh.replaced) {
        if (!agreedStored.contains(key(replacement.stored) + u'\n' + key(replacement.incoming)))
            return meanwhile.arg(issueText(replacement.stored.issue));
    }
    if (!fresh.replaced.isEmpty() && !approval.replaceStored)
        return QStringLiteral("文件中有 %1 期与已存的号码不同，未导入").arg(fresh.replaced.size());
    if (approval.replaceHandAdded) {
        for (const HistoryDraw &draw : fresh.handConflicts) {
            if (!agreedHand.contains(key(draw)))
                return meanwhile.arg(issueText(draw.issue));
        }
    }
    return {};
}

// A statement that changes nothing but takes the library's write lock, so a
// transaction that begins with it waits (the busy timeout) for another
// writer to finish instead of reading what that one is about to change.
const QString kTakeWriteLock = QStringLiteral(" update tb_Draws set manual = manual where 0 ");

} // namespace

ImportOutcome applyImport(const DrawImportPlan &agreed, const QString &source, const ImportApproval &approval)
{
    ImportOutcome outcome;
    if (!ensureTable())
        return outcome;
    TransactionGroup group(kAccessKind);
    if (!group.isOpen() || !execIn(group, kTakeWriteLock))
        return outcome;
    const DrawImportPlan plan = planDrawImport(readAll(), agreed.incoming);
    outcome.refusal = unapproved(agreed, plan, approval);
    if (!outcome.refusal.isEmpty())
        return outcome; // the group rolls back: nothing was written

    QStringList statements;
    const auto replace = [&](const HistoryDraw &draw) {
        statements.append(deleteStatement(draw.issue));
        statements.append(insertStatement(draw, source, false));
    };
    for (const HistoryDraw &draw : plan.added)
        statements.append(insertStatement(draw, source, false));
    for (const HistoryDraw &draw : plan.updated)
        replace(draw);
    if (approval.replaceHandAdded) {
        for (const HistoryDraw &draw : plan.handConflicts)
            replace(draw);
    }
    for (const QString &statement : std::as_const(statements)) {
        if (!execIn(group, statement))
            return outcome;
    }
    if (!group.commit())
        return outcome;
    outcome.stored = true;
    outcome.added = int(plan.added.size());
    outcome.updated = int(plan.updated.size());
    outcome.unchanged = plan.unchanged;
    (approval.replaceHandAdded ? outcome.replacedByHand : outcome.keptByHand) = int(plan.handConflicts.size());
    return outcome;
}

ImportOutcome importDraws(const QList<HistoryDraw> &draws, const QString &source, const ImportApproval &approval)
{
    return applyImport(planDrawImport(readAll(), draws), source, approval);
}

bool storeByHand(const HistoryDraw &draw)
{
    const QString remove = deleteStatement(draw.issue);
    const QString insert = insertStatement(draw, kManualSource, true);
    if (!ensureTable())
        return false;
    TransactionGroup group(kAccessKind);
    if (!group.isOpen())
        return false;
    if (!execIn(group, remove) || !execIn(group, insert))
        return false;
    return group.commit();
}

bool remove(int issue)
{
    const QString statement = deleteStatement(issue);
    TransactionGroup group(kAccessKind);
    if (!group.isOpen())
        return false;
    ExecDelete(statement, kAccessKind);
    return group.commit();
}

} // namespace DrawHistory
