#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

class QCoreApplication;

// The language of Qt's own texts: the buttons and labels of the folder
// chooser, the file dialogs, the print preview and Page Setup. The program's
// own texts are Chinese, so Qt's are Chinese too, in the script the player's
// system asks for.
namespace UiLanguage {

// A Chinese system locale is kept (zh_TW, zh_HK, zh_MO and Traditional
// script stay Traditional); any other, also "C" when no locale is set at
// all, gives zh_CN.
QLocale chineseLocaleFor(const QLocale &system);

// Where Qt's translation files are looked for, in order: a "translations"
// folder beside the executable (a packaged program brings its own), then
// Qt's own translations folder.
QStringList translationFolders();

// Loads Qt's translation (qtbase_<locale>.qm) for chineseLocaleFor(system),
// installs it in the application and makes that locale the default one.
// Returns the file loaded, or an empty text when none was found (Qt's texts
// then stay English; the program works on).
QString install(QCoreApplication *app, const QLocale &system = QLocale::system());

} // namespace UiLanguage
