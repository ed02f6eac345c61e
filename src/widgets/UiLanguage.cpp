#include "UiLanguage.h"

#include "core/apppaths.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace UiLanguage {

QLocale chineseLocaleFor(const QLocale &system)
{
    if (system.language() != QLocale::Chinese)
        return QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China);
    const QLocale::Territory territory = system.territory();
    const bool traditional = system.script() == QLocale::TraditionalHanScript || territory == QLocale::Taiwan
        || territory == QLocale::HongKong || territory == QLocale::Macao;
    if (traditional)
        return QLocale(QLocale::Chinese, QLocale::TraditionalHanScript,
            territory == QLocale::HongKong || territory == QLocale::Macao ? territory : QLocale::Taiwan);
    return QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China);
}

QStringList translationFolders()
{
    return { AppPaths::applicationDir() + QStringLiteral("translations"),
        QLibraryInfo::path(QLibraryInfo::TranslationsPath) };
}

QString install(QCoreApplication *app, const QLocale &system)
{
    const QLocale chinese = chineseLocaleFor(system);
    QLocale::setDefault(chinese);
    // Hong Kong and Macao read Taiwan's Traditional texts when Qt has none of their own.
    QStringList names { chinese.name() };
    if (chinese.script() == QLocale::TraditionalHanScript && chinese.territory() != QLocale::Taiwan)
        names.append(QStringLiteral("zh_TW"));
    const QStringList folders = translationFolders();
    for (const QString &name : std::as_const(names)) {
        for (const QString &folder : folders) {
            auto translator = new QTranslator(app);
            if (translator->load(QStringLiteral("qtbase_") + name, folder)) {
                QCoreApplication::installTranslator(translator);
                return translator->filePath();
            }
            delete translator;
        }
    }
    return QString();
}

} // namespace UiLanguage
