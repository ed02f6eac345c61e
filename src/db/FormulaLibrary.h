#pragma once

// The formula library's statements: the list of formulas, the rows of one,
// writing one (for the editor, the shipped formulas and the build's database
// tool), storing one (as a new formula, or in place of a stored one),
// deleting one and deleting all. The windows call these and assemble no SQL.
// The formula travels as the typed value of core/play.h, its header in ints.
// (Restoring the shipped formulas reads the whole library in its own way,
// db/ShippedFormulas, and the slip's scratch table is db/SlipTable.)
//
// The statement texts are the library's own, line for line (every line
// followed by CR LF). Numbers are spliced in only after SqlNumber has checked
// them (SqlValueError otherwise, before anything runs) and titles always as
// quoted literals. In the program every statement goes through the database
// helpers, which report their failures themselves; makedb runs the same
// texts on the file it makes.

#include "core/play.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The database kind every window uses.
inline const QString kAccessKind = QStringLiteral("access");

// One formula of the list: its header as stored. A stored value that is no
// number reads as 0 (the one reader of numbers, core/numbertext.h) and the
// first such one is kept as it was stored.
struct FormulaHeader
{
    int id = 0;
    QString title;
    int v = 0; // 选
    int m = 0; // 中
    int t = 0; // 保
    int zhu = 0; // 注数
    // d of a 胆 formula (core/play.h), read from the 胆 formulas' own table;
    // then v is its number of 拖. 0 for the formulas of the list.
    int bankers = 0;
    // The first value (1 选, 2 中, 3 保, 4 注数, 5 id) stored as no number, and its text as stored,
    // so that the list can show it and taking the formula can name it; 0 when every value is a number.
    int unreadableField = 0;
    QString unreadableText;
};

namespace FormulaLibrary {

// ---- the statement texts ---------------------------------------------------------

QString listStatement();
QString rowsStatement(const QString &id);
QString insertTitleStatement(
    const QString &title, const QString &xuan, const QString &zhong, const QString &bao, const QString &zhu);
QString insertRowStatement(const QString &titleId, const QStringList &row);
// With an empty id: the whole table.
QString deleteTitleStatement(const QString &id = {});
QString deleteRowsStatement(const QString &id = {});
QString smallestStatement(int xuan, int zhong, int bao);
QString titleStatement(int id);

// The one place a formula is written into the library, for the editor, the
// shipped formulas and the build's database tool alike: the header of the
// formula (title, 选, 中, 保 and its number of rows as 注数), then, once its
// id is known, one statement per row (its ordinal and six positions). A 胆
// formula (Formula::bankers > 0) goes into its own tables: tb_BankerTitle
// (title, dan, tuo, zhong, bao, zhu) and tb_BankerContent (its ordinal and
// its 6 - d positions in red1 ..).
QString headerStatement(const Formula &formula);
QStringList rowStatements(const Formula &formula, int titleId);

// ---- 胆 formulas: statement texts ------------------------------------------------

// CREATE TABLE / INDEX IF NOT EXISTS, as Data/schema.sql has them.
QStringList createBankerTablesStatements();
// The 胆 formulas with d 胆 and n 拖 (0: any), by d, n, 中 and 保 descending, then 注数.
QString bankerListStatement(int d = 0, int n = 0);
QString bankerRowsStatement(int id);
QString deleteBankerTitleStatement(int id);
QString deleteBankerRowsStatement(int id);

// ---- running them -------------------------------------------------------------

// The list, newest first. When it cannot be read (the helper has reported
// why) DatabaseError is raised and the caller keeps what it shows.
QList<FormulaHeader> readTitles();

// The formula of a list entry: its header and its rows ordered by zhu, each
// value read by the one reader; the first stored value that is no number is
// kept in the formula's unreadable (core/play.h). Raises like readTitles.
Formula readFormula(const FormulaHeader &header);

// Whether the list still holds the formula of this id (another copy of the
// program may have deleted it since the list was read). Raises like readTitles.
bool formulaStored(int id);

// The smallest stored formula of this 选/中/保 (the newest of equals), with
// only its title and 注数 set; nothing when the library holds none or cannot
// be read (the helper has reported why).
std::optional<FormulaHeader> smallestFormula(int xuan, int zhong, int bao);

// Writes a formula into the library of that kind (headerStatement, the
// read-back of its id, rowStatements) inside the caller's transaction group;
// its id, or 0 when a statement failed (the helper has reported why).
int insertFormula(const Formula &formula, const QString &kind = kAccessKind);

// Stores a formula whole or not at all, in one transaction: the header, the
// read-back of its id and every row; with replacedId, the deletes of the
// stored formula come first in the same transaction, so a failed replacement
// keeps it. True with newId set when everything was stored; false (nothing
// changed) when a statement failed or there is no row.
bool store(const Formula &formula, int &newId, int replacedId = 0);
// The same, where replacedId names a formula of the other kind: a 胆 formula
// (replacedIsBanker) or one of the list, whatever the new formula is. The
// ids of the two kinds are counted apart, so the id alone never says which
// formula it is; the replaced one goes from its own tables in the same
// transaction.
bool store(const Formula &formula, int &newId, int replacedId, bool replacedIsBanker);

// Deletes one formula (its header and its rows) in one transaction: both go,
// or neither. True when the transaction was committed.
bool remove(int id);

// Deletes every formula in one transaction.
bool removeAll();

// ---- 胆 formulas ----------------------------------------------------------------

// Makes the 胆 formulas' tables when the library lacks them (one made before
// they existed). True when they are there.
bool ensureBankerTables();

// The 胆 formulas of d 胆 and n 拖 (0: any), headers with bankers set and v
// the number of 拖, strongest promise first. Raises DatabaseError like
// readTitles (also when the tables cannot be made).
QList<FormulaHeader> readBankerTitles(int d = 0, int n = 0);

// A 胆 formula by its header (as readBankerTitles gives it): Formula::bankers
// set, rows of 6 - d positions. readFormula does the same for a header with
// bankers set. Raises like readFormula.
Formula readBankerFormula(const FormulaHeader &header);

// Deletes one 胆 formula, header and rows, in one transaction.
bool removeBankerFormula(int id);

} // namespace FormulaLibrary
