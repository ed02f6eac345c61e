#pragma once

#include <QString>

class QLabel;

// Label texts that break their line at a carriage return, as the program's
// messages are written ("…\r…"). The label keeps the text exactly as given
// (labelText) and shows it with each CR, CR LF or LF as one line break. Its
// accessible name follows the shown text.
void setLabelText(QLabel *label, const QString &text);
QString labelText(const QLabel *label);

// The text as a label shows it: CR LF and lone CRs become LFs.
QString withLineFeeds(const QString &text);
