#pragma once

// The best known sizes of wheel formulas (Data/wheel_records.tsv): tab
// separated, a header line, then v k m t best_known_b lower_bound source.

#include <QList>
#include <QString>

struct WheelRecord
{
    int v = 0;
    int m = 0;
    int t = 0;
    int best = 0; // best known size
    int lower = 0; // proven lower bound, 0 when none is given
    QString source;

    // La Jolla covering records, well searched: not worth chasing below.
    bool isCoveringRecord() const { return source.startsWith(QStringLiteral("La Jolla")); }
};

// Reads the table; throws WheelError "line N: ..." on a malformed line,
// FileError when the file cannot be read. Only k = 6 lines are kept.
QList<WheelRecord> readWheelRecords(const QString &path);

// The smallest best known size for (v, m, t) among the records, or 0.
const WheelRecord *bestRecord(const QList<WheelRecord> &records, int v, int m, int t);
