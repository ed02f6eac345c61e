#include "StartupCheck.h"

#include "core/apppaths.h"
#include "db/ADOHelper.h"
#include "db/LibraryCheck.h"
#include "widgets/MessageBoxes.h"
#include "widgets/Seam.h"

#include <QDir>
#include <QFileInfo>

namespace {

// What to do about a library that cannot be used: it is made by the build.
QString restoreAdvice()
{
    return QStringLiteral("请从构建目录把 bin/Data/Data.mdb 复制回这里，或重新构建程序（构建会重新生成它）。\n"
                          "程序照常打开，但公式列表是空的。");
}

} // namespace

QString libraryStartupText(const LibraryState &state)
{
    using Problem = LibraryState::Problem;
    switch (state.problem) {
    case Problem::Missing:
        return QStringLiteral("找不到公式库文件：\n%1\n\n").arg(state.file) + restoreAdvice();
    case Problem::NotADatabase:
        return QStringLiteral("公式库文件不是数据库（可能已损坏或被别的文件替换）：\n%1\n\n").arg(state.file)
            + restoreAdvice();
    case Problem::MissingTables:
        return QStringLiteral("公式库文件中缺少数据表 %1：\n%2\n\n")
                   .arg(state.missingTables.join(QStringLiteral("、")), state.file)
            + restoreAdvice();
    case Problem::Unreadable:
        return QStringLiteral("无法读取公式库文件：\n%1\n原因：%2\n\n").arg(state.file, state.detail) + restoreAdvice();
    case Problem::None:
        break;
    }
    if (state.readOnly) {
        const QString folder = QDir::toNativeSeparators(QFileInfo(state.file).absolutePath());
        return QStringLiteral("数据文件夹是只读的：\n%1\n\n"
                              "公式库只能读取：可以选用公式、选号、计算和导出，"
                              "但增加、修改或删除的公式无法保存在这里，也无法打印投注单。\n"
                              "要保存公式，请把程序连同 Data 文件夹复制到可以写入的文件夹后再运行。")
            .arg(folder);
    }
    return QString();
}

bool checkLibraryAtStart()
{
    const LibraryState state = inspectLibrary(GetConnString(QStringLiteral("access")));
    const QString text = libraryStartupText(state);
    if (state.usable()) {
        if (!text.isEmpty())
            Seam::messageBox({ AppPaths::applicationTitle(), text, Seam::Icon::Warning, Seam::Buttons::Ok });
        return true;
    }
    ShowErrorBox(text);
    return false;
}
