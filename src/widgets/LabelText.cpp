/*
 * Keeps a label's text exactly as given in a dynamic property, while the label shows and announces
 * the line-feed version, so labelText can return the original.
 */
#include "LabelText.h"

#include <QLabel>
#include <QVariant>

namespace {
const char *const kRawText = "rawText";
}

QString withLineFeeds(const QString &text)
{
    QString shown = text;
    // CR LF must become LF before lone CRs do, or "\r\n" would give two breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    return shown;
}

void setLabelText(QLabel *label, const QString &text)
{
    const QString shown = withLineFeeds(text);
    label->setProperty(kRawText, text);
    label->setText(shown);
    label->setAccessibleName(shown);
}

QString labelText(const QLabel *label)
{
    // A text set past setLabelText wins over the remembered one.
    const QVariant raw = label->property(kRawText);
    // For example, "a\rb" is returned while the label shows "a\nb".
    if (raw.isValid() && withLineFeeds(raw.toString()) == label->text())
        return raw.toString();
    return label->text();
}
