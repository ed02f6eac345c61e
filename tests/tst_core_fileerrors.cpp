// Why a file could not be written, in Chinese; a full disk says so.

#include "core/errors.h"
#include "core/fileerrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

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

    // A reason this program does not know is passed on when it is Chinese (a
    // Chinese system's own text); English is never passed on: the kind of
    // failure is said instead.
    void unknownReason_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("systemText");
        QTest::addColumn<QString>("reason");
        QTest::newRow("Chinese system text")
            << int(QFileDevice::WriteError) << QStringLiteral("设备上没有空间") << QStringLiteral("设备上没有空间");
        QTest::newRow("English, writing")
            << int(QFileDevice::WriteError) << QStringLiteral("Strange device fault") << QStringLiteral("写入出错");
        QTest::newRow("English, opening")
            << int(QFileDevice::OpenError) << QStringLiteral("Strange device fault") << QStringLiteral("无法打开文件");
        QTest::newRow("English, no kind") << int(QFileDevice::UnspecifiedError)
                                          << QStringLiteral("Strange device fault") << QStringLiteral("原因不明");
    }

    void unknownReason()
    {
        QFETCH(int, error);
        QFETCH(QString, systemText);
        QFETCH(QString, reason);
        QCOMPARE(fileErrorReason(QFileDevice::FileError(error), systemText), reason);
    }

    // Every system error a file operation can meet reads in Chinese, whether
    // the text comes from the system in the locale the program runs in or as
    // Qt's English ("Operation not permitted" from a failed export).
    void systemErrorsInChinese_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("reason");
        QTest::newRow("EPERM") << EPERM << QStringLiteral("不允许");
        QTest::newRow("EACCES") << EACCES << QStringLiteral("没有权限");
        QTest::newRow("ENOSPC") << ENOSPC << QStringLiteral("磁盘已满");
        QTest::newRow("EROFS") << EROFS << QStringLiteral("只读");
        QTest::newRow("ENOENT") << ENOENT << QStringLiteral("不存在");
        QTest::newRow("ENOTDIR") << ENOTDIR << QStringLiteral("不是文件夹");
        QTest::newRow("EISDIR") << EISDIR << QStringLiteral("文件夹");
        QTest::newRow("EEXIST") << EEXIST << QStringLiteral("已存在");
        QTest::newRow("EMFILE") << EMFILE << QStringLiteral("太多");
        QTest::newRow("EFBIG") << EFBIG << QStringLiteral("太大");
        QTest::newRow("EIO") << EIO << QStringLiteral("读写出错");
        QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << QStringLiteral("太长");
        QTest::newRow("EBUSY") << EBUSY << QStringLiteral("正忙");
        QTest::newRow("EXDEV") << EXDEV << QStringLiteral("跨设备");
        QTest::newRow("EINVAL") << EINVAL << QStringLiteral("无效");
    }

    void systemErrorsInChinese()
    {
        QFETCH(int, number);
        QFETCH(QString, reason);
        QVERIFY2(systemErrorReason(number).contains(reason), qPrintable(systemErrorReason(number)));
        // The system's own text, as Qt passes it on with the failure.
        const QString systemText = QString::fromLocal8Bit(std::strerror(number));
        for (const auto error : { QFileDevice::OpenError, QFileDevice::WriteError }) {
            const QString text = fileErrorReason(error, systemText);
            QCOMPARE(text, systemErrorReason(number));
            QVERIFY2(!text.contains(kEnglishWord), qPrintable(text));
        }
    }

    // A file that cannot be made says why in Chinese: a folder the player may not write into.
    void refusedFileSaysWhyInChinese()
    {
        QTemporaryDir dir;
        const QString locked = dir.filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkdir(locked));
        QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        QFile probe(locked + QStringLiteral("/x.txt"));
        if (probe.open(QIODevice::WriteOnly))
            QSKIP("this user may write anywhere (root)");
        try {
            saveFileWhole(locked + QStringLiteral("/双色球.txt"), QByteArrayLiteral("01 02 03 04 05 06\r\n"));
            QFAIL("saving into a read-only folder reported success");
        } catch (const FileError &e) {
            const QString text = e.message().remove(locked + QStringLiteral("/双色球.txt"));
            QVERIFY2(!text.contains(kEnglishWord), qPrintable(e.message()));
            QVERIFY2(text.contains(QStringLiteral("没有权限")), qPrintable(e.message()));
        }
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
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
