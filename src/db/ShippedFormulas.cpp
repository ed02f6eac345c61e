#include "ShippedFormulas.h"

#include "ADOHelper.h"
#include "FormulaLibrary.h"
#include "SqlText.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <mutex>
#include <optional>

// Q_INIT_RESOURCE must not be used inside a namespace.
static void registerSeedResource()
{
    Q_INIT_RESOURCE(seed);
}

namespace {

// A formula's identity for "already held": 选/中/保 and its rows, sorted.
QString identityOf(int v, int m, int t, QList<WheelRow> rows)
{
    for (WheelRow &row : rows)
        std::sort(row.begin(), row.end());
    std::sort(rows.begin(), rows.end());
    QString key = QStringLiteral("%1/%2/%3:").arg(v).arg(m).arg(t);
    for (const WheelRow &row : rows) {
        for (int p : row)
            key += QString::number(p) + u',';
        key += u';';
    }
    return key;
}

// The identities of every formula the library holds; nothing when a read
// failed (the database layer has reported it).
std::optional<QSet<QString>> heldIdentities(const QString &kind)
{
    struct Header
    {
        int v = 0, m = 0, t = 0;
        QList<WheelRow> rows;
    };
    QHash<int, Header> headers;
    {
        SqlText sql;
        sql.Add(QStringLiteral(" select id, xuan, zhong, bao from tb_MathTitle "));
        Query query;
        GetQuery(query, sql.Text(), kind);
        if (!query.isActive())
            return std::nullopt;
        for (query.first(); !query.eof(); query.next()) {
            Header &h = headers[query.fieldAsInteger(QStringLiteral("id"))];
            h.v = query.fieldAsInteger(QStringLiteral("xuan"));
            h.m = query.fieldAsInteger(QStringLiteral("zhong"));
            h.t = query.fieldAsInteger(QStringLiteral("bao"));
        }
    }
    {
        SqlText sql;
        sql.Add(QStringLiteral(" select TitleID, red1, red2, red3, red4, red5, red6 from tb_MathContent "));
        sql.Add(QStringLiteral(" order by TitleID, zhu "));
        Query query;
        GetQuery(query, sql.Text(), kind);
        if (!query.isActive())
            return std::nullopt;
        static const QString reds[6] = { QStringLiteral("red1"), QStringLiteral("red2"), QStringLiteral("red3"),
            QStringLiteral("red4"), QStringLiteral("red5"), QStringLiteral("red6") };
        for (query.first(); !query.eof(); query.next()) {
            auto it = headers.find(query.fieldAsInteger(QStringLiteral("TitleID")));
            if (it == headers.end())
                continue;
            WheelRow row {};
            for (int c = 0; c < 6; ++c)
                row[std::size_t(c)] = query.fieldAsInteger(reds[c]);
            it->rows.append(row);
        }
    }
    QSet<QString> held;
    for (const Header &h : std::as_const(headers))
        held.insert(identityOf(h.v, h.m, h.t, h.rows));
    return held;
}

} // namespace

QList<SeedFormula> shippedFormulas()
{
    static std::once_flag once;
    std::call_once(once, registerSeedResource);
    return readSeedFile(QStringLiteral(":/seed/formulas.txt"));
}

RestoreOutcome restoreShippedFormulas(const QString &kind)
{
    RestoreOutcome outcome;
    const QList<SeedFormula> shipped = shippedFormulas();
    TransactionGroup group(kind);
    if (!group.isOpen())
        return outcome;
    // Read inside the group, so that what is compared is what the additions join.
    const std::optional<QSet<QString>> held = heldIdentities(kind);
    if (!held)
        return outcome;
    QList<const SeedFormula *> missing;
    for (const SeedFormula &f : shipped) {
        if (held->contains(identityOf(f.v, f.m, f.t, f.rows)))
            ++outcome.present;
        else
            missing.append(&f);
    }
    // The list shows the newest first: the last one goes in first.
    for (auto it = missing.crbegin(); it != missing.crend(); ++it) {
        const SeedFormula &f = **it;
        if (FormulaLibrary::insertFormula(formulaOfRows(f.title, f.v, f.m, f.t, f.rows), kind) <= 0)
            return outcome; // the group rolls everything back
    }
    if (group.failed() || !group.commit())
        return outcome;
    outcome.ok = true;
    outcome.added = int(missing.size());
    return outcome;
}
