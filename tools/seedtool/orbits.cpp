#include "orbits.h"

#include <QHash>

#include <algorithm>
#include <bit>

namespace {

QList<quint32> subsetsOf(int v, int k)
{
    QList<quint32> out;
    for (quint32 mask = 0; mask < (1u << v); ++mask)
        if (std::popcount(mask) == k)
            out.append(mask);
    return out;
}

quint32 image(quint32 mask, const Permutation &p)
{
    quint32 out = 0;
    for (int x = 0; x < p.size(); ++x)
        if (mask & (1u << x))
            out |= 1u << (p[x] - 1);
    return out;
}

// The orbit number of every subset (index into subsets), and the number of orbits.
QList<int> orbitsOf(const QList<quint32> &subsets, const QList<Permutation> &group, int *count)
{
    QHash<quint32, int> index;
    for (int i = 0; i < subsets.size(); ++i)
        index.insert(subsets[i], i);
    QList<int> orbit(subsets.size(), -1);
    int n = 0;
    for (int i = 0; i < subsets.size(); ++i) {
        if (orbit[i] >= 0)
            continue;
        QList<int> todo { i };
        orbit[i] = n;
        while (!todo.isEmpty()) {
            const quint32 s = subsets[todo.takeLast()];
            for (const Permutation &g : group) {
                const int j = index.value(image(s, g));
                if (orbit[j] < 0) {
                    orbit[j] = n;
                    todo.append(j);
                }
            }
        }
        ++n;
    }
    *count = n;
    return orbit;
}

} // namespace

OrbitProgram orbitProgram(int v, int m, int t, const QList<Permutation> &group)
{
    OrbitProgram program;
    const QList<quint32> rows = subsetsOf(v, kDrawnReds);
    int rowOrbitCount = 0;
    const QList<int> rowOrbit = orbitsOf(rows, group, &rowOrbitCount);
    program.rowOrbits.resize(rowOrbitCount);
    for (int i = 0; i < rows.size(); ++i) {
        WheelRow row {};
        int k = 0;
        for (int p = 0; p < v; ++p)
            if (rows[i] & (1u << p))
                row[k++] = p + 1;
        program.rowOrbits[rowOrbit[i]].append(row);
    }
    const QList<quint32> drawn = subsetsOf(v, m);
    int drawnOrbitCount = 0;
    const QList<int> drawnOrbit = orbitsOf(drawn, group, &drawnOrbitCount);
    QList<quint32> first(drawnOrbitCount, 0);
    QList<bool> seen(drawnOrbitCount, false);
    for (int i = 0; i < drawn.size(); ++i)
        if (!seen[drawnOrbit[i]]) {
            seen[drawnOrbit[i]] = true;
            first[drawnOrbit[i]] = drawn[i];
        }

    QByteArray lp = "\\ rows of 6 from " + QByteArray::number(v) + " invariant under a group, every "
        + QByteArray::number(m) + "-subset met in " + QByteArray::number(t) + "\nMinimize\n obj:";
    for (int o = 0; o < rowOrbitCount; ++o)
        lp += ' ' + QByteArray(o > 0 ? "+ " : "") + QByteArray::number(program.rowOrbits[o].size()) + " x"
            + QByteArray::number(o + 1) + (o % 8 == 7 ? "\n" : "");
    lp += "\nSubject To\n";
    for (int c = 0; c < drawnOrbitCount; ++c) {
        QList<bool> meets(rowOrbitCount, false);
        for (int i = 0; i < rows.size(); ++i)
            if (std::popcount(rows[i] & first[c]) >= t)
                meets[rowOrbit[i]] = true;
        lp += " c" + QByteArray::number(c + 1) + ':';
        int terms = 0;
        for (int o = 0; o < rowOrbitCount; ++o)
            if (meets[o]) {
                lp += QByteArray(terms > 0 ? " + x" : " x") + QByteArray::number(o + 1);
                if (++terms % 12 == 0)
                    lp += '\n';
            }
        lp += " >= 1\n";
    }
    program.constraints = drawnOrbitCount;
    lp += "Binaries\n";
    for (int o = 0; o < rowOrbitCount; ++o)
        lp += " x" + QByteArray::number(o + 1) + (o % 12 == 11 ? "\n" : "");
    lp += "\nEnd\n";
    program.lp = lp;
    return program;
}

QList<WheelRow> rowsFromSolution(const OrbitProgram &program, const QByteArray &solution)
{
    QList<WheelRow> rows;
    const QList<QByteArray> lines = solution.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> words = lines[i].simplified().split(' ');
        if (words.size() < 3 || !words[1].startsWith('x'))
            continue;
        bool ok = false;
        const int orbit = words[1].mid(1).toInt(&ok) - 1;
        if (ok && orbit >= 0 && orbit < program.rowOrbits.size() && words[2].toDouble() > 0.5)
            rows += program.rowOrbits[orbit];
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}
