#pragma once

// The betting slip's scratch table (tb_TempResult): the report engine reads
// the tickets of a slip from it. Emptied and refilled for every print.
//
// Like the formula library's statements, these texts live here and the
// windows assemble no SQL. The ordinal is spliced in only after SqlNumber has
// checked it (SqlValueError otherwise); the numbers go in as quoted texts.

#include <QString>

class Query;

namespace SlipTable {

QString clearStatement();
// A ticket: its ordinal, six reds and the blue (empty when it has none).
QString insertStatement(const QString &zhu, const QString &red1, const QString &red2, const QString &red3,
    const QString &red4, const QString &red5, const QString &red6, const QString &blue);
QString selectStatement();

// Each runs its statement through the database helpers, which report their
// failures themselves (and mark an open transaction group failed).
void clear();
void insert(const QString &zhu, const QString &red1, const QString &red2, const QString &red3, const QString &red4,
    const QString &red5, const QString &red6, const QString &blue);
// Opens query on the slip's tickets in their order.
void open(Query &query);

} // namespace SlipTable
