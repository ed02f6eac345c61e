#include "wheelrecords.h"

#include "errors.h"
#include "numbertext.h"

#include <QFile>

QList<WheelRecord> readWheelRecords(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    QList<WheelRecord> records;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(QStringLiteral("v\t")))
            continue;
        const QStringList f = lines[i].split(u'\t');
        auto number = [&](qsizetype k, bool optional) {
            const QString text = k < f.size() ? f[k].trimmed() : QString();
            if (optional && text.isEmpty())
                return 0;
            const std::optional<int> value = readIntText(text);
            if (!value)
                throw WheelError(
                    QStringLiteral("line %1: field %2 \"%3\" is not a whole number").arg(i + 1).arg(k + 1).arg(text));
            return *value;
        };
        if (f.size() < 5)
            throw WheelError(QStringLiteral("line %1: needs at least 5 fields").arg(i + 1));
        if (number(1, false) != 6)
            continue;
        WheelRecord r;
        r.v = number(0, false);
        r.m = number(2, false);
        r.t = number(3, false);
        r.best = number(4, true);
        r.lower = number(5, true);
        r.source = f.size() > 6 ? f[6].trimmed() : QString();
        r.ownBound = number(7, true);
        if (r.best > 0 && r.source.isEmpty())
            throw WheelError(QStringLiteral("line %1: a published size needs its source").arg(i + 1));
        records.append(r);
    }
    return records;
}

const WheelRecord *bestRecord(const QList<WheelRecord> &records, int v, int m, int t)
{
    const WheelRecord *best = nullptr;
    for (const WheelRecord &r : records)
        if (r.v == v && r.m == m && r.t == t && r.isPublished() && (!best || r.best < best->best))
            best = &r;
    return best;
}
