#pragma once

#include <QString>

// Settings that would otherwise be built into the program. They live in
// Data/Config.ini, section [app], and are read afresh on every call; absent,
// the defaults apply.
//   AccessPassword  the Access database password (default "mub#ket"); a key
//                   written with an empty value means no password
//   ScramblerKey    the 13-character key of the password scrambler: 13
//                   printable ASCII characters, otherwise the default is used
//   HomePage        the address the "官方网站" command opens (empty: default)
namespace AppSettings {
QString accessPassword();
QString scramblerKey();
QString homePage();

QString defaultAccessPassword();
QString defaultScramblerKey();
QString defaultHomePage();

// Whether a text can serve as the scrambler key.
bool isValidScramblerKey(const QString &key);

// Data/Config.ini beside the executable.
QString configFile();
} // namespace AppSettings
