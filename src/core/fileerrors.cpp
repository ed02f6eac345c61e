#include "fileerrors.h"

#include "errors.h"
#include "numbertext.h"

#include <QHash>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace {

// The system's reasons by error number, in Chinese. The system's own text for
// each is looked up at run time (it follows the locale the program runs in),
// and its English text is matched as well, for texts that come from elsewhere.
struct SystemReason
{
    int number;
    const char *english;
    const char *chinese;
};

const SystemReason kSystemReasons[] = {
    { ENOSPC, "No space left on device", "磁盘已满（设备上没有剩余空间）" },
#ifdef EDQUOT
    { EDQUOT, "Disk quota exceeded", "磁盘已满（超出了磁盘配额）" },
#endif
    { EPERM, "Operation not permitted", "不允许这样操作（没有权限，或文件被锁定）" },
    { EACCES, "Permission denied", "没有权限（拒绝访问）" },
    { EROFS, "Read-only file system", "文件系统是只读的" },
    { ENOENT, "No such file or directory", "文件或文件夹不存在" },
    { ENOTDIR, "Not a directory", "路径中有一项不是文件夹" },
    { EISDIR, "Is a directory", "这是一个文件夹" },
    { EEXIST, "File exists", "文件已存在" },
    { EMFILE, "Too many open files", "打开的文件太多" },
    { ENFILE, "Too many open files in system", "系统打开的文件太多" },
    { EFBIG, "File too large", "文件太大" },
    { EIO, "Input/output error", "设备读写出错" },
    { ENAMETOOLONG, "File name too long", "文件名太长" },
    { EBUSY, "Device or resource busy", "设备或文件正忙" },
#ifdef ETXTBSY
    { ETXTBSY, "Text file busy", "文件正在使用中" },
#endif
    { EXDEV, "Invalid cross-device link", "不能跨设备移动文件" },
    { ENOTEMPTY, "Directory not empty", "文件夹不是空的" },
    { EINVAL, "Invalid argument", "文件名或参数无效" },
    { ENXIO, "No such device or address", "设备不存在" },
    { ENODEV, "No such device", "设备不存在" },
#ifdef ELOOP
    { ELOOP, "Too many levels of symbolic links", "符号链接层数太多" },
#endif
    { EAGAIN, "Resource temporarily unavailable", "资源暂时不可用，请稍后再试" },
    { EINTR, "Interrupted system call", "操作被中断" },
    { ENOMEM, "Cannot allocate memory", "内存不足" },
#ifdef ESTALE
    { ESTALE, "Stale file handle", "网络文件已失效" },
#endif
#ifdef ETIMEDOUT
    { ETIMEDOUT, "Connection timed out", "连接超时" },
#endif
};

// Texts of Qt and of Windows that are not a system error number's.
const QHash<QString, QString> &otherReasons()
{
    static const QHash<QString, QString> reasons {
        { QStringLiteral("There is not enough space on the disk."), QStringLiteral("磁盘已满（磁盘空间不足）") },
        { QStringLiteral("Access is denied."), QStringLiteral("没有权限（拒绝访问）") },
        { QStringLiteral("Writing canceled by application"), QStringLiteral("写入被取消") },
        { QStringLiteral("Destination file exists"), QStringLiteral("目标文件已存在") },
        { QStringLiteral("Cannot remove source file"), QStringLiteral("无法删除原文件") },
        { QStringLiteral("The file cannot be opened."), QStringLiteral("无法打开文件") },
    };
    return reasons;
}

const QHash<QString, QString> &knownReasons()
{
    static const QHash<QString, QString> reasons = [] {
        QHash<QString, QString> all = otherReasons();
        for (const SystemReason &r : kSystemReasons) {
            const QString chinese = QString::fromUtf8(r.chinese);
            all.insert(QString::fromLatin1(r.english), chinese);
            // The text the system gives in the locale the program runs in.
            const QString local = QString::fromLocal8Bit(std::strerror(r.number)).trimmed();
            if (!local.isEmpty() && !all.contains(local))
                all.insert(local, chinese);
        }
        return all;
    }();
    return reasons;
}

// True when the text holds a Han character: the system already speaks Chinese.
bool isChinese(const QString &text)
{
    for (const QChar c : text) {
        if (c.script() == QChar::Script_Han)
            return true;
    }
    return false;
}

// What the kind of failure alone says, for a reason not known here.
QString reasonOfKind(QFileDevice::FileError error)
{
    switch (error) {
    case QFileDevice::ReadError:
        return QStringLiteral("读取出错");
    case QFileDevice::WriteError:
        return QStringLiteral("写入出错");
    case QFileDevice::OpenError:
        return QStringLiteral("无法打开文件");
    case QFileDevice::PermissionsError:
        return QStringLiteral("没有权限");
    case QFileDevice::RenameError:
        return QStringLiteral("无法改名");
    case QFileDevice::RemoveError:
        return QStringLiteral("无法删除");
    case QFileDevice::CopyError:
        return QStringLiteral("无法复制");
    case QFileDevice::AbortError:
        return QStringLiteral("操作被取消");
    case QFileDevice::TimeOutError:
        return QStringLiteral("操作超时");
    case QFileDevice::PositionError:
    case QFileDevice::ResizeError:
    case QFileDevice::UnspecifiedError:
    case QFileDevice::ResourceError:
    case QFileDevice::FatalError:
    case QFileDevice::NoError:
        break;
    }
    return QStringLiteral("原因不明");
}

} // namespace

QString systemErrorReason(int number)
{
    for (const SystemReason &r : kSystemReasons) {
        if (r.number == number)
            return QString::fromUtf8(r.chinese);
    }
    return fileErrorReason(QFileDevice::UnspecifiedError, QString::fromLocal8Bit(std::strerror(number)));
}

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
    // A system that speaks Chinese already is passed on; English the player
    // may not read is not: the kind of failure is said instead.
    if (isChinese(text))
        return text;
    return reasonOfKind(error);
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

QString fileTooLargeReason(qint64 bytes, qint64 limit, const QString &what, const QString &why)
{
    constexpr qint64 kMiB = 1024 * 1024;
    return QStringLiteral("文件有 %1 MB，超过%2的上限 %3 MB：")
               .arg(groupedNumber((bytes + kMiB - 1) / kMiB), what, groupedNumber(limit / kMiB))
        + why;
}
