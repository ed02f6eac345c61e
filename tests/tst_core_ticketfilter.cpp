// 缩水: each measure at its boundaries, the pass counts against a plainly
// written count over every draw, the guarantee left over the passing draws,
// and 条件旋转.

#include "core/ticketfilter.h"
#include "support/FilterExample.h"

#include <QTest>

#include <algorithm>
#include <set>

// Registering these types lets QTest::addColumn and QFETCH carry them as data-driven columns; the
// tables below depend on it.
Q_DECLARE_METATYPE(FilterKind)
Q_DECLARE_METATYPE(IntRange)
Q_DECLARE_METATYPE(TicketFilters)

namespace {

// Sets every older range kind, a last draw and killed reds in one TicketFilters, so all of them
// are exercised together while many draws still pass.
TicketFilters everyKindFilters()
{
    TicketFilters filters;
    filters.setRange(FilterKind::Sum, { 80, 130 });
    filters.setRange(FilterKind::Odd, { 1, 4 });
    filters.setRange(FilterKind::Big, { 2, 5 });
    filters.setRange(FilterKind::Zone1, { 1, 3 });
    filters.setRange(FilterKind::Zone2, { 1, 3 });
    filters.setRange(FilterKind::Zone3, { 0, 3 });
    filters.setRange(FilterKind::Consecutive, { 0, 1 });
    filters.setRange(FilterKind::Ac, { 6, 10 });
    filters.setRange(FilterKind::Tail, { 1, 2 });
    filters.setRange(FilterKind::Repeat, { 0, 1 });
    // 重号 counts the reds shared with this draw, and problem() reports a Repeat range without a
    // last draw, so lastDraw must be filled here.
    filters.lastDraw = redMask({ 3, 9, 14, 20, 27, 31 });
    // Killing 04, 18 and 29 makes Kill a set kind too; plainPasses tests it bit by bit.
    filters.killed = redMask({ 4, 18, 29 });
    return filters;
}

// The kinds players added later, every one set.
TicketFilters newerKindFilters()
{
    // None of these kinds is Repeat, so problem() stays empty without a lastDraw.
    TicketFilters filters;
    filters.setRange(FilterKind::Span, { 18, 30 });
    filters.setRange(FilterKind::Prime, { 1, 3 });
    filters.setRange(FilterKind::Road0, { 1, 3 });
    filters.setRange(FilterKind::Road1, { 0, 3 });
    filters.setRange(FilterKind::Road2, { 2, 4 });
    filters.setRange(FilterKind::Smallest, { 1, 9 });
    filters.setRange(FilterKind::Largest, { 25, 33 });
    filters.setRange(FilterKind::ConsecutiveGroups, { 1, 2 });
    filters.setRange(FilterKind::LongestRun, { 2, 3 });
    filters.setRange(FilterKind::TailDigits, { 5, 6 });
    return filters;
}

// Trial division up to the square root, with 1 counted as prime as the 质数 rows expect; 9 fails at
// d = 3, while 31 survives every d from 2 to 5.
bool isPrimeAsPlayersCount(int x)
{
    if (x == 1)
        return true;
    for (int d = 2; d * d <= x; ++d) {
        if (x % d == 0)
            return false;
    }
    return true;
}

// The runs of consecutive reds, a lone red being a run of one.
QList<int> runLengths(const std::array<int, 6> &d)
{
    // Expects d sorted ascending; the first red opens a run of one. For example 07 08 09 20 21 30
    // gives runs 3, 2, 1, so 连号组数 is 2 and 最长连号 is 3.
    QList<int> runs { 1 };
    for (int i = 1; i < 6; ++i) {
        if (d[i] == d[i - 1] + 1)
            ++runs.last();
        else
            runs.append(1);
    }
    return runs;
}

// The measures as a player would work them out, one red at a time.
int plainMeasure(FilterKind kind, const std::array<int, 6> &d, const std::set<int> &last)
{
    // Reference measures written apart from TicketFilters::measure so the tests can compare the
    // two; d must be sorted for the run-based kinds, and last holds the previous draw's reds for
    // Repeat.
    int value = 0;
    switch (kind) {
    case FilterKind::Sum:
        for (int x : d)
            value += x;
        return value;
    case FilterKind::Span:
        // Max minus min; six distinct reds from 1 to 33 keep this between 5 and 32.
        return *std::max_element(d.begin(), d.end()) - *std::min_element(d.begin(), d.end());
    case FilterKind::Prime:
        return int(std::count_if(d.begin(), d.end(), isPrimeAsPlayersCount));
    case FilterKind::Road0:
    case FilterKind::Road1:
    case FilterKind::Road2: {
        // Relies on Road0, Road1 and Road2 being consecutive enumerators, so the offset is the
        // remainder mod 3 that the kind counts.
        const int remainder = int(kind) - int(FilterKind::Road0);
        return int(std::count_if(d.begin(), d.end(), [&](int x) { return x % 3 == remainder; }));
    }
    case FilterKind::Smallest:
        return *std::min_element(d.begin(), d.end());
    case FilterKind::Largest:
        return *std::max_element(d.begin(), d.end());
    case FilterKind::ConsecutiveGroups: {
        const QList<int> runs = runLengths(d);
        // Only runs of two or more count as groups; 01 02 04 05 32 33 has runs 2, 2, 2 and gives
        // 3.
        return int(std::count_if(runs.begin(), runs.end(), [](int length) { return length >= 2; }));
    }
    case FilterKind::LongestRun: {
        const QList<int> runs = runLengths(d);
        return *std::max_element(runs.begin(), runs.end());
    }
    case FilterKind::TailDigits: {
        std::set<int> tails;
        // Counts distinct last digits; 10 20 30 share tail 0, so 10 20 30 01 12 33 has tails 0, 1,
        // 2, 3 and gives 4.
        for (int x : d)
            tails.insert(x % 10);
        return int(tails.size());
    }
    case FilterKind::Odd:
        return int(std::count_if(d.begin(), d.end(), [](int x) { return x % 2 == 1; }));
    case FilterKind::Big:
        return int(std::count_if(d.begin(), d.end(), [](int x) { return x >= 17; }));
    case FilterKind::Zone1:
        return int(std::count_if(d.begin(), d.end(), [](int x) { return x <= 11; }));
    case FilterKind::Zone2:
        return int(std::count_if(d.begin(), d.end(), [](int x) { return x >= 12 && x <= 22; }));
    case FilterKind::Zone3:
        return int(std::count_if(d.begin(), d.end(), [](int x) { return x >= 23; }));
    case FilterKind::Consecutive:
        // Counts every pair whose second red is one above the first, which is the number of
        // adjacent pairs; a run of six holds five of them.
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j)
                value += d[j] == d[i] + 1;
        return value;
    case FilterKind::Ac: {
        std::set<int> differences;
        for (int i = 0; i < 6; ++i)
            for (int j = i + 1; j < 6; ++j)
                differences.insert(std::abs(d[j] - d[i]));
        // Distinct pairwise differences minus 5, one fewer than the six reds. 01..06 has
        // differences 1..5 and gives 0, while 01 02 04 08 16 32 has 15 distinct differences and
        // gives 10.
        return int(differences.size()) - 5;
    }
    case FilterKind::Tail:
        // Takes the largest group of reds sharing a last digit, measured from each red's own
        // group; when all tails differ, every group is 1.
        for (int i = 0; i < 6; ++i)
            value = std::max(value, int(std::count_if(d.begin(), d.end(), [&](int x) { return x % 10 == d[i] % 10; })));
        return value;
    case FilterKind::Repeat:
        return int(std::count_if(d.begin(), d.end(), [&](int x) { return last.count(x) > 0; }));
    // Kill has no measure; plainPasses tests the killed reds itself and never asks for one.
    case FilterKind::Kill:
        break;
    }
    return 0;
}

// A draw passes Kill when none of its reds has its bit set in killed. Every other kind passes when
// its measure lies inside the range, both ends included. That range is dereferenced, so callers
// pass only kinds that are set.
bool plainPasses(FilterKind kind, const TicketFilters &filters, const std::array<int, 6> &d, const std::set<int> &last)
{
    if (kind == FilterKind::Kill)
        return std::none_of(d.begin(), d.end(), [&](int x) { return (filters.killed >> x) & 1; });
    return filters.ranges[int(kind)]->contains(plainMeasure(kind, d, last));
}

// Calls visit on every draw of six reds, lexicographically.
template <typename Visit> void everyDraw(Visit &&visit)
{
    // Each upper bound leaves room for the reds after it, 28 for the first up to 33 for the last.
    // So every ascending six of 33 is visited once, 1,107,568 in all. The array is reused, so
    // visit must copy anything it keeps.
    std::array<int, 6> d {};
    for (d[0] = 1; d[0] <= 28; ++d[0])
        for (d[1] = d[0] + 1; d[1] <= 29; ++d[1])
            for (d[2] = d[1] + 1; d[2] <= 30; ++d[2])
                for (d[3] = d[2] + 1; d[3] <= 31; ++d[3])
                    for (d[4] = d[3] + 1; d[4] <= 32; ++d[4])
                        for (d[5] = d[4] + 1; d[5] <= 33; ++d[5])
                            visit(d);
}

// Row entries are 1-based positions into favourites, so position p picks favourites[p - 1].
QList<int> ticketReds(const QList<int> &favourites, const WheelRow &row)
{
    QList<int> reds;
    for (int p : row)
        reds.append(favourites[p - 1]);
    return reds;
}

} // namespace

// Each _data slot fills the table that its same-named test reads through QFETCH; the other slots
// build their own inputs.
class TestTicketFilter final : public QObject
{
    Q_OBJECT

private slots:
    void measures_data();
    void measures();
    void rangeBoundaries_data();
    void rangeBoundaries();
    void toleranceForgivesRangesButNeverAKill_data();
    void toleranceForgivesRangesButNeverAKill();
    void problems_data();
    void problems();
    void countsEqualAPlainCount_data();
    void countsEqualAPlainCount();
    void groupedNumbers();
    void withoutFiltersTheGuaranteeIsTheOrdinaryOne();
    void filteredGuaranteeEqualsAPlainCheck_data();
    void filteredGuaranteeEqualsAPlainCheck();
    void shippedTwelveLosesItsPromise();
    void rotationKeepsThePromiseOverPassingDraws_data();
    void rotationKeepsThePromiseOverPassingDraws();
    void rotationNeverExceedsTheFormula();
    void rotationRefusesWhatIsTooLarge();
    void rotationReportsProgressAndStops();
};

void TestTicketFilter::measures_data()
{
    // Each row gives a kind, six reds in any order and the value both implementations must return.
    QTest::addColumn<FilterKind>("kind");
    QTest::addColumn<QList<int>>("reds");
    QTest::addColumn<int>("expected");

    QTest::newRow("和值 smallest") << FilterKind::Sum << QList<int> { 1, 2, 3, 4, 5, 6 } << 21;
    QTest::newRow("和值 largest") << FilterKind::Sum << QList<int> { 28, 29, 30, 31, 32, 33 } << 183;
    QTest::newRow("奇数 none") << FilterKind::Odd << QList<int> { 2, 4, 6, 8, 10, 12 } << 0;
    QTest::newRow("奇数 all, 33 is odd") << FilterKind::Odd << QList<int> { 1, 3, 5, 7, 9, 33 } << 6;
    QTest::newRow("大号 16 is small") << FilterKind::Big << QList<int> { 11, 12, 13, 14, 15, 16 } << 0;
    QTest::newRow("大号 17 is big") << FilterKind::Big << QList<int> { 12, 13, 14, 15, 16, 17 } << 1;
    QTest::newRow("大号 all") << FilterKind::Big << QList<int> { 17, 20, 25, 30, 32, 33 } << 6;
    QTest::newRow("一区 ends at 11") << FilterKind::Zone1 << QList<int> { 1, 11, 12, 22, 23, 33 } << 2;
    QTest::newRow("二区 12..22") << FilterKind::Zone2 << QList<int> { 1, 11, 12, 22, 23, 33 } << 2;
    QTest::newRow("三区 starts at 23") << FilterKind::Zone3 << QList<int> { 1, 11, 12, 22, 23, 33 } << 2;
    QTest::newRow("二区 all") << FilterKind::Zone2 << QList<int> { 12, 13, 14, 20, 21, 22 } << 6;
    QTest::newRow("连号 a run of six is five pairs") << FilterKind::Consecutive << QList<int> { 1, 2, 3, 4, 5, 6 } << 5;
    QTest::newRow("连号 none") << FilterKind::Consecutive << QList<int> { 1, 3, 5, 7, 9, 11 } << 0;
    QTest::newRow("连号 three pairs") << FilterKind::Consecutive << QList<int> { 1, 2, 4, 5, 32, 33 } << 3;
    QTest::newRow("连号 across a zone border") << FilterKind::Consecutive << QList<int> { 11, 12, 22, 23, 30, 32 } << 2;
    QTest::newRow("AC 0 for a run") << FilterKind::Ac << QList<int> { 1, 2, 3, 4, 5, 6 } << 0;
    QTest::newRow("AC 1") << FilterKind::Ac << QList<int> { 1, 2, 3, 4, 5, 7 } << 1;
    QTest::newRow("AC 6") << FilterKind::Ac << QList<int> { 1, 2, 3, 5, 8, 13 } << 6;
    QTest::newRow("AC 8") << FilterKind::Ac << QList<int> { 1, 3, 6, 10, 15, 21 } << 8;
    QTest::newRow("AC 10, all differences distinct") << FilterKind::Ac << QList<int> { 1, 2, 4, 8, 16, 32 } << 10;
    QTest::newRow("同尾 all tails differ") << FilterKind::Tail << QList<int> { 1, 2, 3, 4, 5, 6 } << 1;
    QTest::newRow("同尾 four ones") << FilterKind::Tail << QList<int> { 1, 2, 11, 21, 31, 33 } << 4;
    QTest::newRow("同尾 tail 0") << FilterKind::Tail << QList<int> { 10, 20, 30, 1, 12, 33 } << 3;
    QTest::newRow("重号 none") << FilterKind::Repeat << QList<int> { 7, 8, 9, 10, 11, 12 } << 0;
    QTest::newRow("重号 three") << FilterKind::Repeat << QList<int> { 1, 2, 3, 7, 8, 9 } << 3;
    QTest::newRow("重号 all") << FilterKind::Repeat << QList<int> { 1, 2, 3, 4, 5, 6 } << 6;
    QTest::newRow("跨度 smallest") << FilterKind::Span << QList<int> { 12, 13, 14, 15, 16, 17 } << 5;
    QTest::newRow("跨度 largest") << FilterKind::Span << QList<int> { 1, 10, 12, 20, 30, 33 } << 32;
    QTest::newRow("质数 1 counts") << FilterKind::Prime << QList<int> { 1, 4, 6, 8, 9, 10 } << 1;
    QTest::newRow("质数 all six") << FilterKind::Prime << QList<int> { 2, 3, 5, 7, 29, 31 } << 6;
    QTest::newRow("质数 none, 9 15 21 25 27 33 are not")
        << FilterKind::Prime << QList<int> { 9, 15, 21, 25, 27, 33 } << 0;
    QTest::newRow("0路 3 6 33") << FilterKind::Road0 << QList<int> { 3, 6, 7, 8, 32, 33 } << 3;
    QTest::newRow("1路 1 7 31") << FilterKind::Road1 << QList<int> { 1, 2, 3, 7, 31, 33 } << 3;
    QTest::newRow("2路 2 8 32") << FilterKind::Road2 << QList<int> { 2, 3, 4, 8, 31, 32 } << 3;
    QTest::newRow("2路 none") << FilterKind::Road2 << QList<int> { 1, 3, 4, 6, 7, 9 } << 0;
    QTest::newRow("首号 28") << FilterKind::Smallest << QList<int> { 28, 29, 30, 31, 32, 33 } << 28;
    // Given out of order: redMask receives them as listed, and measures() sorts a copy before
    // plainMeasure.
    QTest::newRow("首号 given last") << FilterKind::Smallest << QList<int> { 30, 20, 10, 33, 5, 7 } << 5;
    QTest::newRow("尾号 6") << FilterKind::Largest << QList<int> { 1, 2, 3, 4, 5, 6 } << 6;
    QTest::newRow("尾号 33") << FilterKind::Largest << QList<int> { 1, 2, 3, 4, 5, 33 } << 33;
    QTest::newRow("连号组数 none") << FilterKind::ConsecutiveGroups << QList<int> { 1, 3, 5, 7, 9, 11 } << 0;
    QTest::newRow("连号组数 a run of six is one")
        << FilterKind::ConsecutiveGroups << QList<int> { 1, 2, 3, 4, 5, 6 } << 1;
    QTest::newRow("连号组数 three pairs") << FilterKind::ConsecutiveGroups << QList<int> { 1, 2, 4, 5, 32, 33 } << 3;
    QTest::newRow("连号组数 a run of three and a pair")
        << FilterKind::ConsecutiveGroups << QList<int> { 7, 8, 9, 20, 21, 30 } << 2;
    QTest::newRow("最长连号 none is 1") << FilterKind::LongestRun << QList<int> { 1, 3, 5, 7, 9, 11 } << 1;
    QTest::newRow("最长连号 three") << FilterKind::LongestRun << QList<int> { 7, 8, 9, 20, 21, 30 } << 3;
    QTest::newRow("最长连号 six") << FilterKind::LongestRun << QList<int> { 28, 29, 30, 31, 32, 33 } << 6;
    QTest::newRow("最长连号 the later run") << FilterKind::LongestRun << QList<int> { 1, 2, 10, 11, 12, 13 } << 4;
    QTest::newRow("尾数组数 two") << FilterKind::TailDigits << QList<int> { 1, 11, 21, 31, 2, 12 } << 2;
    QTest::newRow("尾数组数 six") << FilterKind::TailDigits << QList<int> { 1, 2, 3, 4, 5, 6 } << 6;
    QTest::newRow("尾数组数 tail 0") << FilterKind::TailDigits << QList<int> { 10, 20, 30, 1, 12, 33 } << 4;
}

void TestTicketFilter::measures()
{
    QFETCH(FilterKind, kind);
    QFETCH(QList<int>, reds);
    QFETCH(int, expected);
    TicketFilters filters;
    // The Repeat rows count against 01..06, so the library's lastDraw and the plain last set hold
    // the same six reds.
    filters.lastDraw = redMask({ 1, 2, 3, 4, 5, 6 });
    QCOMPARE(filters.measure(kind, redMask(reds)), expected);
    std::array<int, 6> draw {};
    std::copy(reds.begin(), reds.end(), draw.begin());
    // runLengths assumes ascending reds, and one row lists them out of order.
    std::sort(draw.begin(), draw.end());
    QCOMPARE(plainMeasure(kind, draw, { 1, 2, 3, 4, 5, 6 }), expected);
    // Every expected value must also lie inside filterPossibleRange for its kind, so a boundary
    // row outside it would expose a wrong possible range.
    const IntRange possible = filterPossibleRange(kind);
    QVERIFY(possible.contains(expected));
}

void TestTicketFilter::rangeBoundaries_data()
{
    QTest::addColumn<FilterKind>("kind");
    QTest::addColumn<IntRange>("range");
    QTest::addColumn<QList<int>>("reds");
    QTest::addColumn<bool>("passes");

    // Ranges are inclusive at both ends. 01 02 03 20 30 33 sums to 89 and fails, and swapping 03
    // for 04 gives 90 and passes. At the top, 05 10 15 27 30 33 sums to 120, and 06 in place of 05
    // reaches 121.
    const IntRange sum { 90, 120 };
    QTest::newRow("和值 89 below") << FilterKind::Sum << sum << QList<int> { 1, 2, 3, 20, 30, 33 } << false;
    QTest::newRow("和值 90 at low") << FilterKind::Sum << sum << QList<int> { 1, 2, 4, 20, 30, 33 } << true;
    QTest::newRow("和值 120 at high") << FilterKind::Sum << sum << QList<int> { 5, 10, 15, 27, 30, 33 } << true;
    QTest::newRow("和值 121 above") << FilterKind::Sum << sum << QList<int> { 6, 10, 15, 27, 30, 33 } << false;
    // 01 02 04 08 13 14 has 12 distinct differences, so its AC is 7, exactly the low bound.
    QTest::newRow("AC 7 at low") << FilterKind::Ac << IntRange { 7, 10 } << QList<int> { 1, 2, 4, 8, 13, 14 } << true;
    QTest::newRow("AC 6 below") << FilterKind::Ac << IntRange { 7, 10 } << QList<int> { 1, 2, 3, 5, 8, 13 } << false;
    QTest::newRow("大号 2 at low") << FilterKind::Big << IntRange { 2, 4 } << QList<int> { 1, 2, 3, 4, 17, 33 } << true;
    // 16 counts as small, so only 33 is big: one, below the low bound of 2.
    QTest::newRow("大号 1 below") << FilterKind::Big << IntRange { 2, 4 } << QList<int> { 1, 2, 3, 4, 16, 33 } << false;
    // 01 and 11 share tail 1, giving 2; adding 21 makes it 3, one over the high bound.
    QTest::newRow("同尾 2 at high") << FilterKind::Tail << IntRange { 1, 2 } << QList<int> { 1, 11, 2, 3, 4, 5 }
                                    << true;
    QTest::newRow("同尾 3 above") << FilterKind::Tail << IntRange { 1, 2 } << QList<int> { 1, 11, 21, 3, 4, 5 }
                                  << false;
}

void TestTicketFilter::rangeBoundaries()
{
    QFETCH(FilterKind, kind);
    QFETCH(IntRange, range);
    QFETCH(QList<int>, reds);
    QFETCH(bool, passes);
    TicketFilters filters;
    filters.setRange(kind, range);
    // A single valid range must raise no problem before passes is checked.
    QVERIFY(filters.problem().isEmpty());
    QCOMPARE(filters.passes(redMask(reds)), passes);
}

// 容错 k keeps what fails at most k of the ranges set; a killed red is never forgiven.
void TestTicketFilter::toleranceForgivesRangesButNeverAKill_data()
{
    QTest::addColumn<QList<int>>("reds");
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<int>("failures");
    QTest::addColumn<bool>("passes");

    // 和值 90-120, 奇数 2-4, 跨度 20-32; 杀号 33.
    QTest::newRow("fails none") << QList<int> { 2, 5, 14, 19, 25, 30 } << 0 << 0 << true;
    // 01 02 03 04 07 30 sums to 47 but holds three odd reds and spans 29, so only 和值 fails. That
    // is one failure, kept only when 容错 is at least 1.
    QTest::newRow("fails 和值, no 容错") << QList<int> { 1, 2, 3, 4, 7, 30 } << 0 << 1 << false;
    QTest::newRow("fails 和值, 容错 1") << QList<int> { 1, 2, 3, 4, 7, 30 } << 1 << 1 << true;
    // 01 03 05 07 09 30 sums to 55 and holds five odd reds, failing two ranges while its span of
    // 29 holds.
    QTest::newRow("fails 和值 and 奇数, 容错 1") << QList<int> { 1, 3, 5, 7, 9, 30 } << 1 << 2 << false;
    // 01 03 05 07 09 11 also spans only 10, failing all three ranges, one more than 容错 2 forgives.
    QTest::newRow("fails all three, 容错 2") << QList<int> { 1, 3, 5, 7, 9, 11 } << 2 << 3 << false;
    QTest::newRow("fails 和值 and 奇数, 容错 2") << QList<int> { 1, 3, 5, 7, 9, 30 } << 2 << 2 << true;
    // 02 05 14 19 25 33 passes every range (sum 98, four odd reds, span 31) yet holds the killed
    // 33, so failures stays 0 while passes is false.
    QTest::newRow("holds 33, 容错 2") << QList<int> { 2, 5, 14, 19, 25, 33 } << 2 << 0 << false;
}

void TestTicketFilter::toleranceForgivesRangesButNeverAKill()
{
    QFETCH(QList<int>, reds);
    QFETCH(int, tolerance);
    QFETCH(int, failures);
    QFETCH(bool, passes);
    TicketFilters filters;
    filters.setRange(FilterKind::Sum, { 90, 120 });
    filters.setRange(FilterKind::Odd, { 2, 4 });
    filters.setRange(FilterKind::Span, { 20, 32 });
    filters.killed = redMask({ 33 });
    filters.tolerance = tolerance;
    // Three ranges with 容错 up to 2 are valid, so problem() is empty for every row.
    QCOMPARE(filters.problem(), QString());
    QCOMPARE(filters.failures(redMask(reds)), failures);
    QCOMPARE(filters.passes(redMask(reds)), passes);
    // The guarantee and the filtering see the same test as the counts.
    const QList<int> favourites = reds;
    // With the favourites set to the reds themselves and the single row 1..6, the only ticket is
    // exactly these reds, so passingRows keeps it exactly when passes says so.
    const QList<WheelRow> row { { 1, 2, 3, 4, 5, 6 } };
    QCOMPARE(passingRows(favourites, row, filters).size(), passes ? 1 : 0);
}

void TestTicketFilter::problems_data()
{
    QTest::addColumn<FilterKind>("kind");
    QTest::addColumn<IntRange>("range");
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<QString>("problem");

    // Each row names a fragment the problem message must contain; the fine range expects no
    // message at all.
    QTest::newRow("upside down") << FilterKind::Sum << IntRange { 120, 90 } << 0 << QStringLiteral("上限小于下限");
    QTest::newRow("sum below 21") << FilterKind::Sum << IntRange { 20, 90 } << 0
                                  << QStringLiteral("超出它能取的 21 到 183");
    QTest::newRow("AC above 10") << FilterKind::Ac << IntRange { 7, 11 } << 0 << QStringLiteral("超出它能取的 0 到 10");
    QTest::newRow("同尾 0") << FilterKind::Tail << IntRange { 0, 2 } << 0 << QStringLiteral("同尾 的范围 0-2 超出");
    QTest::newRow("重号 without a last draw")
        << FilterKind::Repeat << IntRange { 0, 1 } << 0 << QStringLiteral("重号需要上期开奖的 6 个红球");
    QTest::newRow("a fine range") << FilterKind::Odd << IntRange { 0, 6 } << 0 << QString();
    QTest::newRow("跨度 4") << FilterKind::Span << IntRange { 4, 20 } << 0 << QStringLiteral("超出它能取的 5 到 32");
    QTest::newRow("首号 29") << FilterKind::Smallest << IntRange { 1, 29 } << 0
                             << QStringLiteral("超出它能取的 1 到 28");
    QTest::newRow("尾号 5") << FilterKind::Largest << IntRange { 5, 33 } << 0 << QStringLiteral("超出它能取的 6 到 33");
    QTest::newRow("连号组数 4") << FilterKind::ConsecutiveGroups << IntRange { 0, 4 } << 0
                                << QStringLiteral("超出它能取的 0 到 3");
    QTest::newRow("最长连号 0") << FilterKind::LongestRun << IntRange { 0, 2 } << 0
                                << QStringLiteral("超出它能取的 1 到 6");
    QTest::newRow("尾数组数 1") << FilterKind::TailDigits << IntRange { 1, 6 } << 0
                                << QStringLiteral("超出它能取的 2 到 6");
    // With one range ticked, 容错 1 would forgive that range in every draw, so it is reported as a
    // problem.
    QTest::newRow("容错 1 forgives the only range")
        << FilterKind::Sum << IntRange { 90, 120 } << 1 << QStringLiteral("容错 1 不小于打勾的范围条件数 1");
    // Negative 容错 lies outside its allowed span.
    QTest::newRow("容错 below 0") << FilterKind::Sum << IntRange { 90, 120 } << -1
                                  << QStringLiteral("容错 -1 超出 0 到 19");
}

void TestTicketFilter::problems()
{
    QFETCH(FilterKind, kind);
    QFETCH(IntRange, range);
    QFETCH(int, tolerance);
    QFETCH(QString, problem);
    TicketFilters filters;
    filters.setRange(kind, range);
    filters.tolerance = tolerance;
    // An empty expected problem demands exactly no message; otherwise the message only has to
    // contain the fragment, and it is printed on failure.
    if (problem.isEmpty())
        QCOMPARE(filters.problem(), QString());
    else
        QVERIFY2(filters.problem().contains(problem), qPrintable(filters.problem()));
    // checkFilteredGuarantee must refuse exactly the filters that problem() rejects, so its
    // validity follows the expected problem.
    QVERIFY(checkFilteredGuarantee(kFavourites, twelveFiveFour(), filters).isValid() == problem.isEmpty());
}

void TestTicketFilter::countsEqualAPlainCount_data()
{
    QTest::addColumn<TicketFilters>("filters");
    QTest::newRow("the four of the 选12 example") << exampleFilters();
    QTest::newRow("every kind at once") << everyKindFilters();
    TicketFilters narrow;
    // Only 01..06 sums to 21, and it also holds five consecutive pairs, so these two ranges pass a
    // single draw.
    narrow.setRange(FilterKind::Sum, { 21, 21 });
    narrow.setRange(FilterKind::Consecutive, { 5, 5 });
    QTest::newRow("only 01 02 03 04 05 06") << narrow;
    QTest::newRow("nothing set") << TicketFilters {};
    QTest::newRow("every newer kind") << newerKindFilters();
    TicketFilters everything = newerKindFilters();
    const TicketFilters older = everyKindFilters();
    // Copies each set older range into the newer ones; the two sets share no kind, so all twenty
    // range kinds end up set.
    for (int k = 0; k < kRangeKinds; ++k) {
        if (older.ranges[k])
            everything.ranges[k] = older.ranges[k];
    }
    // Repeat comes from the older set, so its last draw must come too; killed is not copied and
    // keeps the newer set's value.
    everything.lastDraw = older.lastDraw;
    everything.tolerance = 3;
    QTest::newRow("all twenty ranges, 容错 3") << everything;
    TicketFilters forgiving = newerKindFilters();
    forgiving.tolerance = 1;
    // Kill together with 容错: any draw holding 01 or 17 is refused, whatever the tolerance.
    forgiving.killed = redMask({ 1, 17 });
    QTest::newRow("newer kinds, 容错 1, 杀号 01 17") << forgiving;
    TicketFilters example = exampleFilters();
    example.tolerance = 2;
    QTest::newRow("the example's four, 容错 2") << example;
}

void TestTicketFilter::countsEqualAPlainCount()
{
    QFETCH(TicketFilters, filters);
    // Every row must be valid, or the library's counts would mean nothing to compare.
    QVERIFY(filters.problem().isEmpty());
    // Kill may appear among the set kinds, and the loop below keeps it apart from the ranges.
    const QList<FilterKind> kinds = filters.setKinds();
    std::set<int> last;
    for (int red : redsOf(filters.lastDraw))
        last.insert(red);

    // passing counts, per kind, the draws that pass that kind alone; byFailures counts unkilled
    // draws by how many ranges they fail, from 0 up to kRangeKinds.
    std::array<quint64, kFilterKinds> passing {};
    std::array<quint64, kRangeKinds + 1> byFailures {};
    quint64 all = 0;
    quint64 draws = 0;
    everyDraw([&](const std::array<int, 6> &d) {
        ++draws;
        bool killed = false;
        int failed = 0;
        for (FilterKind kind : kinds) {
            const bool pass = plainPasses(kind, filters, d, last);
            passing[int(kind)] += pass;
            if (kind == FilterKind::Kill)
                killed = !pass;
            else
                failed += !pass;
        }
        // 容错 forgives ranges only: a killed red is never played.
        if (!killed)
            ++byFailures[failed];
        // A draw counts when no red is killed and at most 容错 ranges fail; with 容错 3, a draw
        // failing three of the twenty ranges still counts.
        all += !killed && failed <= filters.tolerance;
    });
    // Guards the enumeration itself: all C(33,6) draws must have been seen.
    QCOMPARE(draws, kAllRedDraws);

    const FilterCounts counts = countPassingDraws(filters);
    QCOMPARE(counts.passingAll, all);
    for (int j = 0; j <= kRangeKinds; ++j)
        QVERIFY2(counts.byFailures[j] == byFailures[j], qPrintable(QString::number(j)));
    for (int k = 0; k < kFilterKinds; ++k) {
        // A kind that is not set rejects nothing, so its library count must equal every draw.
        const quint64 expected = filters.isSet(FilterKind(k)) ? passing[k] : kAllRedDraws;
        QVERIFY2(counts.passing[k] == expected, qPrintable(filterName(FilterKind(k))));
    }
    // The narrow row is the two-kind case here, and its ranges admit 01..06 alone.
    if (kinds.size() == 2)
        QCOMPARE(all, quint64(1));
}

void TestTicketFilter::groupedNumbers()
{
    // Digits are grouped in threes with commas, and numbers under 1000 stay ungrouped.
    QCOMPARE(groupedNumber(0), QStringLiteral("0"));
    QCOMPARE(groupedNumber(999), QStringLiteral("999"));
    QCOMPARE(groupedNumber(1000), QStringLiteral("1,000"));
    QCOMPARE(groupedNumber(349661), QStringLiteral("349,661"));
    // With no filter, the line shows all 1,107,568 draws passing out of the same total.
    QCOMPARE(passingDrawsLine(kAllRedDraws), QStringLiteral("满足全部条件的开奖：1,107,568 / 1,107,568"));
}

void TestTicketFilter::withoutFiltersTheGuaranteeIsTheOrdinaryOne()
{
    const QList<WheelRow> rows = twelveFiveFour();
    // The ordinary report for the 12-red wheel over all draws, which the unfiltered check must
    // match.
    const GuaranteeReport ordinary = checkGuarantee(12, rows);
    // Favourites in any order: position k is the k-th smallest.
    QList<int> shuffled = kFavourites;
    std::reverse(shuffled.begin(), shuffled.end());
    // Empty filters let every draw through, so the filtered check must see every draw and report
    // the same best t for each m.
    const FilteredGuarantee filtered = checkFilteredGuarantee(shuffled, rows, TicketFilters {});
    QVERIFY(filtered.isValid());
    QCOMPARE(filtered.passingDraws, kAllRedDraws);
    for (int m = 1; m <= 6; ++m)
        QCOMPARE(filtered.bestT[m], ordinary.bestT[m]);
    // The wheel keeps 中5保4 but not 中6保6.
    QVERIFY(filtered.holds(5, 4));
    QVERIFY(!filtered.holds(6, 6));
}

// Every passing draw against every kept ticket, with no shortcut.
void TestTicketFilter::filteredGuaranteeEqualsAPlainCheck_data()
{
    QTest::addColumn<TicketFilters>("filters");
    TicketFilters filters = everyKindFilters();
    filters.killed = 0; // a killed favourite would leave too few tickets to tell anything apart
    QTest::newRow("every older kind") << filters;
    TicketFilters forgiving = newerKindFilters();
    forgiving.tolerance = 2;
    forgiving.killed = redMask({ 1 });
    QTest::newRow("every newer kind, 容错 2, 杀号 01") << forgiving;
}

void TestTicketFilter::filteredGuaranteeEqualsAPlainCheck()
{
    QFETCH(TicketFilters, filters);
    const QList<WheelRow> rows = twelveFiveFour();
    // The fourth argument is 4, and holeExamples(5, 5) is later compared with the first four such
    // draws in enumeration order.
    const FilteredGuarantee filtered = checkFilteredGuarantee(kFavourites, rows, filters, 4);
    QVERIFY(filtered.isValid());

    QList<RedMask> tickets;
    for (const WheelRow &row : rows)
        tickets.append(redMask(ticketReds(kFavourites, row)));
    const RedMask favourites = redMask(kFavourites);
    // byHits[j][r] counts passing draws in which j favourites are drawn and the best ticket
    // matches r reds.
    quint64 byHits[7][7] = {};
    QList<RedMask> firstHolesOfFiveFive;
    quint64 passing = 0;
    everyDraw([&](const std::array<int, 6> &d) {
        const RedMask draw = redMask(QList<int>(d.begin(), d.end()));
        // Draws failing the filters are skipped, so every tally below covers passing draws only.
        if (!filters.passes(draw))
            return;
        ++passing;
        const int hits = std::popcount(draw & favourites);
        // reach is the best match over all tickets, not the first ticket's match.
        int reach = 0;
        for (RedMask ticket : tickets)
            reach = std::max(reach, std::popcount(ticket & draw));
        ++byHits[hits][reach];
        // A hole for 中5保5 is a draw with at least five favourites where no ticket matches five;
        // the first four in lexicographic order are kept.
        if (hits >= 5 && reach < 5 && firstHolesOfFiveFive.size() < 4)
            firstHolesOfFiveFive.append(draw);
    });
    QCOMPARE(filtered.passingDraws, passing);
    for (int j = 1; j <= 6; ++j)
        for (int r = 0; r <= 6; ++r)
            QCOMPARE(filtered.byHits[j][r], byHits[j][r]);
    // Without any hole, the example comparison would be empty and prove nothing.
    QVERIFY(!firstHolesOfFiveFive.isEmpty());
    QCOMPARE(filtered.holeExamples(5, 5), firstHolesOfFiveFive);
    for (int m = 1; m <= 6; ++m) {
        // bestT[m] is the lowest reach among draws with at least m hits. It starts at m, so it
        // stays m when no such draw exists. For example, if every draw with five or six hits
        // reaches at least 4, bestT[5] is 4.
        int lowest = m;
        for (int j = m; j <= 6; ++j)
            for (int r = 0; r <= 6; ++r)
                if (byHits[j][r] > 0)
                    lowest = std::min(lowest, r);
        QCOMPARE(filtered.bestT[m], lowest);
    }
}

// 选12 中5保4 on 02 05 07 11 14 16 19 22 25 27 30 33, filtered by 和值 90–120,
// 奇数 2–4, 大号 2–4 and AC ≥ 7: three rows stay, and they promise only 中5保2.
void TestTicketFilter::shippedTwelveLosesItsPromise()
{
    const QList<WheelRow> rows = twelveFiveFour();
    const TicketFilters filters = exampleFilters();
    // Over all draws, the full wheel keeps 中5保4.
    QVERIFY(checkGuarantee(12, rows).holds(5, 4));

    // passingRows returns indices into rows for the tickets that pass the filters; three stay
    // here, the first being 02 05 07 16 27 33.
    const QList<int> kept = passingRows(kFavourites, rows, filters);
    QCOMPARE(kept.size(), 3);
    QCOMPARE(ticketReds(kFavourites, rows[kept[0]]), (QList<int> { 2, 5, 7, 16, 27, 33 }));
    QList<WheelRow> keptRows;
    for (int i : kept)
        keptRows.append(rows[i]);

    // Checked over every draw, the three kept rows only reach 中5保2.
    const GuaranteeReport overAll = checkGuarantee(12, keptRows);
    QCOMPARE(overAll.bestT[5], 2);
    // Over the 349,661 passing draws, the promise is still only 中5保2, with draws[5] at 6,199 and
    // at least one hole at 中5保3.
    const FilteredGuarantee overPassing = checkFilteredGuarantee(kFavourites, keptRows, filters);
    QCOMPARE(overPassing.passingDraws, quint64(349661));
    QCOMPARE(overPassing.bestT[5], 2);
    QCOMPARE(overPassing.draws[5], quint64(6199));
    QVERIFY(overPassing.holes(5, 3) > 0);
    // countPassingDraws must agree on the passing total, tying the counts to the guarantee.
    QCOMPARE(countPassingDraws(filters).passingAll, quint64(349661));

    // The same three columns in one call, as a filter run shows them.
    const FilterOutcome outcome = filterTickets(kFavourites, rows, filters);
    // In one call, before matches the full wheel's 4, after matches the kept rows' 2 over all
    // draws, and filtered matches the kept rows over passing draws.
    QVERIFY(outcome.ok());
    QCOMPARE(outcome.kept, kept);
    QCOMPARE(outcome.counts.passingAll, quint64(349661));
    QCOMPARE(outcome.before.bestT[5], 4);
    QCOMPARE(outcome.after.bestT[5], 2);
    QCOMPARE(outcome.filtered.bestT[5], 2);
    QCOMPARE(outcome.filtered.draws[5], quint64(6199));
    // An inverted range makes filterTickets fail with the problem text in error.
    TicketFilters upsideDown = filters;
    upsideDown.setRange(FilterKind::Sum, { 120, 90 });
    QVERIFY(filterTickets(kFavourites, rows, upsideDown).error.contains(QStringLiteral("上限小于下限")));
}

void TestTicketFilter::rotationKeepsThePromiseOverPassingDraws_data()
{
    QTest::addColumn<QList<int>>("favourites");
    QTest::addColumn<TicketFilters>("filters");
    QTest::addColumn<int>("m");
    QTest::addColumn<int>("t");

    QTest::newRow("选12 中5保4, the example's filters") << kFavourites << exampleFilters() << 5 << 4;
    TicketFilters withKill = exampleFilters();
    withKill.killed = redMask({ 7 });
    QTest::newRow("选12 中4保3, 07 killed") << kFavourites << withKill << 4 << 3;
    QTest::newRow("选10 中6保5, no filter")
        << QList<int> { 1, 4, 8, 9, 13, 17, 20, 26, 28, 31 } << TicketFilters {} << 6 << 5;
    TicketFilters forgiving = exampleFilters();
    forgiving.tolerance = 1;
    QTest::newRow("选12 中5保4, the example's filters, 容错 1") << kFavourites << forgiving << 5 << 4;
}

void TestTicketFilter::rotationKeepsThePromiseOverPassingDraws()
{
    QFETCH(QList<int>, favourites);
    QFETCH(TicketFilters, filters);
    QFETCH(int, m);
    QFETCH(int, t);
    // need[m] = t asks for 中m保t; the other entries stay 0.
    std::array<int, 7> need {};
    need[m] = t;
    const FilteredRotation rotation = rotateFiltered(favourites, filters, need);
    QVERIFY2(rotation.ok(), qPrintable(rotation.error));
    // No draw may be left unreachable, and the ticket count may not exceed candidates.
    QCOMPARE(rotation.unreachable, quint64(0));
    QVERIFY(!rotation.rows.isEmpty());
    QVERIFY(quint64(rotation.rows.size()) <= rotation.candidates);

    for (const WheelRow &row : rotation.rows)
        QVERIFY(badRowReason(int(favourites.size()), row).isEmpty());
    // The independent filtered check must confirm the promise over the passing draws.
    const FilteredGuarantee check = checkFilteredGuarantee(favourites, rotation.rows, filters);
    QVERIFY(check.holds(m, t));
    // Every ticket is needed: without any one of them a passing draw loses the promise.
    for (qsizetype i = 0; i < rotation.rows.size(); ++i) {
        QList<WheelRow> fewer = rotation.rows;
        fewer.removeAt(i);
        QVERIFY(!checkFilteredGuarantee(favourites, fewer, filters).holds(m, t));
    }
}

// The formula's rows already cover the passing draws: the rotation starts from
// them and never hands back more; where it finds nothing smaller it gives the
// formula back and says so. Its tickets may fail the conditions.
void TestTicketFilter::rotationNeverExceedsTheFormula()
{
    std::array<int, 7> need {};
    need[5] = 4;
    const QList<WheelRow> formula = twelveFiveFour();
    TicketFilters narrow;
    narrow.setRange(FilterKind::Sum, { 100, 120 });
    narrow.setRange(FilterKind::Odd, { 3, 3 });
    // 和值 100-120 with exactly three odd reds narrows the passing draws, so fewer rows than the
    // formula's are enough and knownIsSmallest is false.
    const FilteredRotation smaller = rotateFiltered(kFavourites, narrow, need, formula);
    QVERIFY2(smaller.ok(), qPrintable(smaller.error));
    QVERIFY(smaller.rows.size() < formula.size());
    QVERIFY(!smaller.knownIsSmallest);
    QVERIFY(checkFilteredGuarantee(kFavourites, smaller.rows, narrow).holds(5, 4));

    // The example's conditions: nothing smaller than the 14 rows is found, and the formula comes back.
    const FilteredRotation none = rotateFiltered(kFavourites, exampleFilters(), need, formula);
    QVERIFY(none.ok());
    QVERIFY(none.knownIsSmallest);
    QCOMPARE(none.rows, formula);

    // Seven favourites, 中6保6 with no condition: every one of the seven tickets is needed.
    const QList<int> seven { 3, 8, 12, 19, 24, 28, 33 };
    QList<WheelRow> all;
    // Each row drops one position, from 7 down to 1, which gives all seven 6-of-7 tickets in
    // ascending order. 中6保6 needs each of them, since a draw of exactly six favourites is matched
    // in full only by that ticket.
    for (int skip = 7; skip >= 1; --skip) {
        WheelRow row;
        int at = 0;
        for (int p = 1; p <= 7; ++p) {
            if (p != skip)
                row[at++] = p;
        }
        all.append(row);
    }
    std::array<int, 7> six {};
    // six[6] = 6 asks for 中6保6.
    six[6] = 6;
    const FilteredRotation same = rotateFiltered(seven, TicketFilters {}, six, all);
    QVERIFY2(same.ok(), qPrintable(same.error));
    QVERIFY(same.knownIsSmallest);
    QCOMPARE(same.rows, all);

    // A known cover that does not keep the promise is no cover: the rotation finds its own.
    const FilteredRotation own = rotateFiltered(seven, TicketFilters {}, six, all.mid(0, 6));
    QVERIFY(own.ok());
    QVERIFY(!own.knownIsSmallest);
    QCOMPARE(own.rows.size(), 7);
}

void TestTicketFilter::rotationRefusesWhatIsTooLarge()
{
    // With all 33 reds as favourites, 中6保6 would need every possible ticket, and the rotation
    // refuses instead of running.
    QList<int> all;
    for (int red = 1; red <= 33; ++red)
        all.append(red);
    std::array<int, 7> need {};
    need[6] = 6;
    const FilteredRotation rotation = rotateFiltered(all, TicketFilters {}, need);
    QVERIFY(!rotation.ok());
    QVERIFY2(rotation.error.contains(QStringLiteral("条件旋转太大")), qPrintable(rotation.error));
    // A refusal hands back no rows.
    QVERIFY(rotation.rows.isEmpty());
}

void TestTicketFilter::rotationReportsProgressAndStops()
{
    std::array<int, 7> need {};
    need[5] = 4;
    // Without a control, the run completes and is not marked stopped.
    const FilteredRotation plain = rotateFiltered(kFavourites, exampleFilters(), need);
    QVERIFY(plain.ok());
    QVERIFY(!plain.stopped);

    // Watched but left alone, it finds the same tickets and ends at 1000 permille.
    RotationControl watched;
    // The {} passes no known cover; the control is only watched, and its permille is read after
    // the call returns.
    const FilteredRotation same = rotateFiltered(kFavourites, exampleFilters(), need, {}, &watched);
    QVERIFY(same.ok());
    QCOMPARE(same.rows, plain.rows);
    // Progress is counted in thousandths, so a finished run ends at 1000.
    QCOMPARE(watched.permille.load(), 1000);

    // Asked to stop before it has a cover: nothing, and why.
    RotationControl stopped;
    // stop is set before the call, so the rotation halts before it has any cover.
    stopped.stop = true;
    const FilteredRotation none = rotateFiltered(kFavourites, exampleFilters(), need, {}, &stopped);
    QVERIFY(!none.ok());
    QVERIFY2(none.error.contains(QStringLiteral("已停止")), qPrintable(none.error));
    QVERIFY(none.rows.isEmpty());
}

// QTEST_GUILESS_MAIN runs the slots without a GUI application; the .moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestTicketFilter)
#include "tst_core_ticketfilter.moc"
