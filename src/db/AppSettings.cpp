/*
 * Reads the [app] settings from Config.ini in the data folder on every call, opening the file anew
 * each time, and falls back to built-in defaults when a value is absent. The scrambler key and the
 * home page are also checked. An unusable value logs a warning that names only the setting, never
 * its text, and the default is used.
 */
#include "AppSettings.h"

#include "IniFile.h"
#include "core/apppaths.h"

#include <QUrl>
#include <QtGlobal>

namespace {

const QString appSection = QStringLiteral("app");

QString readApp(const QString &key, const QString &fallback)
{
    return IniFile(AppSettings::configFile()).ReadString(appSection, key, fallback);
}

} // namespace

namespace AppSettings {

QString defaultAccessPassword()
{
    return QStringLiteral("mub#ket");
}

QString defaultScramblerKey()
{
    return QStringLiteral("Ssq#Wheel@Key");
}

QString defaultHomePage()
{
    return QStringLiteral("https://ssqwheel.example.com/");
}

QString configFile()
{
    return AppPaths::dataFile(QStringLiteral("Config.ini"));
}

bool isValidScramblerKey(const QString &key)
{
    if (key.size() != 13)
        return false;
    for (const QChar c : key) {
        // Allows 13 characters from '!' to '~' only: a space or any non-ASCII character fails.
        if (c.unicode() < 0x21 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}

QString accessPassword()
{
    return readApp(QStringLiteral("AccessPassword"), defaultAccessPassword());
}

QString scramblerKey()
{
    const QString key = readApp(QStringLiteral("ScramblerKey"), QString());
    // An absent or empty key falls back silently; only a key that is present but unusable warns.
    if (key.isEmpty())
        return defaultScramblerKey();
    if (!isValidScramblerKey(key)) {
        // The key itself is never written anywhere.
        qWarning("Config.ini [app] ScramblerKey is not 13 printable ASCII characters; the built-in key is used");
        return defaultScramblerKey();
    }
    return key;
}

QString homePage()
{
    const QString page = readApp(QStringLiteral("HomePage"), QString()).trimmed();
    if (page.isEmpty())
        return defaultHomePage();
    // Only a web page is handed to the desktop's opener: never a local file,
    // a share or a program's own scheme.
    const QUrl url(page, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https"))
        || url.host().isEmpty()) {
        qWarning("Config.ini [app] HomePage is not an http or https address; the built-in page is used");
        return defaultHomePage();
    }
    return page;
}

} // namespace AppSettings
