#pragma once

#include <QString>

// Hands a statement text to the recorder that ADOHelper's
// setStatementRecorder installed, right before it reaches the database.
void recordStatement(const QString &text);
