// wheeltool generate: stands in until the formula generator lands.

#include "commands.h"

#include <QTextStream>

int runGenerate(const QStringList &args)
{
    Q_UNUSED(args);
    ToolIo::err() << "wheeltool generate: not available yet\n";
    return 2;
}
