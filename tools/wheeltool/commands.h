#pragma once

// The subcommands of wheeltool and the little they share. Each subcommand
// gets the arguments after its name and returns the exit code:
//   0 done, 1 bad input (malformed formula text), 2 bad usage or unreadable
//   file, 3 the check ran and the claimed guarantee is not met.

#include <QString>
#include <QStringList>

class QTextStream;

int runCheck(const QStringList &args); // check.cpp
int runGenerate(const QStringList &args); // generate.cpp
int runPrize(const QStringList &args); // prize.cpp
int runFilter(const QStringList &args); // filter.cpp

namespace ToolIo {

// UTF-8 streams on the standard output and error.
QTextStream &out();
QTextStream &err();

// Reads the whole of a file, or of the standard input for "-" or an empty
// path, as UTF-8. False with a message when it cannot be read or is not UTF-8.
bool readText(const QString &path, QString &text, QString &error);

} // namespace ToolIo
