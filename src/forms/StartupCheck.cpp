#include "StartupCheck.h"

#include "core/apppaths.h"
#include "db/ADOHelper.h"
#include "db/Connection.h"
#include "db/LibraryCheck.h"
#include "widgets/MessageBoxes.h"
#include "widgets/Seam.h"

#include <QDir>
#include <QFileInfo>

namespace {

// How often the player is offered to try a busy library again.
constexpr int kBusyRetries = 3;

QString &dataFolderFailure()
{
    static QString failure;
    return failure;
}

QString &standInFolder()
{
    static QString folder;
    return folder;
}

QString folderOf(const QString &file)
{
    return QDir::toNativeSeparators(QFileInfo(file).absolutePath());
}

LibraryPlace currentPlace()
{
    const AppPaths::DataPlaces places = AppPaths::standardDataPlaces();
    if (!places.player.isEmpty() && QDir(AppPaths::dataDir()) == QDir(places.player)
        && QFileInfo(places.installed + QStringLiteral("Data.mdb")).isFile())
        return LibraryPlace::PlayersFolder;
    if (QFileInfo::exists(AppPaths::applicationDir() + QStringLiteral("../CMakeCache.txt")))
        return LibraryPlace::BuildTree;
    return LibraryPlace::ProgramFolder;
}

// Where a sound library comes from, for a library beside the program.
QString whereToGetOne(LibraryPlace place)
{
    if (place == LibraryPlace::BuildTree)
        return QStringLiteral("重新构建程序，构建会重新生成它（或从构建目录的 bin/Data/ 复制一份 Data.mdb 到这里）。");
    return QStringLiteral("从程序的安装包或压缩包中取出 Data/Data.mdb，放到这里。");
}

const QString kEmptyList = QStringLiteral("程序照常打开，但公式列表是空的。");

// A damaged file may hold formulas the player stored: it is renamed, never replaced.
QString keepItAdvice()
{
    return QStringLiteral("这个文件里可能有您自己存入的公式：请不要删除或覆盖它，先把它改名保存"
                          "（例如改成 Data-旧.mdb）。然后");
}

QString whatIsWrong(const LibraryState &state)
{
    using Problem = LibraryState::Problem;
    switch (state.problem) {
    case Problem::Missing:
        return QStringLiteral("找不到公式库文件：\n%1").arg(state.file);
    case Problem::NotADatabase:
        return QStringLiteral("公式库文件不是数据库（可能已损坏或被别的文件替换）：\n%1").arg(state.file);
    case Problem::MissingTables:
        return QStringLiteral("公式库文件中缺少数据表 %1：\n%2")
            .arg(state.missingTables.join(QStringLiteral("、")), state.file);
    case Problem::Unreadable:
        return QStringLiteral("无法读取公式库文件：\n%1\n原因：%2").arg(state.file, state.detail);
    case Problem::Busy:
        return QStringLiteral("公式库正被其他程序使用（忙）：\n%1").arg(state.file);
    case Problem::None:
        break;
    }
    return QString();
}

// The offer for a damaged library in the player's folder.
QString setAsideQuestion(const LibraryState &state)
{
    return whatIsWrong(state)
        + QStringLiteral("\n\n要把这个文件改名保存（不会删除），并从安装的公式库重新开始吗？\n"
                         "选“是”：这个文件改名为 Data-损坏-<日期>-<时间>.mdb，留在同一文件夹；您以前存入的公式都在"
                         "那个文件里。新的公式库只有内置公式。\n"
                         "选“否”：")
        + kEmptyList;
}

QString busyQuestion(const LibraryState &state)
{
    return whatIsWrong(state)
        + QStringLiteral(
            "\n\n可能是另一个正在运行的本程序正在保存或打印。请稍等片刻，或关闭那个程序。\n要现在重试吗？");
}

} // namespace

QString libraryStartupText(const LibraryState &state, LibraryPlace place)
{
    using Problem = LibraryState::Problem;
    switch (state.problem) {
    case Problem::Missing:
        if (place == LibraryPlace::PlayersFolder)
            return whatIsWrong(state) + QStringLiteral("\n\n请重新启动程序：程序会从安装的公式库再复制一份。\n")
                + kEmptyList;
        return whatIsWrong(state) + QStringLiteral("\n\n请") + whereToGetOne(place) + u'\n' + kEmptyList;
    case Problem::NotADatabase:
    case Problem::MissingTables:
    case Problem::Unreadable:
        if (place == LibraryPlace::PlayersFolder)
            return whatIsWrong(state)
                + QStringLiteral("\n\n这个文件里可能有您自己存入的公式：请不要删除或覆盖它。下次启动时，"
                                 "程序会提出把它改名保存，并从安装的公式库重新开始。\n")
                + kEmptyList;
        return whatIsWrong(state) + QStringLiteral("\n\n") + keepItAdvice() + whereToGetOne(place) + u'\n' + kEmptyList;
    case Problem::Busy:
        return whatIsWrong(state)
            + QStringLiteral("\n\n可能是另一个正在运行的本程序正在保存或打印。请关闭那个程序后重新启动本程序。\n")
            + kEmptyList;
    case Problem::None:
        break;
    }
    if (state.deviceFull) {
        return QStringLiteral("公式库所在的磁盘已满：\n%1\n\n"
                              "公式库只能读取：可以选用公式、选号、计算和导出，"
                              "但增加、修改或删除的公式无法保存，也无法打印投注单。\n"
                              "腾出磁盘空间后即可保存。")
            .arg(folderOf(state.file));
    }
    if (state.readOnly) {
        return QStringLiteral("数据文件夹是只读的：\n%1\n\n"
                              "公式库只能读取：可以选用公式、选号、计算和导出，"
                              "但增加、修改或删除的公式无法保存在这里，也无法打印投注单。\n"
                              "要保存公式，请把程序连同 Data 文件夹复制到可以写入的文件夹后再运行。")
            .arg(folderOf(state.file));
    }
    return QString();
}

void setDataFolderProblem(const QString &failure, const QString &standInDir)
{
    dataFolderFailure() = failure;
    standInFolder() = standInDir;
}

bool checkLibraryAtStart()
{
    const QString caption = AppPaths::applicationTitle();
    const LibraryPlace place = currentPlace();
    for (int busyAsked = 0, setAside = 0;;) {
        const LibraryState state = inspectLibrary(GetConnString(QStringLiteral("access")));

        // The player's folder could not be made or filled: that is what the player hears.
        if (!dataFolderFailure().isEmpty()) {
            QString text = QStringLiteral("无法准备您的数据文件夹：\n%1\n\n").arg(dataFolderFailure());
            if (state.usable() && !standInFolder().isEmpty()) {
                text += QStringLiteral("这次以只读方式打开安装的公式库：\n%1\n"
                                       "可以选用公式、选号、计算和导出，但增加、修改或删除的公式无法保存，"
                                       "也无法打印投注单。\n问题解决后重新启动程序，程序会再把公式库复制到您的文件夹。")
                            .arg(QDir::toNativeSeparators(QDir::cleanPath(standInFolder())));
                Seam::messageBox({ caption, text, Seam::Icon::Warning, Seam::Buttons::Ok });
                return true;
            }
            text += QStringLiteral("问题解决后重新启动程序，程序会再复制一次。\n") + kEmptyList;
            ShowErrorBox(text);
            return state.usable();
        }

        if (state.problem == LibraryState::Problem::Busy && busyAsked < kBusyRetries) {
            ++busyAsked;
            const Seam::Answer again
                = Seam::messageBox({ caption, busyQuestion(state), Seam::Icon::Warning, Seam::Buttons::YesNo });
            if (again == Seam::Answer::Yes)
                continue;
            return false;
        }

        const bool damaged = state.problem == LibraryState::Problem::NotADatabase
            || state.problem == LibraryState::Problem::MissingTables
            || state.problem == LibraryState::Problem::Unreadable;
        if (damaged && place == LibraryPlace::PlayersFolder && setAside == 0) {
            ++setAside;
            const Seam::Answer answer
                = Seam::messageBox({ caption, setAsideQuestion(state), Seam::Icon::Question, Seam::Buttons::YesNo });
            if (answer != Seam::Answer::Yes)
                return false;
            releaseDatabaseFiles();
            QString name;
            const QString failed = AppPaths::setAsideLibrary(AppPaths::standardDataPlaces().installed, &name);
            if (!failed.isEmpty()) {
                ShowErrorBox(QStringLiteral("无法从安装的公式库重新开始：\n%1\n\n").arg(failed)
                    + (name.isEmpty() ? QString()
                                      : QStringLiteral("损坏的文件已改名为 %1，留在 %2。\n")
                                            .arg(name, QDir::toNativeSeparators(QDir::cleanPath(AppPaths::dataDir()))))
                    + kEmptyList);
                return false;
            }
            Seam::messageBox({ caption,
                QStringLiteral("损坏的公式库已改名为 %1，留在\n%2\n您以前存入的公式都在那个文件里。\n"
                               "现在用的是安装的公式库的新副本。")
                    .arg(name, QDir::toNativeSeparators(QDir::cleanPath(AppPaths::dataDir()))),
                Seam::Icon::Information, Seam::Buttons::Ok });
            continue;
        }

        const QString text = libraryStartupText(state, place);
        if (state.usable()) {
            if (!text.isEmpty())
                Seam::messageBox({ caption, text, Seam::Icon::Warning, Seam::Buttons::Ok });
            return true;
        }
        ShowErrorBox(text);
        return false;
    }
}
