// Scrambles a database password for Data/Config.ini, with the key the
// program itself unscrambles with: [app] ScramblerKey of the Config.ini in
// the program's data folder (Data/ beside this tool, or the player's folder
// of an installed copy), or the built-in key.
//   scramble <password>      scrambles the argument
//   scramble -- <password>   for a password that starts with '-'
//   scramble                 reads the password from the first line of standard input
// Prints only the scrambled text; the password itself is never printed.

#include "core/apppaths.h"
#include "core/errors.h"
#include "db/ADOHelper.h"
#include "db/AppSettings.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTextStream>

#include <cstdio>

namespace {

void printError(const QString &text)
{
    std::fprintf(stderr, "scramble: %s\n", qUtf8Printable(text));
}

void printUsage(FILE *to)
{
    std::fprintf(to, "%s",
        qUtf8Printable(QStringLiteral("用法：scramble <密码>\n"
                                      "      scramble -- <以 - 开头的密码>\n"
                                      "      scramble            （从标准输入读一行密码）\n"
                                      "输出加扰后的文本，写进数据文件夹中 Config.ini 相应节的 Password= 之后。\n"
                                      "数据文件夹是本程序旁的 Data/（其中有可写的 Data.mdb 时），否则是\n"
                                      "~/.local/share/ssqwheel/Data/。密钥取自那里 Config.ini 的 [app] ScramblerKey，\n"
                                      "没有时用内置密钥。\n")));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    AppPaths::useDataDir(false); // the program's own Config.ini, nothing created
    const QStringList args = QCoreApplication::arguments();

    QString password;
    if (args.size() == 2 && (args.at(1) == QStringLiteral("--help") || args.at(1) == QStringLiteral("-h"))) {
        printUsage(stdout);
        return 0;
    } else if (args.size() == 2 && args.at(1).startsWith(u'-') && args.at(1) != QStringLiteral("--")) {
        // An option this tool does not know, or a password that begins with '-': the
        // text itself is not echoed, as it may be the password.
        printError(QStringLiteral("未知的选项；以 - 开头的密码请写成 scramble -- <密码>"));
        return 2;
    } else if (args.size() == 2 && args.at(1) != QStringLiteral("--")) {
        password = args.at(1);
    } else if (args.size() == 3 && args.at(1) == QStringLiteral("--")) {
        password = args.at(2);
    } else if (args.size() == 1) {
        QTextStream in(stdin);
        in.setEncoding(QStringConverter::Utf8);
        password = in.readLine();
        if (password.endsWith(u'\r'))
            password.chop(1);
    } else {
        printUsage(stderr);
        return 2;
    }

    if (password.isEmpty()) {
        printError(QStringLiteral("密码为空：没有密码时让 Password 留空即可，无需加扰"));
        return 1;
    }
    try {
        const int seed = int(QRandomGenerator::system()->bounded(256u));
        const QString scrambled = EncryptString(password, AppSettings::scramblerKey(), seed);
        std::fprintf(stdout, "%s\n", qUtf8Printable(scrambled));
    } catch (const WheelError &e) {
        printError(e.message());
        return 1;
    }
    return 0;
}
