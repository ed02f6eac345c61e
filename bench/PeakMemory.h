#pragma once

// The process's peak resident memory, for the benchmarks that measure it.

#include <QByteArray>
#include <QFile>

// In MiB, or a negative number where it cannot be read (it comes from /proc on Linux).
inline double peakMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}
