// The password scrambler: DecryptString as Config.ini passwords are read,
// and EncryptString, its other half used by the scramble tool.

#include "TestSupport.h"
#include "core/errors.h"
#include "db/ADOHelper.h"
#include "db/AppSettings.h"

#include <QtTest>

namespace {
// Thirteen characters long, so the 22-character case in decrypt_data must reuse the key from its
// start after the 13th character.
const QString key = QStringLiteral("ABCDEFGHIJKLM");
}

// Data-driven: each _data slot adds named rows, and the matching slot runs once per row with the
// values fetched by column name.
class TestScrambler final : public QObject
{
    Q_OBJECT

private slots:
    void decrypt_data();
    void decrypt();
    void decryptFailure_data();
    void decryptFailure();
    void roundTrip_data();
    void roundTrip();
    void encryptRefuses_data();
    void encryptRefuses();
};

void TestScrambler::decrypt_data()
{
    QTest::addColumn<QString>("scrambled");
    QTest::addColumn<QString>("plain");

    // Vectors worked out by hand and with an independent implementation.
    QTest::newRow("2+2m, m=1") << QStringLiteral("1030") << QStringLiteral("a");
    // The layout follows the row names: two hex digits of seed, then two per character, so m
    // characters make 2+2m. One extra digit after the pairs is ignored, while a text of exactly
    // three characters has its one trailing digit read.
    QTest::newRow("2+2m+1, m=1: lone tail ignored") << QStringLiteral("10307") << QStringLiteral("a");
    QTest::newRow("3 characters: one-digit tail read") << QStringLiteral("103") << QStringLiteral("2");
    QTest::newRow("2+2m, m=7") << QStringLiteral("5A86B95FC6779A48") << QStringLiteral("mub#ket");
    QTest::newRow("2+2m+1, m=7") << QStringLiteral("5A86B95FC6779A48F") << QStringLiteral("mub#ket");
    // Hex digits are accepted in either case; the lower-case and upper-case spellings must decode
    // to the same text.
    QTest::newRow("lower-case digits") << QStringLiteral("c3b65d8d8fd086744cc7") << QStringLiteral("Passw0rd!");
    QTest::newRow("upper-case digits") << QStringLiteral("C3CEDDF7B5A6246F05A6") << QStringLiteral("Passw0rd!");
    // t <= seed: c = t + 255 - seed (with 256 this would read "B").
    QTest::newRow("wrap uses 255") << QStringLiteral("F073") << QStringLiteral("A");
    // By the formula above, t = 0 with seed 240 gives c = 0 + 255 - 240 = 15, which is the
    // expected character code 0x0f.
    QTest::newRow("t = 0, seed = 240") << QStringLiteral("F041") << QStringLiteral("\x0f");
    // 22 characters: the 13-character key is walked round again.
    QTest::newRow("key walked cyclically")
        << QStringLiteral("7EFE5D8ABD6996F12AC27CA488B55F93B76F91F76EE855") << QStringLiteral("A long pass phrase 123");
}

void TestScrambler::decrypt()
{
    QFETCH(QString, scrambled);
    QFETCH(QString, plain);
    // DbWatch collects any message that decoding reports; a good decode must report none.
    DbWatch watch;
    QCOMPARE(DecryptString(scrambled, key), plain);
    QCOMPARE(watch.messages, QStringList());
}

void TestScrambler::decryptFailure_data()
{
    QTest::addColumn<QString>("scrambled");
    QTest::addColumn<QString>("usedKey");
    QTest::addColumn<QString>("detail");

    // Each detail is a fragment the message must contain, and positions count from 1. In "1030X1"
    // the X is the fifth character, hence position 5.
    QTest::newRow("empty") << QString() << key << QStringLiteral("第 1 个字符处缺少");
    QTest::newRow("one character") << QStringLiteral("1") << key << QStringLiteral("第 3 个字符处缺少");
    QTest::newRow("two characters: seed only") << QStringLiteral("AB") << key << QStringLiteral("第 3 个字符处缺少");
    QTest::newRow("bad digit in seed") << QStringLiteral("G030") << key << QStringLiteral("第 1 个字符不是");
    QTest::newRow("bad digit in a pair") << QStringLiteral("1030X1") << key << QStringLiteral("第 5 个字符不是");
    QTest::newRow("blank inside") << QStringLiteral("10 0") << key << QStringLiteral("第 3 个字符不是");
    QTest::newRow("bad one-digit tail") << QStringLiteral("10Z") << key << QStringLiteral("第 3 个字符不是");
    // An empty key is refused even when the scrambled text is well formed.
    QTest::newRow("empty key") << QStringLiteral("1030") << QString() << QStringLiteral("密钥为空");
}

void TestScrambler::decryptFailure()
{
    QFETCH(QString, scrambled);
    QFETCH(QString, usedKey);
    QFETCH(QString, detail);
    DbWatch watch;
    // On failure DecryptString returns an empty string instead of throwing, and reports the error
    // through the watched channel.
    QCOMPARE(DecryptString(scrambled, usedKey), QString());
    QCOMPARE(watch.messages.size(), 1);
    // The report is three lines separated by a bare carriage return: the function name, the
    // exception class, and then the detail.
    const QStringList lines = watch.messages.first().split(u'\r');
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QStringLiteral("函数名：DecryptString"));
    QCOMPARE(lines.at(1), QStringLiteral("异常类名：ConversionError"));
    QVERIFY2(lines.at(2).startsWith(QStringLiteral("异常信息：")), qPrintable(lines.at(2)));
    // The quoting check below runs only for texts longer than one character: an empty text is
    // contained in any string, and a lone digit could match a position number in the message.
    QVERIFY2(lines.at(2).contains(detail), qPrintable(lines.at(2)));
    // The scrambled text is as good as the password: never quoted.
    if (scrambled.size() > 1)
        QVERIFY(!watch.messages.first().contains(scrambled));
}

void TestScrambler::roundTrip_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<int>("seed");

    // The seed is passed explicitly, so each case is reproducible, and each case is checked under
    // two keys.
    QTest::newRow("default password") << QStringLiteral("mub#ket") << 0x5A;
    QTest::newRow("seed 0") << QStringLiteral("secret") << 0;
    QTest::newRow("seed 255") << QStringLiteral("secret") << 255;
    QTest::newRow("blanks kept") << QStringLiteral(" two words ") << 17;
    QTest::newRow("longer than the key") << QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz") << 200;
    // Codes 1 and 255 are the outer values EncryptString accepts. Code 0 is refused in
    // encryptRefuses, and so are codes above 255.
    QTest::newRow("code 1 and code 255") << (QString(QChar(1)) + QChar(255) + QChar(255) + QChar(1)) << 128;
    // These letters have codes no higher than 255, so they are accepted, unlike the Chinese
    // characters refused in encryptRefuses.
    QTest::newRow("Latin-1 letters") << QStringLiteral("Grüße") << 99;
    QTest::newRow("quote and semicolon") << QStringLiteral("a'b;c\"d") << 3;
}

void TestScrambler::roundTrip()
{
    QFETCH(QString, plain);
    QFETCH(int, seed);
    DbWatch watch;
    for (const QString &k : { key, AppSettings::defaultScramblerKey() }) {
        const QString scrambled = EncryptString(plain, k, seed);
        // A two-digit seed plus two digits per character, so "secret" (6 characters) becomes 14.
        QCOMPARE(scrambled.size(), 2 + 2 * plain.size());
        // The first two characters read as hex give back the seed; seed 255 reads back as 255
        // whether its digits are upper- or lower-case.
        QCOMPARE(scrambled.left(2).toInt(nullptr, 16), seed);
        QVERIFY(!scrambled.contains(plain));
        QCOMPARE(DecryptString(scrambled, k), plain);
    }
    QCOMPARE(watch.messages, QStringList());
}

void TestScrambler::encryptRefuses_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<int>("seed");

    // These cover refused input: a character outside codes 1 to 255, and a seed outside 0 to 255.
    QTest::newRow("Chinese character") << QStringLiteral("密码") << 10;
    QTest::newRow("NUL character") << QString(QChar(0)) << 255;
    QTest::newRow("seed below 0") << QStringLiteral("abc") << -1;
    QTest::newRow("seed above 255") << QStringLiteral("abc") << 256;
}

void TestScrambler::encryptRefuses()
{
    QFETCH(QString, plain);
    QFETCH(int, seed);
    // Unlike DecryptString, which reports and returns empty, EncryptString throws ConversionError
    // on refused input.
    QVERIFY_THROWS_EXCEPTION(ConversionError, EncryptString(plain, key, seed));
}

QTEST_GUILESS_MAIN(TestScrambler)
#include "tst_db_scrambler.moc"
