#pragma once

#include <QString>

// Settings that would otherwise be built into the program. They live in
// Data/Config.ini, section [app]; absent, the defaults apply.
//   AccessPassword  the Access database password (default "mub#ket")
//   ScramblerKey    the 13-character key of the password scrambler
//   HomePage        the address the "官方网站" command opens
namespace AppSettings {
QString accessPassword();
QString scramblerKey();
QString homePage();

QString defaultAccessPassword();
QString defaultScramblerKey();
QString defaultHomePage();
} // namespace AppSettings
