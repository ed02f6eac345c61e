#pragma once

// The formula library's statements, in one place: the list of formulas, the
// rows of one, storing one (as a new formula, or in place of a stored one),
// deleting one and deleting all. The windows call these and assemble no SQL.
//
// The statement texts are the library's own, line for line (every line
// followed by CR LF). Numbers are spliced in only after SqlNumber has checked
// them (SqlValueError otherwise, before anything runs) and titles always as
// quoted literals. Every statement goes through the database helpers, which
// report their failures themselves.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The database kind every window uses.
inline const QString kAccessKind = QStringLiteral("access");

// One formula of the list, its values as stored, as text.
struct StoredTitle
{
    QString title;
    QString xuan;
    QString zhong;
    QString bao;
    QString zhu;
    QString id;
};

// A formula as typed: its header values and its rows of seven texts each
// (zhu, red1 .. red6). The numbers go into the statements exactly as typed.
struct FormulaTexts
{
    QString title;
    QString xuan;
    QString zhong;
    QString bao;
    QString zhu;
    QList<QStringList> rows;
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

// ---- running them -------------------------------------------------------------

// The list, newest first. When it cannot be read (the helper has reported
// why) DatabaseError is raised and the caller keeps what it shows.
QList<StoredTitle> readTitles();

// The rows of one formula ordered by zhu, seven texts each; raises like readTitles.
QList<QStringList> readRows(const QString &id);

// The smallest stored formula of this 选/中/保 (the newest of equals), with
// only its title and 注数 set; nothing when the library holds none or cannot
// be read (the helper has reported why).
std::optional<StoredTitle> smallestFormula(int xuan, int zhong, int bao);

// Stores a formula whole or not at all, in one transaction: the header, the
// read-back of its id and every row; with replacedId, the deletes of the
// stored formula come first in the same transaction, so a failed replacement
// keeps it. True with newId set when everything was stored; false (nothing
// changed) when a statement failed or there is no row.
bool store(const FormulaTexts &formula, QString &newId, const QString &replacedId = {});

// Deletes one formula (its header and its rows) in one transaction: both go,
// or neither. True when the transaction was committed.
bool remove(const QString &id);

// Deletes every formula in one transaction.
bool removeAll();

} // namespace FormulaLibrary
