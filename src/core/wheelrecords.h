#pragma once

// The best published sizes of wheel formulas (Data/wheel_records.tsv): tab
// separated, '#' comment lines, a header line, then
//     v k m t best_known_b lower_bound source our_construction_b
// best_known_b is a published size (empty when none is at hand); our own
// construction bounds live only in the last column and never count as best known.

#include <QList>
#include <QString>

struct WheelRecord
{
    int v = 0;
    int m = 0;
    int t = 0;
    int best = 0; // best published size, 0 when none is at hand
    int lower = 0; // proven lower bound, 0 when none is given
    QString source; // where the published size comes from
    int ownBound = 0; // an upper bound of our own construction, 0 when none

    bool isPublished() const { return best > 0; }
};

// Reads the table; throws WheelError "line N: ..." on a malformed line,
// FileError when the file cannot be read. Only k = 6 lines are kept.
QList<WheelRecord> readWheelRecords(const QString &path);

// The record with the smallest published size for (v, m, t), or null when none is published.
const WheelRecord *bestRecord(const QList<WheelRecord> &records, int v, int m, int t);
