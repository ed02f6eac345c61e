#include "exact.h"

#include <QList>

#include <bit>

namespace {

// Every k-subset of 0..v-1 as a bit mask, lexicographic in the positions.
QList<quint32> subsets(int v, int k)
{
    QList<quint32> out;
    QList<int> c(k);
    for (int i = 0; i < k; ++i)
        c[i] = i;
    while (true) {
        quint32 mask = 0;
        for (int x : c)
            mask |= 1u << x;
        out.append(mask);
        int i = k - 1;
        while (i >= 0 && c[i] == v - k + i)
            --i;
        if (i < 0)
            break;
        ++c[i];
        for (int j = i + 1; j < k; ++j)
            c[j] = c[j - 1] + 1;
    }
    return out;
}

class Clauses
{
public:
    void add(std::initializer_list<int> literals)
    {
        for (int l : literals)
            append(l);
        end();
    }
    void append(int literal)
    {
        m_text += QByteArray::number(literal);
        m_text += ' ';
    }
    void end()
    {
        m_text += "0\n";
        ++m_count;
    }
    QByteArray m_text;
    qsizetype m_count = 0;
};

} // namespace

CoveringCnf coveringCnf(int v, int m, int t, int maxRows)
{
    CoveringCnf cnf;
    const QList<quint32> rows = subsets(v, kDrawnReds);
    for (quint32 mask : rows) {
        WheelRow row {};
        int k = 0;
        for (int p = 0; p < v; ++p)
            if (mask & (1u << p))
                row[k++] = p + 1;
        cnf.rows.append(row);
    }
    const int n = int(rows.size());
    Clauses c;
    // Every m-subset met in t positions by a chosen row.
    for (quint32 drawn : subsets(v, m)) {
        for (int i = 0; i < n; ++i)
            if (std::popcount(rows[i] & drawn) >= t)
                c.append(i + 1);
        c.end();
    }
    // The first row fixed.
    c.add({ 1 });
    // At most maxRows rows: s(i, j) says that j of the first i rows are chosen (sequential counter).
    const int k = maxRows;
    auto s = [&](int i, int j) { return n + (i - 1) * k + j; }; // i in 1..n-1, j in 1..k
    int variables = n;
    if (k <= 0) {
        for (int i = 1; i <= n; ++i)
            c.add({ -i });
    } else if (k < n) {
        variables = n + (n - 1) * k;
        c.add({ -1, s(1, 1) });
        for (int j = 2; j <= k; ++j)
            c.add({ -s(1, j) });
        for (int i = 2; i < n; ++i) {
            c.add({ -i, s(i, 1) });
            c.add({ -s(i - 1, 1), s(i, 1) });
            for (int j = 2; j <= k; ++j) {
                c.add({ -i, -s(i - 1, j - 1), s(i, j) });
                c.add({ -s(i - 1, j), s(i, j) });
            }
            c.add({ -i, -s(i - 1, k) });
        }
        c.add({ -n, -s(n - 1, k) });
    }
    cnf.variables = variables;
    cnf.clauses = c.m_count;
    cnf.text = QByteArray("c rows of 6 from ") + QByteArray::number(v) + ", every " + QByteArray::number(m)
        + "-subset met in " + QByteArray::number(t) + ", at most " + QByteArray::number(maxRows) + " rows\n" + "p cnf "
        + QByteArray::number(variables) + ' ' + QByteArray::number(c.m_count) + '\n' + c.m_text;
    return cnf;
}

QList<WheelRow> rowsFromModel(const CoveringCnf &cnf, const QByteArray &solverOutput)
{
    QList<WheelRow> chosen;
    for (const QByteArray &line : solverOutput.split('\n')) {
        if (!line.startsWith("v "))
            continue;
        for (const QByteArray &word : line.mid(2).split(' ')) {
            bool ok = false;
            const int literal = word.toInt(&ok);
            if (ok && literal > 0 && literal <= cnf.rows.size())
                chosen.append(cnf.rows[literal - 1]);
        }
    }
    return chosen;
}
