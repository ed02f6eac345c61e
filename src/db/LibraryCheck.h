#pragma once

// What the program can do with its formula library, found out once at
// start-up so that a missing or damaged file is named in one clear message
// instead of failing every later command in its own words.

#include <QString>
#include <QStringList>

struct LibraryState
{
    enum class Problem {
        None, // usable
        Missing, // no file there (or a folder in its place)
        NotADatabase, // a file, but not a SQLite database
        Unreadable, // a database that cannot be opened or read (the reason is in detail)
        MissingTables, // a database without the program's tables
        Busy, // another program holds the file locked (try again later)
    };
    Problem problem = Problem::None;
    QString file; // the database file, written as the system writes paths
    QString detail; // Unreadable: the driver's reason
    QStringList missingTables; // MissingTables: in the order tb_MathTitle, tb_MathContent, tb_TempResult
    bool readOnly = false; // usable, but it cannot be written where it lies (see Connection.h)
    bool deviceFull = false; // readOnly because its disk is full

    bool usable() const { return problem == Problem::None; }
};

// The tables the program needs, in the order messages name them.
QStringList libraryTables();

// Opens the database of a connection string read-only and looks for the
// program's tables. Only SQLite files are inspected; any other kind of
// database is taken as usable (its server answers for itself). Never raises.
LibraryState inspectLibrary(const QString &connectionString);
