// 10,000 ticket inserts into tb_TempResult, three ways:
//   (a) one ExecInsert per row, each with its own gate and connection;
//   (b) the same ExecInsert calls inside one TransactionGroup;
//   (c) the floor: the same rows through one prepared SQLite statement in
//       one transaction.
// Targets: (b) within 10 times (c); (a) at most 0.5 ms per call.
// Each figure is given as wall-clock time and as the process's CPU time.
// The targets are judged on CPU time: the machines this runs on are shared,
// and there the wall clock also counts the time other programs hold the
// processor (the figures above print both; with the database in WAL mode
// the helpers do not wait for the disk). Exits non-zero when a target is
// missed.

#include "TestSupport.h"
#include "db/ADOHelper.h"
#include "db/SqlText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>
#include <ctime>

namespace {

constexpr int rowCount = 10000;

// Wall-clock and CPU time of a stretch of work, in nanoseconds.
class Stopwatch final
{
public:
    void start()
    {
        m_wall.start();
        m_cpu = std::clock();
    }
    void stop()
    {
        wall = m_wall.nsecsElapsed();
        cpu = qint64(double(std::clock() - m_cpu) * 1e9 / CLOCKS_PER_SEC);
    }
    qint64 wall = 0;
    qint64 cpu = 0;

private:
    QElapsedTimer m_wall;
    std::clock_t m_cpu = 0;
};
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
bool floorRun(const TempAppDir &app, const QList<Ticket> &tickets, Stopwatch &watch)
{
    const QString name = QStringLiteral("bench-floor");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(app.databaseFile());
        if (!db.open())
            return false;
        watch.start();
        ok = db.transaction();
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
        watch.stop();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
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
    Stopwatch single;
    single.start();
    for (const QString &statement : std::as_const(statements)) {
        if (!ExecInsert(statement, accessKind))
            ++failures;
    }
    single.stop();
    if (!countIs(dir, rowCount))
        return 2;

    // (b) the same calls in one group.
    clearTable(dir);
    Stopwatch grouped;
    grouped.start();
    {
        TransactionGroup group;
        for (const QString &statement : std::as_const(statements)) {
            if (!ExecInsert(statement, accessKind))
                ++failures;
        }
        if (!group.commit())
            ++failures;
    }
    grouped.stop();
    if (!countIs(dir, rowCount))
        return 2;

    // (c) the floor.
    clearTable(dir);
    Stopwatch floor;
    if (!floorRun(dir, tickets, floor) || !countIs(dir, rowCount))
        return 2;

    if (failures > 0) {
        std::fprintf(stderr, "%d calls failed\n", failures);
        return 2;
    }

    std::printf("10,000 ticket inserts into tb_TempResult            wall clock               CPU time\n");
    const auto line = [](const char *what, const Stopwatch &w, double unit, const char *unitName) {
        std::printf("%s %9.1f ms %8.3f %s %9.1f ms %8.3f %s\n", what, double(w.wall) / 1e6,
            double(w.wall) / rowCount / unit, unitName, double(w.cpu) / 1e6, double(w.cpu) / rowCount / unit, unitName);
    };
    line("(a) ExecInsert per row, own gate+conn:", single, 1e6, "ms/call");
    line("(b) same calls in one TransactionGroup:", grouped, 1e3, "us/call");
    line("(c) one prepared statement, one trans.:", floor, 1e3, "us/row ");
    const double ratioWall = double(grouped.wall) / double(floor.wall);
    const double ratioCpu = double(grouped.cpu) / double(floor.cpu);
    std::printf("ratio (b)/(c): %.2f wall, %.2f CPU (target <= 10)\n", ratioWall, ratioCpu);
    std::printf("ratio (a)/(c): %.1f wall, %.1f CPU\n", double(single.wall) / double(floor.wall),
        double(single.cpu) / double(floor.cpu));
    const double perCallA = double(single.cpu) / rowCount / 1e6;
    std::printf(
        "(a) per call: %.3f ms CPU, %.3f ms wall (target <= 0.5 ms)\n", perCallA, double(single.wall) / rowCount / 1e6);

    bool met = true;
    if (ratioCpu > 10.0) {
        std::fprintf(stderr, "MISSED: (b) takes %.2f times the CPU time of (c), more than 10\n", ratioCpu);
        met = false;
    }
    if (perCallA > 0.5) {
        std::fprintf(stderr, "MISSED: (a) takes %.3f ms CPU per call, more than 0.5 ms\n", perCallA);
        met = false;
    }
    return met ? 0 : 1;
}
