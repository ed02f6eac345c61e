#include "wheelseed.h"

#include "errors.h"
#include "formulatext.h"
#include "numbertext.h"

#include <QFile>
#include <QRegularExpression>

namespace {

[[noreturn]] void failAt(int line, const QString &message)
{
    throw WheelError(QStringLiteral("line %1: %2").arg(line).arg(message));
}

int numberAt(const QString &field, int line, const QString &what)
{
    const std::optional<int> value = readIntText(field);
    if (!value)
        failAt(line, QStringLiteral("%1 \"%2\" is not a whole number").arg(what, field));
    return *value;
}

void finish(QList<SeedFormula> &formulas)
{
    if (!formulas.isEmpty() && formulas.last().rows.isEmpty())
        failAt(formulas.last().line, QStringLiteral("formula \"%1\" has no rows").arg(formulas.last().title));
}

} // namespace

QList<SeedFormula> parseSeedText(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QList<SeedFormula> formulas;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNo = int(i + 1);
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        if (trimmed.startsWith(QStringLiteral("formula"))) {
            const QStringList parts = trimmed.split(blanks);
            if (parts.first() != QStringLiteral("formula"))
                failAt(lineNo, QStringLiteral("unknown word \"%1\"").arg(parts.first()));
            finish(formulas);
            if (parts.size() < 5)
                failAt(lineNo, QStringLiteral("a header needs \"formula v m t title\""));
            SeedFormula f;
            f.line = lineNo;
            f.v = numberAt(parts[1], lineNo, QStringLiteral("选"));
            f.m = numberAt(parts[2], lineNo, QStringLiteral("中"));
            f.t = numberAt(parts[3], lineNo, QStringLiteral("保"));
            if (f.v < 6 || f.v > 33)
                failAt(lineNo, QStringLiteral("选 %1 is outside 6 to 33").arg(f.v));
            if (f.t < 1 || f.t > f.m || f.m > 6 || f.m > f.v)
                failAt(lineNo, QStringLiteral("中 %1 保 %2 must satisfy 1 <= 保 <= 中 <= 6").arg(f.m).arg(f.t));
            // The title is the rest of the line after the fourth field, as written.
            static const QRegularExpression head(QStringLiteral("^\\s*formula\\s+\\S+\\s+\\S+\\s+\\S+\\s+"));
            f.title = line.mid(head.match(line).capturedLength()).trimmed();
            formulas.append(f);
            continue;
        }
        if (formulas.isEmpty())
            failAt(lineNo, QStringLiteral("a row before the first \"formula\" header"));
        SeedFormula &f = formulas.last();
        // Rows are read exactly as the editor and "wheeltool check" read them.
        const FormulaParse parsed = parseFormulaText(line, f.v);
        if (!parsed.isClean()) {
            static const QRegularExpression ownLine(QStringLiteral("^第\\s*\\d+\\s*行[：:]\\s*"));
            failAt(lineNo, QString(parsed.errors.first().second).remove(ownLine));
        }
        if (parsed.rows.size() != 1)
            failAt(lineNo, QStringLiteral("a row needs 6 positions"));
        f.rows.append(parsed.rows.first());
    }
    finish(formulas);
    return formulas;
}

QList<SeedFormula> readSeedFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return parseSeedText(QString::fromUtf8(file.readAll()));
}

QString formatSeedText(const QList<SeedFormula> &formulas, const QString &preamble)
{
    QString text = preamble;
    for (const SeedFormula &f : formulas) {
        text += QStringLiteral("formula %1 %2 %3 %4\n").arg(f.v).arg(f.m).arg(f.t).arg(f.title);
        text += formatFormulaRows(f.rows);
        text += u'\n';
    }
    return text;
}

QString seedTitle(int v, int m, int t, qsizetype rows)
{
    return QStringLiteral("选%1 中%2保%3 (%4注)").arg(v).arg(m).arg(t).arg(rows);
}

bool isProgramTitle(const QString &title)
{
    static const QRegularExpression form(QStringLiteral("^选[0-9]+ 中[0-9]+保[0-9]+ \\([0-9]+注\\)$"));
    return form.match(title.trimmed()).hasMatch();
}

QList<SeedCell> seedCells()
{
    static const int guarantees[][2]
        = { { 6, 5 }, { 6, 4 }, { 6, 3 }, { 5, 5 }, { 5, 4 }, { 5, 3 }, { 4, 4 }, { 4, 3 }, { 3, 3 } };
    QList<SeedCell> cells;
    for (int v = 7; v <= 20; ++v)
        for (const auto &g : guarantees)
            cells.append({ v, g[0], g[1] });
    return cells;
}
