#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

// Why a file could not be opened or written, in the player's language.
// Qt and the system give their reasons in English on a system without a
// Chinese locale ("No space left on device", "Operation not permitted"):
// every reason the system has a number for is put into Chinese here, a full
// disk above all. A text already in Chinese (a Chinese system's own) is
// passed on; any other text not known here gives the kind of failure
// ("写入出错"), never the English.
QString fileErrorReason(QFileDevice::FileError error, const QString &systemText);
// The Chinese reason for a system error number (errno).
QString systemErrorReason(int number);
QString fileErrorReason(const QFileDevice &file);

// Why a file of this many bytes is not read: "文件有 65 MB，超过方案文件的上限 64 MB：" followed by why
// no such file is expected (what names the kind of file, why ends the reason).
QString fileTooLargeReason(qint64 bytes, qint64 limit, const QString &what, const QString &why);

// Writes all of bytes to the open device and flushes Qt's buffer to the
// system. A write that stops short (a disk that fills up half-way) is taken
// up again until the system says why it cannot go on. Raises FileError
// "无法写入文件 “<shownName>”：<reason>" when not everything was written.
void writeAll(QFileDevice &file, const QByteArray &bytes, const QString &shownName);

// Writes bytes as the whole content of fileName through QSaveFile: the file
// at that name is either the new one, whole, or left as it was. Raises
// FileError naming the file and the reason.
void saveFileWhole(const QString &fileName, const QByteArray &bytes);
