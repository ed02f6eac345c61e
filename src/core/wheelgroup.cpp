#include "wheelgroup.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <numeric>

namespace {

bool isPrime(int n)
{
    if (n < 2)
        return false;
    for (int d = 2; d * d <= n; ++d)
        if (n % d == 0)
            return false;
    return true;
}

int power(int base, int exponent, int p)
{
    int r = 1;
    for (int i = 0; i < exponent; ++i)
        r = r * base % p;
    return r;
}

// The multiplicative order of a mod p.
int orderOf(int a, int p)
{
    int k = 1;
    for (int x = a % p; x != 1; x = x * a % p)
        ++k;
    return k;
}

int primitiveRoot(int p)
{
    for (int a = 2; a < p; ++a)
        if (orderOf(a, p) == p - 1)
            return a;
    return 1;
}

int inverse(int a, int p)
{
    return power(a, p - 2, p);
}

Permutation identity(int v)
{
    Permutation perm(v);
    std::iota(perm.begin(), perm.end(), 1);
    return perm;
}

// x -> f(x) on the residues mod p at positions 1..p, and infinity at p + 1 when f takes and
// gives -1 for it.
template <class F> Permutation onResidues(int v, int p, F f)
{
    Permutation perm = identity(v);
    for (int x = 0; x < p; ++x)
        perm[x] = f(x) < 0 ? p + 1 : f(x) + 1;
    if (f(-1) != -2)
        perm[p] = f(-1) < 0 ? p + 1 : f(-1) + 1;
    return perm;
}

bool isPermutation(const Permutation &perm, int v)
{
    if (perm.size() != v)
        return false;
    QList<bool> seen(v, false);
    for (int image : perm) {
        if (image < 1 || image > v || seen[image - 1])
            return false;
        seen[image - 1] = true;
    }
    return true;
}

QList<Permutation> fromCycles(const QString &spec, int v, QString *error)
{
    static const QRegularExpression cycle(QStringLiteral("\\(([0-9 ,]+)\\)"));
    QList<Permutation> generators;
    for (const QString &part : spec.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        Permutation perm = identity(v);
        QString rest = part;
        auto it = cycle.globalMatch(part);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            rest.replace(m.captured(0), QString());
            QList<int> points;
            for (const QString &n : m.captured(1).split(QRegularExpression(QStringLiteral("[ ,]+")), Qt::SkipEmptyParts))
                points.append(n.toInt());
            for (qsizetype i = 0; i < points.size(); ++i) {
                const int from = points[i];
                if (from < 1 || from > v) {
                    *error = QStringLiteral("position %1 is outside 1 to %2").arg(from).arg(v);
                    return {};
                }
                perm[from - 1] = points[(i + 1) % points.size()];
            }
        }
        if (!rest.trimmed().isEmpty() || !isPermutation(perm, v)) {
            *error = QStringLiteral("“%1” is not a permutation in cycle notation").arg(part.trimmed());
            return {};
        }
        generators.append(perm);
    }
    if (generators.isEmpty())
        *error = QStringLiteral("no generator in “%1”").arg(spec);
    return generators;
}

} // namespace

QList<Permutation> groupFromSpec(const QString &spec, int v, QString *error)
{
    QString ignored;
    if (!error)
        error = &ignored;
    error->clear();
    const QStringList parts = spec.trimmed().split(QLatin1Char(':'));
    const QString kind = parts.value(0);
    QList<int> numbers;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        bool ok = false;
        numbers.append(parts[i].toInt(&ok));
        if (!ok || numbers.last() < 1) {
            *error = QStringLiteral("“%1” in “%2” is not a positive whole number").arg(parts[i], spec);
            return {};
        }
    }
    if (kind == QStringLiteral("cyclic") && numbers.size() == 1) {
        const int g = numbers[0];
        if (g > v) {
            *error = QStringLiteral("a cycle of %1 does not fit %2 positions").arg(g).arg(v);
            return {};
        }
        Permutation perm = identity(v);
        for (int p = 0; p < v / g * g; ++p)
            perm[p] = p / g * g + (p % g + 1) % g + 1;
        return { perm };
    }
    if (kind == QStringLiteral("affine") && numbers.size() == 2) {
        const int p = numbers[0];
        const int d = numbers[1];
        if (!isPrime(p) || p > v || (p - 1) % d != 0) {
            *error = QStringLiteral("affine:%1:%2 needs a prime %1 up to %3 and %2 dividing %1 - 1").arg(p).arg(d).arg(v);
            return {};
        }
        const int a = power(primitiveRoot(p), (p - 1) / d, p);
        QList<Permutation> generators { onResidues(v, p, [p](int x) { return x < 0 ? -2 : (x + 1) % p; }) };
        if (d > 1)
            generators.append(onResidues(v, p, [p, a](int x) { return x < 0 ? -2 : x * a % p; }));
        return generators;
    }
    if (kind == QStringLiteral("multiplier") && numbers.size() == 2) {
        const int n = numbers[0];
        const int a = numbers[1] % std::max(n, 1);
        if (n < 2 || n > v || std::gcd(a, n) != 1) {
            *error = QStringLiteral("multiplier:%1:%2 needs %1 up to %3 and %2 prime to %1").arg(n).arg(numbers[1]).arg(v);
            return {};
        }
        return {
            onResidues(v, n, [n](int x) { return x < 0 ? -2 : (x + 1) % n; }),
            onResidues(v, n, [n, a](int x) { return x < 0 ? -2 : x * a % n; }),
        };
    }
    if ((kind == QStringLiteral("psl2") || kind == QStringLiteral("pgl2")) && numbers.size() == 1) {
        const int q = numbers[0];
        if (!isPrime(q) || q + 1 > v || q < 3) {
            *error = QStringLiteral("%1:%2 needs an odd prime %2 with %2 + 1 up to %3").arg(kind).arg(q).arg(v);
            return {};
        }
        const int root = primitiveRoot(q);
        const int s = kind == QStringLiteral("psl2") ? root * root % q : root;
        // -1 stands for infinity.
        return {
            onResidues(v, q, [q](int x) { return x < 0 ? -1 : (x + 1) % q; }),
            onResidues(v, q, [q, s](int x) { return x < 0 ? -1 : x * s % q; }),
            onResidues(v, q, [q](int x) { return x < 0 ? 0 : x == 0 ? -1 : (q - inverse(x, q)) % q; }),
        };
    }
    if (spec.contains(QLatin1Char('(')))
        return fromCycles(spec, v, error);
    *error = QStringLiteral("“%1” names no group (cyclic:g, affine:p:d, multiplier:n:a, psl2:q, pgl2:q or cycles)").arg(spec);
    return {};
}

qint64 groupOrder(const QList<Permutation> &generators, qint64 limit)
{
    if (generators.isEmpty())
        return 1;
    QSet<Permutation> seen { identity(int(generators.first().size())) };
    QList<Permutation> frontier(seen.begin(), seen.end());
    while (!frontier.isEmpty() && seen.size() < limit) {
        const Permutation g = frontier.takeLast();
        for (const Permutation &h : generators) {
            Permutation gh(g.size());
            for (qsizetype i = 0; i < g.size(); ++i)
                gh[i] = h[g[i] - 1];
            if (!seen.contains(gh)) {
                seen.insert(gh);
                frontier.append(gh);
            }
        }
    }
    return seen.size();
}
