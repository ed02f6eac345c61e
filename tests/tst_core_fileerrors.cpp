// Why a file could not be written, in Chinese; a full disk says so.

#include "core/errors.h"
#include "core/fileerrors.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The Linux device that answers every write with "no space left on device".
// It must be the device: opening a missing one would make a plain file.
bool haveFullDevice()
{
    const QFileInfo full(QStringLiteral("/dev/full"));
    return full.exists() && !full.isFile() && !full.isDir() && !full.isSymLink();
}

const QRegularExpression kEnglishWord(QStringLiteral("[A-Za-z]{3,}"));

} // namespace

class TestFileErrors final : public QObject
{
    Q_OBJECT

private slots:
    void reasonsInChinese_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("systemText");
        QTest::addColumn<QString>("reason");
        QTest::newRow("disk full") << int(QFileDevice::ResourceError) << QStringLiteral("No space left on device")
                                   << QStringLiteral("磁盘已满");
        QTest::newRow("full, text lost") << int(QFileDevice::ResourceError) << QStringLiteral("Unknown error")
                                         << QStringLiteral("磁盘已满");
        QTest::newRow("quota") << int(QFileDevice::WriteError) << QStringLiteral("Disk quota exceeded")
                               << QStringLiteral("磁盘已满");
        QTest::newRow("permission") << int(QFileDevice::OpenError) << QStringLiteral("Permission denied")
                                    << QStringLiteral("没有权限");
        QTest::newRow("no folder") << int(QFileDevice::OpenError) << QStringLiteral("No such file or directory")
                                   << QStringLiteral("不存在");
        QTest::newRow("read-only") << int(QFileDevice::OpenError) << QStringLiteral("Read-only file system")
                                   << QStringLiteral("只读");
        QTest::newRow("nothing said") << int(QFileDevice::WriteError) << QStringLiteral("Unknown error")
                                      << QStringLiteral("原因不明");
    }

    void reasonsInChinese()
    {
        QFETCH(int, error);
        QFETCH(QString, systemText);
        QFETCH(QString, reason);
        const QString text = fileErrorReason(QFileDevice::FileError(error), systemText);
        QVERIFY2(text.contains(reason), qPrintable(text));
        QVERIFY2(!text.contains(kEnglishWord), qPrintable(text));
    }

    // A reason this program does not know (a Chinese system's own text, say) is passed on.
    void unknownReasonPassesOn()
    {
        QCOMPARE(fileErrorReason(QFileDevice::WriteError, QStringLiteral("设备上没有空间")),
            QStringLiteral("设备上没有空间"));
    }

    // Writing to a device that is full: small writes fill Qt's buffer first and
    // fail only when it is flushed, large ones go straight to the system.
    void fullDeviceSaysDiskFull_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("buffered") << 7;
        QTest::newRow("direct") << 100000;
    }

    void fullDeviceSaysDiskFull()
    {
        if (!haveFullDevice())
            QSKIP("no /dev/full device here");
        QFETCH(int, size);
        QFile full(QStringLiteral("/dev/full"));
        QVERIFY(full.open(QIODevice::WriteOnly | QIODevice::ExistingOnly));
        try {
            writeAll(full, QByteArray(size, 'x'), QStringLiteral("双色球.txt"));
            QFAIL("writing to a full device reported success");
        } catch (const FileError &e) {
            const QString text = e.message();
            QVERIFY2(text.contains(QStringLiteral("双色球.txt")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("磁盘已满")), qPrintable(text));
            QVERIFY2(!QString(text).remove(QStringLiteral("双色球.txt")).contains(kEnglishWord), qPrintable(text));
        }
    }

    void writesEverything()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("out.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray bytes(70000, 'y');
        writeAll(file, bytes, file.fileName());
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
    }
};

QTEST_GUILESS_MAIN(TestFileErrors)
#include "tst_core_fileerrors.moc"
