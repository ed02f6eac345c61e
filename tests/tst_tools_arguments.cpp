// Every command-line tool refuses a bad argument: a message that says what is
// wrong, a non-zero exit, nothing written and no search started.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace {

// Every file and folder under dir, relative to it, sorted.
QStringList listing(const QString &dir)
{
    QStringList names;
    // The iterator walks every subfolder and takes hidden entries too, skipping only "." and "..".
    // A file a tool drops anywhere under the folder therefore shows up in the listing.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        names.append(QDir(dir).relativeFilePath(it.next()));
    // Iteration order depends on the file system. Sorting gives two listings of the same tree the
    // same order, so the before-and-after comparison in badArgumentIsRefused is an equality of
    // lists.
    names.sort();
    return names;
}

} // namespace

// Data-driven test: badArgumentIsRefused_data builds one row per bad command line, and
// badArgumentIsRefused runs each row against a fresh temporary folder. initTestCase checks the
// environment before any row runs.
class TestToolArguments final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void badArgumentIsRefused_data();
    void badArgumentIsRefused();
};

// A failing check in initTestCase stops the whole test case. A missing tool or schema is then
// reported once here, not as a start failure in every row.
void TestToolArguments::initTestCase()
{
    const QString tools = qEnvironmentVariable("WHEEL_TOOLS_DIR");
    // Each path is built as folder + '/' + name, exactly as badArgumentIsRefused starts the tool.
    // The check therefore looks for the file that will be launched. The tool name is the failure
    // text.
    for (const char *tool : { "wheeltool", "seedtool", "makedb", "scramble", "makeballs" })
        QVERIFY2(QFileInfo::exists(tools + u'/' + QLatin1StringView(tool)), tool);
    // The same path is substituted for $SCHEMA in the makedb rows.
    QVERIFY(QFileInfo::exists(qEnvironmentVariable("WHEEL_SOURCE_DIR") + QStringLiteral("/Data/schema.sql")));
}

// Each row names the tool, its arguments, the exact exit code expected, and a piece of text that
// must appear in standard error.
void TestToolArguments::badArgumentIsRefused_data()
{
    QTest::addColumn<QString>("tool");
    // Run in an empty working folder; $DIR stands for it, $SCHEMA for the real
    // schema. The folder holds an empty folder "empty", a file "notes.txt", and in
    // "runs" a text and a binary file that are no table of seed runs.
    QTest::addColumn<QStringList>("args");
    // Compared exactly. Most rows expect 2; rows whose argument is refused only after reading a
    // file or parsing a value's contents expect 1, as do every makedb and makeballs row.
    QTest::addColumn<int>("exitCode");
    // Matched with contains, not equality. A row may give only the stable part of a message, e.g.
    // "--steps 应为 0 到" stops before the upper bound.
    QTest::addColumn<QString>("message");

    // Prefix for the generate rows: the subcommand and three numbers, which the "four numbers" row
    // shows are v, m and t. Each row appends the one argument it tests.
    const auto generate = [](const QStringList &extra) {
        return QStringList { QStringLiteral("generate"), QStringLiteral("10"), QStringLiteral("5"),
            QStringLiteral("4") }
        + extra;
    };
    // One expected text is shared by every --seconds row of wheeltool and of seedtool, so both
    // tools must word this refusal the same way.
    const QString seconds = QStringLiteral("--seconds 应为大于 0、至多 604800（一周）的秒数");
    // Values that are too large, infinite, not a number, negative, zero, a word, and an empty
    // argument. Each one becomes its own row through addRow.
    for (const char *value : { "1e12", "inf", "-inf", "1e300", "nan", "-5", "0", "ten", "" }) {
        QTest::addRow("wheeltool generate --seconds %s", value)
            << QStringLiteral("wheeltool") << generate({ QStringLiteral("--seconds"), QString::fromLatin1(value) }) << 2
            << seconds;
    }
    // --seconds is the last argument, so there is nothing left to take as its value.
    QTest::newRow("wheeltool generate --seconds without a value")
        << QStringLiteral("wheeltool") << generate({ QStringLiteral("--seconds") }) << 2
        << QStringLiteral("--seconds 后面缺少取值");
    // The token after --seconds starts with "--". The expected text is the missing-value one, so
    // the tool must not swallow --seed as the number of seconds.
    QTest::newRow("wheeltool generate --seconds followed by an option")
        << QStringLiteral("wheeltool")
        << generate({ QStringLiteral("--seconds"), QStringLiteral("--seed"), QStringLiteral("3") }) << 2
        << QStringLiteral("--seconds 后面缺少取值");
    // Zero is below the range, and the message must quote the rejected value back.
    QTest::newRow("wheeltool generate --threads 0")
        << QStringLiteral("wheeltool") << generate({ QStringLiteral("--threads"), QStringLiteral("0") }) << 2
        << QStringLiteral("--threads 应为 1 到 64 之间的整数，而不是 “0”");
    // Only the prefix of the message is checked here, so the tool may word the quoted value as it
    // likes.
    QTest::newRow("wheeltool generate --threads 100000")
        << QStringLiteral("wheeltool") << generate({ QStringLiteral("--threads"), QStringLiteral("100000") }) << 2
        << QStringLiteral("--threads 应为 1 到 64 之间的整数");
    QTest::newRow("wheeltool generate --steps -1")
        << QStringLiteral("wheeltool") << generate({ QStringLiteral("--steps"), QStringLiteral("-1") }) << 2
        << QStringLiteral("--steps 应为 0 到");
    QTest::newRow("wheeltool generate --seed 1.5")
        << QStringLiteral("wheeltool") << generate({ QStringLiteral("--seed"), QStringLiteral("1.5") }) << 2
        << QStringLiteral("--seed 应为 0 到");
    // "1e1" stands where v belongs. It has to be refused as a non-integer and quoted back, not
    // read as a floating-point ten.
    QTest::newRow("wheeltool generate v not a number")
        << QStringLiteral("wheeltool")
        << QStringList { QStringLiteral("generate"), QStringLiteral("1e1"), QStringLiteral("5"), QStringLiteral("4") }
        << 2 << QStringLiteral("v 应为 1 到 33 之间的整数，而不是 “1e1”");
    // generate({"3"}) yields four positional numbers after the subcommand, one more than the three
    // expected.
    QTest::newRow("wheeltool generate four numbers") << QStringLiteral("wheeltool") << generate({ QStringLiteral("3") })
                                                     << 2 << QStringLiteral("需要 v、m、t 三个数");
    QTest::newRow("wheeltool generate unknown option")
        << QStringLiteral("wheeltool") << generate({ QStringLiteral("--fast") }) << 2
        << QStringLiteral("未知选项 --fast");
    // The check subcommand shares the --examples rule and message with the filter row of the same
    // name.
    QTest::newRow("wheeltool check --examples x")
        << QStringLiteral("wheeltool")
        << QStringList { QStringLiteral("check"), QStringLiteral("--examples"), QStringLiteral("x") } << 2
        << QStringLiteral("--examples 应为 0 到 1000 之间的整数，而不是 “x”");

    // Prefix for filter: a play file and a list of ten favourites, identical in every row. The
    // expected message always concerns what the row appends, not this prefix.
    const auto filter = [](const QStringList &extra) {
        return QStringList { QStringLiteral("filter"), QStringLiteral("$DIR/notes.txt"), QStringLiteral("--favourites"),
            QStringLiteral("01 02 03 04 05 06 07 08 09 10") }
        + extra;
    };
    // Table of filter cases, expanded below into rows that all expect exit code 2.
    const struct
    {
        // Row name, prefixed with "wheeltool filter " when the row is added.
        const char *name;
        // Arguments appended after the filter prefix; an empty-valued option such as "--sum" alone
        // is one element.
        std::vector<const char *> args;
        // Expected standard-error text as a UTF-8 literal, converted at row creation.
        const char *message;
    } filterRows[] = {
        { "--sum below 21", { "--sum", "20-90" }, "--sum 应在 21 到 183 之间，而不是 “20-90”" },
        { "--sum upside down", { "--sum", "120-90" }, "--sum 的下限 120 大于上限 90" },
        { "--sum of a word", { "--sum", "ninety" }, "--sum 应为 21 到 183 之间的范围，如 21-183，而不是 “ninety”" },
        { "--sum without a value", { "--sum" }, "--sum 后面缺少取值" },
        { "--odd 7", { "--odd", "2-7" }, "--odd 应在 0 到 6 之间" },
        { "--ac 11", { "--ac", "7-11" }, "--ac 应在 0 到 10 之间" },
        { "--tail 5", { "--tail", "1-5" }, "--tail 应在 1 到 4 之间" },
        { "--consecutive negative", { "--consecutive", "-1-2" }, "--consecutive 应为 0 到 5 之间的范围" },
        { "--zones of two ranges", { "--zones", "1-3,1-3" }, "--zones 应为三个范围，如 1-3,1-3,1-3" },
        { "--zones with a bad range", { "--zones", "1-3,1-7,1-3" }, "--zones 应在 0 到 6 之间，而不是 “1-7”" },
        { "--repeat without --last", { "--repeat", "0-1" }, "--repeat 需要 --last：上期开奖的 6 个红球" },
        { "--last of five reds", { "--last", "01 02 03 04 05" }, "--last 应为上期开奖的 6 个不同红球" },
        { "--last with a red twice", { "--last", "01 02 03 04 05 05" }, "--last 应为上期开奖的 6 个不同红球" },
        { "--last with red 34", { "--last", "01 02 03 04 05 34" }, "--last 应为上期开奖的 6 个不同红球" },
        { "--kill 34", { "--kill", "05 34" }, "--kill：红球 34 超出 1 到 33" },
        { "--kill twice", { "--kill", "05 5" }, "--kill：红球 5 重复" },
        { "--kill of a word", { "--kill", "five" }, "--kill：" },
        { "--promise 7,5", { "--promise", "7,5" }, "中7保5 不成立" },
        { "--promise of one number", { "--promise", "5" }, "--promise 的写法是 M,T 或 中M保T" },
        { "--examples x", { "--examples", "x" }, "--examples 应为 0 到 1000 之间的整数，而不是 “x”" },
        { "unknown option", { "--fast" }, "未知选项 --fast" },
        { "two files", { "$DIR/notes.txt" }, "只能给一个文件" },
    };
    // Every table entry becomes one row with the same tool and exit code. Adding a case needs only
    // a new table line.
    for (const auto &row : filterRows) {
        QStringList extra;
        // fromUtf8 rather than fromLatin1, because some arguments, such as the --last lists, go
        // through the same path as the non-ASCII messages.
        for (const char *arg : row.args)
            extra.append(QString::fromUtf8(arg));
        QTest::addRow("wheeltool filter %s", row.name)
            << QStringLiteral("wheeltool") << filter(extra) << 2 << QString::fromUtf8(row.message);
    }

    // Prefix for the history rows: the subcommand alone, with the action and options appended.
    const auto history = [](const QStringList &extra) { return QStringList { QStringLiteral("history") } + extra; };
    // An empty extra list leaves "history" with no action at all.
    QTest::newRow("wheeltool history without action")
        << QStringLiteral("wheeltool") << history({}) << 2 << QStringLiteral("缺少 import 或 list");
    QTest::newRow("wheeltool history unknown action")
        << QStringLiteral("wheeltool") << history({ QStringLiteral("show") }) << 2
        << QStringLiteral("不认识 “show”：应为 import 或 list");
    QTest::newRow("wheeltool history import without file")
        << QStringLiteral("wheeltool") << history({ QStringLiteral("import") }) << 2
        << QStringLiteral("import 需要至少一个开奖数据文件");
    // list takes no file, so a positional path after it is refused.
    QTest::newRow("wheeltool history list with a file")
        << QStringLiteral("wheeltool") << history({ QStringLiteral("list"), QStringLiteral("$DIR/notes.txt") }) << 2
        << QStringLiteral("list 不带文件");
    // The path is substituted with the temporary folder. The expected text therefore starts at the
    // file name and its closing quote, and matches whatever folder came before it.
    QTest::newRow("wheeltool history --db missing")
        << QStringLiteral("wheeltool")
        << history({ QStringLiteral("list"), QStringLiteral("--db"), QStringLiteral("$DIR/none.mdb") }) << 2
        << QStringLiteral("none.mdb” 不存在");
    // The plain-text notes file is given as --db, so the tool has to open it and find it is not a
    // database.
    QTest::newRow("wheeltool history --db not a database")
        << QStringLiteral("wheeltool")
        << history({ QStringLiteral("import"), QStringLiteral("$DIR/notes.txt"), QStringLiteral("--db"),
               QStringLiteral("$DIR/notes.txt") })
        << 2 << QStringLiteral("notes.txt” 不是数据库文件");
    // --db is the last argument and has no value.
    QTest::newRow("wheeltool history --db without value")
        << QStringLiteral("wheeltool") << history({ QStringLiteral("list"), QStringLiteral("--db") }) << 2
        << QStringLiteral("缺少取值");
    // --replace is an import-only option, refused after list.
    QTest::newRow("wheeltool history list --replace")
        << QStringLiteral("wheeltool") << history({ QStringLiteral("list"), QStringLiteral("--replace") }) << 2
        << QStringLiteral("--replace 只用于 import");
    QTest::newRow("wheeltool history unknown option")
        << QStringLiteral("wheeltool") << history({ QStringLiteral("list"), QStringLiteral("--fast") }) << 2
        << QStringLiteral("未知选项 --fast");

    // Prefix for backtest: the subcommand and a play file. The draws come from the options each
    // row adds.
    const auto backtest = [](const QStringList &extra) {
        return QStringList { QStringLiteral("backtest"), QStringLiteral("$DIR/notes.txt") } + extra;
    };
    // Draws read from the notes file, used by the rows that test options other than the draw
    // source.
    const QStringList fromFile { QStringLiteral("--history"), QStringLiteral("$DIR/notes.txt") };
    // No play given at all, not even a file, so the tool refuses before looking at draw sources.
    QTest::newRow("wheeltool backtest without play")
        << QStringLiteral("wheeltool") << QStringList { QStringLiteral("backtest") } << 2
        << QStringLiteral("缺少方案：公式、注单文件或方案文件");
    // With neither --history nor --db given, the tool gives the same message as when both are
    // given (next row). Both cases break one rule about the draw source.
    QTest::newRow("wheeltool backtest without draws")
        << QStringLiteral("wheeltool") << backtest({}) << 2 << QStringLiteral("二者给且只给一个");
    QTest::newRow("wheeltool backtest --history and --db")
        << QStringLiteral("wheeltool")
        << backtest(fromFile + QStringList { QStringLiteral("--db"), QStringLiteral("$DIR/notes.txt") }) << 2
        << QStringLiteral("二者给且只给一个");
    // A period number shorter than the length the tool requires.
    QTest::newRow("wheeltool backtest --from short")
        << QStringLiteral("wheeltool")
        << backtest(fromFile + QStringList { QStringLiteral("--from"), QStringLiteral("2024") }) << 2
        << QStringLiteral("--from：期号“2024”应为 7 位数字");
    // Both period numbers have the right form, but the start comes after the end.
    QTest::newRow("wheeltool backtest --to before --from")
        << QStringLiteral("wheeltool")
        << backtest(fromFile
               + QStringList { QStringLiteral("--from"), QStringLiteral("2024040"), QStringLiteral("--to"),
                   QStringLiteral("2024030") })
        << 2 << QStringLiteral("--from 2024040 在 --to 2024030 之后");
    QTest::newRow("wheeltool backtest --v 99")
        << QStringLiteral("wheeltool")
        << backtest(fromFile + QStringList { QStringLiteral("--v"), QStringLiteral("99") }) << 2
        << QStringLiteral("--v 应为 1 到 33 之间的整数，而不是 “99”");
    // Exit code 1, not 2. This value is refused while the run is set up, after the options
    // themselves were accepted.
    QTest::newRow("wheeltool backtest --blues of a word")
        << QStringLiteral("wheeltool")
        << backtest(fromFile + QStringList { QStringLiteral("--blues"), QStringLiteral("x") }) << 1
        << QStringLiteral("--blues：“x” 不是数字");
    // The play file holds only a comment line. The tool reports that one line could not be read
    // and exits with 1.
    QTest::newRow("wheeltool backtest a file with no formula")
        << QStringLiteral("wheeltool") << backtest(fromFile) << 1 << QStringLiteral("公式文本有 1 行无法读取");
    QTest::newRow("wheeltool backtest unknown option")
        << QStringLiteral("wheeltool") << backtest({ QStringLiteral("--fast") }) << 2
        << QStringLiteral("未知选项 --fast");

    // Prefix for the seedtool make rows.
    const auto make = [](const QStringList &extra) { return QStringList { QStringLiteral("make") } + extra; };
    // seedtool also rejects a number with a trailing unit ("12s") with the shared --seconds
    // message.
    for (const char *value : { "1e12", "inf", "nan", "-1", "0", "12s" }) {
        QTest::addRow("seedtool make --seconds %s", value)
            << QStringLiteral("seedtool") << make({ QStringLiteral("--seconds"), QString::fromLatin1(value) }) << 2
            << seconds;
    }
    // 0 and 1 are the excluded ends of the open interval, next to a negative, a NaN and a word.
    for (const char *value : { "0", "1", "-0.1", "nan", "x" }) {
        QTest::addRow("seedtool make --uphill-rate %s", value)
            << QStringLiteral("seedtool") << make({ QStringLiteral("--uphill-rate"), QString::fromLatin1(value) }) << 2
            << QStringLiteral("--uphill-rate 要在 0 和 1 之间（不含），而不是 “%1”").arg(QString::fromLatin1(value));
    }
    QTest::newRow("seedtool make --seed of a word")
        << QStringLiteral("seedtool") << make({ QStringLiteral("--seed"), QStringLiteral("x") }) << 2
        << QStringLiteral("--seed 应为 0 到 1000000 之间的整数，而不是 “x”");
    // Only the first field "a" is named, since it is the first that fails to parse.
    QTest::newRow("seedtool make --cells of words")
        << QStringLiteral("seedtool") << make({ QStringLiteral("--cells"), QStringLiteral("a:b:c") }) << 2
        << QStringLiteral("--cells 的 v 应为 1 到 33 之间的整数，而不是 “a”");
    // Two fields instead of three are refused with the format hint.
    QTest::newRow("seedtool make --cells of two numbers")
        << QStringLiteral("seedtool") << make({ QStringLiteral("--cells"), QStringLiteral("14:5") }) << 2
        << QStringLiteral("--cells 的每一项写成 v:m:t");
    // The trailing comma leaves an empty item, which gets the same format hint as a short one.
    QTest::newRow("seedtool make --cells with an empty item")
        << QStringLiteral("seedtool") << make({ QStringLiteral("--cells"), QStringLiteral("14:5:5,") }) << 2
        << QStringLiteral("--cells 的每一项写成 v:m:t");
    // The first cell is accepted; the second parses but is not in the formula library.
    QTest::newRow("seedtool make --cells not in the library")
        << QStringLiteral("seedtool") << make({ QStringLiteral("--cells"), QStringLiteral("14:5:5,21:5:5") }) << 2
        << QStringLiteral("--cells：21:5:5 不是公式库里的一格");
    // The same cell given twice is refused as a duplicate.
    QTest::newRow("seedtool make --cells twice the same")
        << QStringLiteral("seedtool") << make({ QStringLiteral("--cells"), QStringLiteral("14:5:5,14:5:5") }) << 2
        << QStringLiteral("--cells：14:5:5 重复");
    // exact and weighting both require --cells; neither is given one here.
    QTest::newRow("seedtool exact without --cells")
        << QStringLiteral("seedtool") << QStringList { QStringLiteral("exact") } << 2
        << QStringLiteral("exact 需要 --cells");
    QTest::newRow("seedtool weighting without --cells")
        << QStringLiteral("seedtool") << QStringList { QStringLiteral("weighting") } << 2
        << QStringLiteral("weighting 需要 --cells");
    // --cells is valid, so the refusal must come from --rows 0 being below 1.
    QTest::newRow("seedtool exact --rows 0")
        << QStringLiteral("seedtool")
        << QStringList { QStringLiteral("exact"), QStringLiteral("--cells"), QStringLiteral("12:6:5"),
               QStringLiteral("--rows"), QStringLiteral("0") }
        << 2 << QStringLiteral("--rows 应为 1 到 3000 之间的整数，而不是 “0”");
    // orbits needs --group in addition to --cells.
    QTest::newRow("seedtool orbits without --group")
        << QStringLiteral("seedtool")
        << QStringList { QStringLiteral("orbits"), QStringLiteral("--cells"), QStringLiteral("12:6:5") } << 2
        << QStringLiteral("orbits 需要 --group");
    QTest::newRow("seedtool make --seed-file without a value")
        << QStringLiteral("seedtool") << make({ QStringLiteral("--seed-file") }) << 2
        << QStringLiteral("--seed-file 后面缺少取值");
    // A positional word after make is refused and quoted back.
    QTest::newRow("seedtool make stray word") << QStringLiteral("seedtool") << make({ QStringLiteral("14:5:5") }) << 2
                                              << QStringLiteral("多余的参数 “14:5:5”");
    // The verify subcommand with an unknown option. The "1" that follows is never reached as a
    // value.
    QTest::newRow("seedtool unknown option")
        << QStringLiteral("seedtool")
        << QStringList { QStringLiteral("verify"), QStringLiteral("--fast"), QStringLiteral("1") } << 2
        << QStringLiteral("未知选项 --fast");

    // The field is the largest 32-bit signed integer. The message, in English, must name it, quote
    // the whole --group value and mention the 20 positions from the first number.
    QTest::newRow("wheeltool generate --group with a huge field")
        << QStringLiteral("wheeltool")
        << QStringList { QStringLiteral("generate"), QStringLiteral("20"), QStringLiteral("5"), QStringLiteral("5"),
               QStringLiteral("--group"), QStringLiteral("affine:2147483647:1") }
        << 2 << QStringLiteral("2147483647 in “affine:2147483647:1” is too large for 20 positions");
    // A group name that matches no known group, with the whole value quoted.
    QTest::newRow("seedtool make --group naming no group")
        << QStringLiteral("seedtool") << make({ QStringLiteral("--group"), QStringLiteral("zz:1") }) << 2
        << QStringLiteral("--group：“zz:1” names no group");
    // 64 is outside 1 to 33 and is quoted back.
    QTest::newRow("seedtool make --symmetry 64")
        << QStringLiteral("seedtool") << make({ QStringLiteral("--symmetry"), QStringLiteral("64") }) << 2
        << QStringLiteral("--symmetry 应为 1 到 33 之间的整数，而不是 “64”");
    // The binary file from the fixture is read as a table of runs. It is refused for not being
    // UTF-8, with exit code 1.
    QTest::newRow("seedtool report --runs of a binary file")
        << QStringLiteral("seedtool")
        << QStringList { QStringLiteral("report"), QStringLiteral("--runs"), QStringLiteral("$DIR/runs/noise.bin") }
        << 1 << QStringLiteral("不是运行记录表：不是 UTF-8 文本");
    // A UTF-8 text whose first line is not the expected header is refused with exit code 1.
    QTest::newRow("seedtool make --runs of a text that is no table")
        << QStringLiteral("seedtool") << make({ QStringLiteral("--runs"), QStringLiteral("$DIR/runs/notes2.txt") }) << 1
        << QStringLiteral("不是运行记录表：第 1 行不是 v m t rows greedy seconds");
    // Prefix for prize: play file, a draw and a favourites list. Only the favourites vary between
    // rows.
    const auto prize = [](const QString &favourites) {
        return QStringList { QStringLiteral("prize"), QStringLiteral("$DIR/notes.txt"), QStringLiteral("--draw"),
            QStringLiteral("01 05 12 19 25 33 + 07"), QStringLiteral("--favourites"), favourites };
    };
    // 34 is the first red out of range in the list. The message names just that one, although 35
    // to 40 are out of range too.
    QTest::newRow("wheeltool prize --favourites beyond 33")
        << QStringLiteral("wheeltool") << prize(QStringLiteral("1 2 3 4 5 6 34 35 36 37 38 39 40")) << 1
        << QStringLiteral("--favourites：红球 34 超出 1 到 33");
    // 7 appears twice and is named as the repeated red.
    QTest::newRow("wheeltool prize --favourites twice the same")
        << QStringLiteral("wheeltool") << prize(QStringLiteral("1 2 3 4 5 6 7 7")) << 1
        << QStringLiteral("--favourites：红球 7 重复");
    // A signed number is refused as signed, not read as negative six.
    QTest::newRow("wheeltool prize --favourites signed")
        << QStringLiteral("wheeltool") << prize(QStringLiteral("1 2 3 4 5 -6")) << 1
        << QStringLiteral("--favourites：“-6” 带有正负号");
    // The sign sits in the draw instead, and no --favourites is given.
    QTest::newRow("wheeltool prize --draw signed")
        << QStringLiteral("wheeltool")
        << QStringList { QStringLiteral("prize"), QStringLiteral("$DIR/notes.txt"), QStringLiteral("--draw"),
               QStringLiteral("01 05 12 19 25 -33 + 07") }
        << 1 << QStringLiteral("开奖号码：“-33” 带有正负号");

    // Builds the makedb command line from one seed folder. The output goes into the temporary
    // folder, so a database written despite the refusal would change the listing.
    const auto makedb = [](const QString &seedDir) {
        return QStringList { QStringLiteral("--schema"), QStringLiteral("$SCHEMA"), QStringLiteral("--seed-dir"),
            seedDir, QStringLiteral("--output"), QStringLiteral("$DIR/Data.mdb") };
    };
    // $DIR/seed is never created, so the folder does not exist.
    QTest::newRow("makedb --seed-dir missing")
        << QStringLiteral("makedb") << makedb(QStringLiteral("$DIR/seed")) << 1 << QStringLiteral("is not a folder");
    // A file where a folder is expected gets the same message as a missing folder.
    QTest::newRow("makedb --seed-dir a file") << QStringLiteral("makedb") << makedb(QStringLiteral("$DIR/notes.txt"))
                                              << 1 << QStringLiteral("is not a folder");
    // The empty folder exists but holds no seed file.
    QTest::newRow("makedb --seed-dir empty") << QStringLiteral("makedb") << makedb(QStringLiteral("$DIR/empty")) << 1
                                             << QStringLiteral("holds no seed file");
    // $DIR itself holds notes.txt, whose only line is a comment, so the files found hold no
    // formula.
    QTest::newRow("makedb --seed-dir with a file of no formula")
        << QStringLiteral("makedb") << makedb(QStringLiteral("$DIR")) << 1 << QStringLiteral("hold no formula");
    // QString() yields an empty argument for --seed-dir, refused like a missing folder.
    QTest::newRow("makedb --seed-dir given empty")
        << QStringLiteral("makedb") << makedb(QString()) << 1 << QStringLiteral("is not a folder");
    // The seed folder is valid only in form; the extra trailing word is refused first with its own
    // message.
    QTest::newRow("makedb stray word") << QStringLiteral("makedb")
                                       << makedb(QStringLiteral("$DIR/empty")) + QStringList { QStringLiteral("extra") }
                                       << 1 << QStringLiteral("unexpected argument \"extra\"");

    // "-x" is not taken as a password. The message tells how to pass a password that starts with a
    // dash.
    QTest::newRow("scramble unknown option") << QStringLiteral("scramble") << QStringList { QStringLiteral("-x") } << 2
                                             << QStringLiteral("以 - 开头的密码请写成 scramble -- <密码>");

    // Every makeballs row expects only the usage text with exit code 1: an empty name, an option,
    // or two folders.
    QTest::newRow("makeballs empty folder name")
        << QStringLiteral("makeballs") << QStringList { QString() } << 1 << QStringLiteral("usage: makeballs");
    QTest::newRow("makeballs option") << QStringLiteral("makeballs") << QStringList { QStringLiteral("--help") } << 1
                                      << QStringLiteral("usage: makeballs");
    QTest::newRow("makeballs two folders")
        << QStringLiteral("makeballs") << QStringList { QStringLiteral("$DIR/a"), QStringLiteral("$DIR/b") } << 1
        << QStringLiteral("usage: makeballs");
}

// Builds a fresh fixture, fills in the placeholders, runs the tool, and then checks exit status,
// standard error, exit code, empty standard output and an unchanged folder tree.
void TestToolArguments::badArgumentIsRefused()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    // A new temporary folder per row, removed when dir goes out of scope, so no row sees files
    // from another.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("empty")));
    QFile notes(dir.filePath(QStringLiteral("notes.txt")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    QVERIFY(notes.write("# no formula here\n") > 0);
    // Closing flushes the file before the tool reads it.
    notes.close();
    // Files that are no table of runs, in a folder of their own (makedb reads every file of $DIR).
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("runs")));
    QFile notes2(dir.filePath(QStringLiteral("runs/notes2.txt")));
    QVERIFY(notes2.open(QIODevice::WriteOnly));
    QVERIFY(notes2.write("a few words\nand more\n") > 0);
    notes2.close();
    QFile noise(dir.filePath(QStringLiteral("runs/noise.bin")));
    QVERIFY(noise.open(QIODevice::WriteOnly));
    // 14 bytes: the start of an ELF header, NULs and bytes that are no UTF-8.
    static const char kNoise[] = "\x7f"
                                 "ELF\x02\x01\x01\0\0\0\xff\xfe\x80\x81";
    // sizeof counts the NUL the literal adds at its end, so one is taken off. strlen could not be
    // used because the bytes contain NULs.
    QVERIFY(noise.write(kNoise, sizeof kNoise - 1) == qint64(sizeof kNoise - 1));
    noise.close();
    // Taken after the fixture is complete. A file the tool creates, deletes or renames anywhere
    // under the folder makes the final comparison fail.
    const QStringList before = listing(dir.path());
    const QString schema = qEnvironmentVariable("WHEEL_SOURCE_DIR") + QStringLiteral("/Data/schema.sql");
    // Each argument is edited in place. Rows without placeholders are left unchanged, and makedb
    // rows get both the folder and the schema path.
    for (QString &arg : args)
        arg.replace(QStringLiteral("$DIR"), dir.path()).replace(QStringLiteral("$SCHEMA"), schema);

    QProcess process;
    // Relative outputs of the tool land in the temporary folder and are caught by the listing
    // check.
    process.setWorkingDirectory(dir.path());
    // The same path that initTestCase checked for existence.
    process.start(qEnvironmentVariable("WHEEL_TOOLS_DIR") + u'/' + tool, args);
    QVERIFY(process.waitForStarted());
    // Standard input gets end-of-file at once. A tool that reads from it ends instead of blocking
    // until the 20-second timeout.
    process.closeWriteChannel();
    // A refusal is immediate; a tool that took the argument would be searching still.
    QVERIFY2(process.waitForFinished(20000), "the tool did not refuse the argument at once");
    // A crash ends the row here, before an exit code that would mean nothing is compared.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    // On failure the actual standard-error text is printed, to show which message the tool gave
    // instead.
    QVERIFY2(err.contains(message), qPrintable(err));
    QCOMPARE(process.exitCode(), exitCode);
    // A refusal must print nothing to standard output, not even partial results.
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), QString());
    // Only names are compared, so this catches added or removed entries, not a change to the
    // contents of an existing file.
    QCOMPARE(listing(dir.path()), before);
}

// Runs with a QCoreApplication, since only processes and files are used and no GUI is needed.
QTEST_GUILESS_MAIN(TestToolArguments)
#include "tst_tools_arguments.moc"
