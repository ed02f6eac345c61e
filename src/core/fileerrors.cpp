#include "fileerrors.h"

#include "errors.h"

#include <QHash>
#include <QSaveFile>

namespace {

// Qt's own texts for the common system errors and the C library's texts for
// a few more, as they read without a translation.
const QHash<QString, QString> &knownReasons()
{
    static const QHash<QString, QString> reasons {
        { QStringLiteral("No space left on device"), QStringLiteral("磁盘已满（设备上没有剩余空间）") },
        { QStringLiteral("Disk quota exceeded"), QStringLiteral("磁盘已满（超出了磁盘配额）") },
        { QStringLiteral("There is not enough space on the disk."), QStringLiteral("磁盘已满（磁盘空间不足）") },
        { QStringLiteral("Permission denied"), QStringLiteral("没有权限（拒绝访问）") },
        { QStringLiteral("Access is denied."), QStringLiteral("没有权限（拒绝访问）") },
        { QStringLiteral("Read-only file system"), QStringLiteral("文件系统是只读的") },
        { QStringLiteral("No such file or directory"), QStringLiteral("文件或文件夹不存在") },
        { QStringLiteral("Too many open files"), QStringLiteral("打开的文件太多") },
        { QStringLiteral("File too large"), QStringLiteral("文件太大") },
        { QStringLiteral("Input/output error"), QStringLiteral("设备读写出错") },
        { QStringLiteral("Is a directory"), QStringLiteral("这是一个文件夹") },
        { QStringLiteral("File name too long"), QStringLiteral("文件名太长") },
        { QStringLiteral("Writing canceled by application"), QStringLiteral("写入被取消") },
    };
    return reasons;
}

} // namespace

QString fileErrorReason(QFileDevice::FileError error, const QString &systemText)
{
    const QString text = systemText.trimmed();
    const auto known = knownReasons().constFind(text);
    if (known != knownReasons().constEnd())
        return *known;
    // Qt marks a write that failed for want of room as a resource error,
    // whatever text came with it.
    if (error == QFileDevice::ResourceError)
        return QStringLiteral("磁盘已满（设备上没有剩余空间）");
    if (text.isEmpty() || text == QStringLiteral("Unknown error"))
        return QStringLiteral("原因不明");
    return text;
}

QString fileErrorReason(const QFileDevice &file)
{
    return fileErrorReason(file.error(), file.errorString());
}

void writeAll(QFileDevice &file, const QByteArray &bytes, const QString &shownName)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            break;
        done += written;
    }
    if (done < bytes.size() || !file.flush())
        throw FileError(QStringLiteral("无法写入文件 “%1”：%2").arg(shownName, fileErrorReason(file)));
}

void saveFileWhole(const QString &fileName, const QByteArray &bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("无法创建文件 “%1”：%2").arg(fileName, fileErrorReason(file)));
    try {
        // Flushed before commit: a buffer that cannot be written out must fail here, with its reason.
        writeAll(file, bytes, fileName);
    } catch (const FileError &) {
        file.cancelWriting();
        throw;
    }
    if (!file.commit())
        throw FileError(QStringLiteral("无法保存文件 “%1”：%2").arg(fileName, fileErrorReason(file)));
}
