// The ball pictures the build draws into Data/balls: 33 red (chosen) and 33
// white (free) balls, 38 x 38, each showing its own legible number.

#include "TestSupport.h"
#include "paint/BallImage.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString ballsDir()
{
    return qEnvironmentVariable("WHEEL_DATA_DIR") + QStringLiteral("/balls");
}

QString fileOf(const QString &kind, int number)
{
    return ballsDir() + u'/' + kind + QStringLiteral("%1.png").arg(number, 2, 10, QLatin1Char('0'));
}

int luminance(QRgb c)
{
    return (299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c)) / 1000;
}

bool isReddish(QRgb c)
{
    return qRed(c) > qGreen(c) + 70 && qRed(c) > qBlue(c) + 70;
}

bool isLight(QRgb c)
{
    return qRed(c) > 185 && qGreen(c) > 185 && qBlue(c) > 185;
}

} // namespace

class TestBalls final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("WHEEL_DATA_DIR"), "WHEEL_DATA_DIR is not set");
        QVERIFY2(QDir(ballsDir()).exists(), qPrintable(ballsDir()));
    }

    void picture_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("number");
        for (const QString &kind : { QStringLiteral("red"), QStringLiteral("white") }) {
            for (int n = 1; n <= 33; ++n)
                QTest::addRow("%s%02d", qPrintable(kind), n) << kind << n;
        }
    }

    // Every picture exists, fits the board's 38-pixel cell, is a round ball on
    // a transparent ground, has the colour of its state and a number that
    // stands out from the ball.
    void picture()
    {
        QFETCH(QString, kind);
        QFETCH(int, number);
        const QImage loaded(fileOf(kind, number));
        QVERIFY2(!loaded.isNull(), qPrintable(fileOf(kind, number)));
        QCOMPARE(loaded.size(), QSize(38, 38));
        const QImage image = loaded.convertToFormat(QImage::Format_ARGB32);

        // The ground around the ball is transparent.
        for (const QPoint corner : { QPoint(0, 0), QPoint(37, 0), QPoint(0, 37), QPoint(37, 37) })
            QCOMPARE(qAlpha(image.pixel(corner)), 0);

        // Most of the ball's surface has the colour of its state.
        int opaque = 0;
        int inColour = 0;
        for (int y = 0; y < 38; ++y) {
            for (int x = 0; x < 38; ++x) {
                const QRgb c = image.pixel(x, y);
                if (qAlpha(c) < 250)
                    continue;
                ++opaque;
                if (kind == QLatin1String("red") ? isReddish(c) : isLight(c))
                    ++inColour;
            }
        }
        QVERIFY2(opaque > 800, qPrintable(QStringLiteral("only %1 opaque pixels").arg(opaque)));
        QVERIFY2(inColour * 2 > opaque,
            qPrintable(QStringLiteral("%1 of %2 pixels in the ball's colour").arg(inColour).arg(opaque)));

        // The number in the middle: enough strokes of a colour far from the ball's.
        int strokes = 0;
        int ground = 0;
        for (int y = 12; y < 27; ++y) {
            for (int x = 7; x < 31; ++x) {
                const QRgb c = image.pixel(x, y);
                const bool red = kind == QLatin1String("red");
                if (red ? luminance(c) > 225 : luminance(c) < 80)
                    ++strokes;
                else if (red ? isReddish(c) : isLight(c))
                    ++ground;
            }
        }
        QVERIFY2(strokes >= 25, qPrintable(QStringLiteral("only %1 pixels of the number").arg(strokes)));
        QVERIFY2(ground >= 100, qPrintable(QStringLiteral("only %1 pixels of ball around the number").arg(ground)));
    }

    // Each ball shows its own number: no two pictures of one kind are alike,
    // and a ball's red and white pictures differ.
    void numbersDiffer()
    {
        for (const QString &kind : { QStringLiteral("red"), QStringLiteral("white") }) {
            QSet<QByteArray> seen;
            for (int n = 1; n <= 33; ++n) {
                const QImage image = QImage(fileOf(kind, n)).convertToFormat(QImage::Format_ARGB32);
                const QByteArray pixels(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes());
                QVERIFY2(!seen.contains(pixels), qPrintable(fileOf(kind, n)));
                seen.insert(pixels);
            }
        }
        for (int n = 1; n <= 33; ++n)
            QVERIFY(QImage(fileOf(QStringLiteral("red"), n)) != QImage(fileOf(QStringLiteral("white"), n)));
    }

    // makeballs --ico writes the Windows icon file: the program's red ball in
    // the five sizes Windows shows, each picture exactly the drawn icon (rows
    // the right way up, alpha kept), the largest PNG-compressed.
    void windowsIconFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("icon folder/ssqwheel.ico"));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("icon folder"))));
        const ToolRun run = runTool(QStringLiteral("makeballs"), { QStringLiteral("--ico"), file });
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));

        QImageReader reader(file, "ico");
        QCOMPARE(reader.imageCount(), 5);
        const int sizes[] = { 16, 24, 32, 48, 256 };
        for (int i = 0; i < 5; ++i) {
            QVERIFY(reader.jumpToImage(i));
            const QImage read = reader.read();
            QVERIFY2(!read.isNull(), qPrintable(reader.errorString()));
            const QImage drawn = BallImage::drawIcon(sizes[i]).convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(read.convertToFormat(QImage::Format_ARGB32), drawn);
        }
        QFile bytes(file);
        QVERIFY(bytes.open(QIODevice::ReadOnly));
        const QByteArray content = bytes.readAll();
        QVERIFY(content.contains("\x89PNG"));
    }
};

QTEST_GUILESS_MAIN(TestBalls)
#include "tst_tools_balls.moc"
