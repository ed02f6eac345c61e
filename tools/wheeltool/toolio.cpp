#include "commands.h"

#include <QCommandLineParser>
#include <QFile>
#include <QStringDecoder>
#include <QTextStream>

#include <cstdio>

namespace ToolIo {

// QTextStream writes UTF-8 unless told otherwise.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

bool readText(const QString &path, QString &text, QString &error)
{
    const bool standardInput = path.isEmpty() || path == u"-";
    const QString name = standardInput ? QStringLiteral("标准输入") : path;
    QFile file;
    bool opened = false;
    if (standardInput) {
        opened = file.open(stdin, QIODevice::ReadOnly);
    } else {
        file.setFileName(path);
        opened = file.open(QIODevice::ReadOnly);
    }
    if (!opened) {
        error = QStringLiteral("无法读取 %1：%2").arg(name, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = QStringLiteral("读取 %1 出错：%2").arg(name, file.errorString());
        return false;
    }
    QStringDecoder decoder(QStringConverter::Utf8);
    text = decoder(bytes);
    if (decoder.hasError()) {
        error = QStringLiteral("%1 不是 UTF-8 文本，请另存为 UTF-8 再试").arg(name);
        return false;
    }
    return true;
}

QString parserError(const QCommandLineParser &parser)
{
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty())
        return QStringLiteral("未知选项 --") + unknown.first();
    return QStringLiteral("缺少取值：") + parser.errorText();
}

} // namespace ToolIo
