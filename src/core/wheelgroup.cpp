#include "wheelgroup.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <numeric>
#include <vector>

namespace {

bool isPrime(int n)
{
    if (n < 2)
        return false;
    for (int d = 2; d <= n / d; ++d)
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

// The field of q = p^k elements (k > 1): an element is a number whose base-p digits are the
// coefficients of a polynomial in X, taken modulo a primitive polynomial, so that X generates the
// multiplicative group.
class PrimePowerField
{
public:
    // A field exists when q is a power p^k of a prime with k > 1; ok() says whether q was one.
    explicit PrimePowerField(int q)
    {
        for (int p = 2; p <= q; ++p) {
            if (q % p != 0)
                continue;
            int k = 0;
            for (int r = q; r > 1 && r % p == 0; r /= p)
                ++k;
            if (isPrime(p) && k > 1 && power(p, k, q + 1) == q) {
                m_p = p;
                m_k = k;
                m_q = q;
            }
            break;
        }
        if (m_q == 0)
            return;
        // The first monic polynomial under which X has order q - 1.
        for (int code = 0; code < m_q; ++code) {
            m_f.assign(std::size_t(m_k), 0);
            for (int i = 0, c = code; i < m_k; ++i, c /= m_p)
                m_f[std::size_t(i)] = c % m_p;
            if (m_f[0] == 0)
                continue;
            int order = 1;
            for (int e = timesX(1); e != 1 && order < m_q; e = timesX(e))
                ++order;
            if (order == m_q - 1)
                return;
        }
        m_q = 0;
    }

    bool ok() const { return m_q > 0; }
    int p() const { return m_p; }
    int k() const { return m_k; }

    int plus(int a, int b) const
    {
        int r = 0;
        for (int i = 0, unit = 1; i < m_k; ++i, unit *= m_p, a /= m_p, b /= m_p)
            r += (a % m_p + b % m_p) % m_p * unit;
        return r;
    }

    // X^n · a.
    int timesXPower(int a, int n) const
    {
        for (int i = 0; i < n; ++i)
            a = timesX(a);
        return a;
    }

private:
    int timesX(int a) const
    {
        std::vector<int> digits(std::size_t(m_k) + 1, 0);
        for (int i = 1; i <= m_k; ++i, a /= m_p)
            digits[std::size_t(i)] = a % m_p;
        // X^k = -(f_0 + f_1 X + ... + f_{k-1} X^{k-1}).
        const int top = digits[std::size_t(m_k)];
        int r = 0;
        for (int i = 0, unit = 1; i < m_k; ++i, unit *= m_p)
            r += ((digits[std::size_t(i)] - top * m_f[std::size_t(i)]) % m_p + m_p) % m_p * unit;
        return r;
    }

    int m_p = 0;
    int m_k = 0;
    int m_q = 0;
    std::vector<int> m_f;
};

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

QList<Permutation> fromCycles(const QString &text, int v, QString *error)
{
    static const QRegularExpression cycle(QStringLiteral("\\(([0-9 ,]+)\\)"));
    QList<Permutation> generators;
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        Permutation perm = identity(v);
        QString rest = part;
        auto it = cycle.globalMatch(part);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            rest.replace(m.captured(0), QString());
            QList<int> points;
            for (const QString &n :
                m.captured(1).split(QRegularExpression(QStringLiteral("[ ,]+")), Qt::SkipEmptyParts)) {
                bool ok = false;
                const int point = n.toInt(&ok); // a number too large for an int is outside too
                if (!ok || point < 1 || point > v) {
                    *error = QStringLiteral("position %1 is outside 1 to %2").arg(n).arg(v);
                    return {};
                }
                points.append(point);
            }
            for (qsizetype i = 0; i < points.size(); ++i)
                perm[points[i] - 1] = points[(i + 1) % points.size()];
        }
        if (!rest.trimmed().isEmpty() || !isPermutation(perm, v)) {
            *error = QStringLiteral("“%1” is not a permutation in cycle notation").arg(part.trimmed());
            return {};
        }
        generators.append(perm);
    }
    if (generators.isEmpty())
        *error = QStringLiteral("no generator in “%1”").arg(text);
    return generators;
}

} // namespace

QList<Permutation> groupFromText(const QString &text, int v, QString *error)
{
    QString ignored;
    if (!error)
        error = &ignored;
    error->clear();
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    const QString kind = parts.value(0);
    QList<int> numbers;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        bool ok = false;
        numbers.append(parts[i].toInt(&ok));
        if (!ok || numbers.last() < 1) {
            *error = QStringLiteral("“%1” in “%2” is not a positive whole number").arg(parts[i], text);
            return {};
        }
        // Every group here acts on at most v positions, and a field or cycle
        // larger than that cannot; refusing it first keeps the checks below
        // small (no search for the factors of a huge number).
        if (numbers.last() > v + 1 && !(i == 2 && kind == QStringLiteral("multiplier"))) {
            *error = QStringLiteral("%1 in “%2” is too large for %3 positions").arg(parts[i], text).arg(v);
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
        const PrimePowerField field(p);
        if ((!isPrime(p) && !field.ok()) || p > v || (p - 1) % d != 0) {
            *error = QStringLiteral("affine:%1:%2 needs a prime or prime power %1 up to %3 and %2 dividing %1 - 1")
                         .arg(p)
                         .arg(d)
                         .arg(v);
            return {};
        }
        if (field.ok()) {
            // Translations by each unit vector, and multiplication by X^((q - 1) / d).
            QList<Permutation> generators;
            for (int i = 0, unit = 1; i < field.k(); ++i, unit *= field.p())
                generators.append(onResidues(v, p, [&field, unit](int x) { return x < 0 ? -2 : field.plus(x, unit); }));
            if (d > 1)
                generators.append(
                    onResidues(v, p, [&field, p, d](int x) { return x < 0 ? -2 : field.timesXPower(x, (p - 1) / d); }));
            return generators;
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
            *error
                = QStringLiteral("multiplier:%1:%2 needs %1 up to %3 and %2 prime to %1").arg(n).arg(numbers[1]).arg(v);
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
            onResidues(v, q, [q](int x) { return x < 0 ? 0
                                              : x == 0 ? -1
                                                       : (q - inverse(x, q)) % q; }),
        };
    }
    if (text.contains(QLatin1Char('(')))
        return fromCycles(text, v, error);
    *error = QStringLiteral("“%1” names no group (cyclic:g, affine:p:d, multiplier:n:a, psl2:q, pgl2:q or cycles)")
                 .arg(text);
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
