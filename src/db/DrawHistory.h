#pragma once

// The draw history's statements, in one place next to the formula library:
// the table (made when an older library lacks it), the list of draws, an
// import, a draw added by hand, and deleting one. The windows and wheeltool
// call these and assemble no SQL. Numbers go into the statements through
// SqlNumber, texts (date, source) as quoted literals; every statement runs
// through the database helpers, which report their failures themselves.

#include "core/drawhistory.h"

#include <QList>
#include <QString>

// The source of a draw added by hand.
inline const QString kManualSource = QStringLiteral("手工添加");

namespace DrawHistory {

// ---- the statement texts ---------------------------------------------------------

QString createTableStatement(); // CREATE TABLE IF NOT EXISTS, as Data/schema.sql has it
QString listStatement(); // newest first
QString insertStatement(const HistoryDraw &draw, const QString &source, bool manual);
QString deleteStatement(int issue);

// ---- running them -------------------------------------------------------------

// Makes the table when the library lacks it (a library made before the
// history existed). True when it is there.
bool ensureTable();

// Every stored draw, newest first, its numbers read as integers; a row whose
// numbers are no draw (written by another program) is there with its
// problem and hides none of the others. Raises DatabaseError when the list
// cannot be read (the helper has reported why); the caller keeps what it shows.
QList<StoredDraw> readAll();

// The stored draws that can be read as plain draws, oldest first (for
// checks and backtests); note gets unreadableNote of the others.
QList<HistoryDraw> readDraws(QString *note = nullptr);

// What an import did.
struct ImportOutcome
{
    bool stored = false; // false: nothing changed (refusal says why, or the helper has reported it)
    QString refusal; // why nothing was stored, when it was not a failed statement
    int added = 0;
    int updated = 0; // imported draws the file changed
    int replacedByHand = 0; // hand-added draws replaced because the caller said so
    int keptByHand = 0; // hand-added draws kept because the caller said so
    int unchanged = 0;

    // "新增 3 期，更新 1 期，未变 10 期；保留手工添加的 1 期"
    QString text() const;
};

// What the caller agreed to when it was asked about a plan.
struct ImportApproval
{
    bool replaceStored = false; // the plan's replaced draws may be replaced
    bool replaceHandAdded = false; // the plan's hand-added conflicts are replaced, else kept
};

// Stores an import in one transaction, all of it or none. The transaction
// first takes the library's write lock (an import running at the same time
// waits for it), then reads the stored draws again and plans the import
// against them: what another import stored meanwhile is then unchanged, not
// a failed insert. When that plan would replace a draw the caller did not
// agree to (another import stored other numbers for it meanwhile, or
// replaceStored is false while draws would be replaced), nothing is stored
// and refusal says why. The added and updated draws go under source; the
// hand-added conflicts are replaced only when replaceHandAdded (then they
// count as imported from source).
ImportOutcome applyImport(const DrawImportPlan &plan, const QString &source, const ImportApproval &approval);

// Plans and applies an import for callers that have already decided.
ImportOutcome importDraws(const QList<HistoryDraw> &draws, const QString &source, const ImportApproval &approval);

// Stores one draw added by hand, in place of a stored draw of the same issue.
bool storeByHand(const HistoryDraw &draw);

// Deletes the draw of one issue. True when the transaction was committed.
bool remove(int issue);

} // namespace DrawHistory
