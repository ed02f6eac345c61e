// 10,000 ticket inserts into tb_TempResult, three ways:
//   (a) one ExecInsert per row, each with its own gate and connection;
//   (b) the same ExecInsert calls inside one TransactionGroup;
//   (c) the floor: the same rows through one prepared SQLite statement in
//       one transaction.
// Targets: (b) within 10 times (c); (a) at most 0.5 ms per call.
// Exits non-zero when a target is missed.

#include "TestSupport.h"
#include "db/ADOHelper.h"
#include "db/SqlText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

namespace {

constexpr int rowCount = 10000;
const QString accessKind = QStringLiteral("access");

struct Ticket
{
    int zhu;
    QStringList reds;
};

QList<Ticket> makeTickets()
{
    QList<Ticket> tickets;
    tickets.reserve(rowCount);
    for (int i = 1; i <= rowCount; ++i) {
        QStringList reds;
        for (int r = 0; r < 6; ++r)
            reds << QStringLiteral("%1").arg((i * 7 + r * 5) % 33 + 1, 2, 10, QLatin1Char('0'));
        tickets.append({ i, reds });
    }
    return tickets;
}

// The ticket statement the slip printing issues.
QString ticketStatement(SqlText &sql, const Ticket &t)
{
    sql.Clear();
    sql.Add(QStringLiteral(" insert into tb_TempResult "));
    sql.Add(QStringLiteral(" (zhu,red1, red2, red3, red4, red5, red6, blue) values "));
    sql.Add(QStringLiteral(" (") + SqlNumber(t.zhu) + u',' + QuotedStr(t.reds.at(0)) + u',' + QuotedStr(t.reds.at(1))
        + u',' + QuotedStr(t.reds.at(2)) + u',');
    sql.Add(QuotedStr(t.reds.at(3)) + u',' + QuotedStr(t.reds.at(4)) + u',' + QuotedStr(t.reds.at(5)) + u','
        + QuotedStr(QString()) + QStringLiteral(" )"));
    return sql.Text();
}

bool clearTable(const TempAppDir &app)
{
    return app.exec(QStringLiteral("delete from tb_TempResult"));
}

bool countIs(const TempAppDir &app, int expected)
{
    const int count = app.scalar(QStringLiteral("select count(*) from tb_TempResult")).toInt();
    if (count != expected)
        std::fprintf(stderr, "expected %d rows, found %d\n", expected, count);
    return count == expected;
}

// (c): one prepared statement, values bound, one transaction.
qint64 floorRun(const TempAppDir &app, const QList<Ticket> &tickets)
{
    const QString name = QStringLiteral("bench-floor");
    qint64 elapsed = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(app.databaseFile());
        if (!db.open())
            return -1;
        QElapsedTimer timer;
        timer.start();
        bool ok = db.transaction();
        {
            QSqlQuery query(db);
            ok = ok
                && query.prepare(QStringLiteral("insert into tb_TempResult (zhu,red1, red2, red3, red4, red5, red6, "
                                                "blue) values (?,?,?,?,?,?,?,?)"));
            for (const Ticket &t : tickets) {
                if (!ok)
                    break;
                query.bindValue(0, t.zhu);
                for (int r = 0; r < 6; ++r)
                    query.bindValue(r + 1, t.reds.at(r));
                query.bindValue(7, QStringLiteral(""));
                ok = query.exec();
            }
            if (!ok)
                std::fprintf(stderr, "floor: %s\n", qPrintable(query.lastError().text()));
        }
        ok = ok && db.commit();
        elapsed = ok ? timer.nsecsElapsed() : -1;
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return elapsed;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TempAppDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make the test database\n");
        return 2;
    }
    int failures = 0;
    setMessageReporter([&failures](const QString &text) {
        ++failures;
        std::fprintf(stderr, "%s\n", qUtf8Printable(QString(text).replace(u'\r', u'|')));
    });

    const QList<Ticket> tickets = makeTickets();
    QStringList statements;
    statements.reserve(rowCount);
    SqlText sql;
    for (const Ticket &t : tickets)
        statements.append(ticketStatement(sql, t));

    // (a) one call per row, each behind its own gate and on its own connection.
    clearTable(dir);
    QElapsedTimer timer;
    timer.start();
    for (const QString &statement : std::as_const(statements)) {
        if (!ExecInsert(statement, accessKind))
            ++failures;
    }
    const qint64 single = timer.nsecsElapsed();
    if (!countIs(dir, rowCount))
        return 2;

    // (b) the same calls in one group.
    clearTable(dir);
    timer.restart();
    {
        TransactionGroup group;
        for (const QString &statement : std::as_const(statements)) {
            if (!ExecInsert(statement, accessKind))
                ++failures;
        }
        if (!group.commit())
            ++failures;
    }
    const qint64 grouped = timer.nsecsElapsed();
    if (!countIs(dir, rowCount))
        return 2;

    // (c) the floor.
    clearTable(dir);
    const qint64 floor = floorRun(dir, tickets);
    if (floor < 0 || !countIs(dir, rowCount))
        return 2;

    if (failures > 0) {
        std::fprintf(stderr, "%d calls failed\n", failures);
        return 2;
    }

    const double perCallA = double(single) / rowCount / 1e6; // ms
    const double perCallB = double(grouped) / rowCount / 1e3; // µs
    const double perCallC = double(floor) / rowCount / 1e3; // µs
    const double ratioB = double(grouped) / double(floor);
    const double ratioA = double(single) / double(floor);
    std::printf("10,000 ticket inserts into tb_TempResult\n");
    std::printf("(a) one ExecInsert per row, own gate and connection: %9.1f ms total, %7.3f ms per call\n",
        double(single) / 1e6, perCallA);
    std::printf("(b) the same calls in one TransactionGroup:          %9.1f ms total, %7.2f us per call\n",
        double(grouped) / 1e6, perCallB);
    std::printf("(c) one prepared statement in one transaction:       %9.1f ms total, %7.2f us per row\n",
        double(floor) / 1e6, perCallC);
    std::printf(
        "ratios: (b)/(c) = %.2f (target <= 10), (a)/(c) = %.1f; (a) per call target <= 0.5 ms\n", ratioB, ratioA);

    bool met = true;
    if (ratioB > 10.0) {
        std::fprintf(stderr, "MISSED: (b) is %.2f times (c), more than 10\n", ratioB);
        met = false;
    }
    if (perCallA > 0.5) {
        std::fprintf(stderr, "MISSED: (a) takes %.3f ms per call, more than 0.5 ms\n", perCallA);
        met = false;
    }
    return met ? 0 : 1;
}
