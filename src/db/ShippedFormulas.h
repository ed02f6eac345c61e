#pragma once

// The formula library the program ships with. Its text (Data/seed/formulas.txt)
// is compiled into the program as a resource, so it travels with every copy
// and install, whatever became of the database.

#include "core/wheelseed.h"

#include <QList>
#include <QString>

// The shipped formulas, in the order the formula list shows them, top first.
// Throws WheelError when the compiled-in text cannot be read or parsed
// (a broken build).
QList<SeedFormula> shippedFormulas();

// The shipped 胆 formulas (Data/seed/bankers.txt), as listed. Throws like
// shippedFormulas.
QList<SeedFormula> shippedBankerFormulas();

struct RestoreOutcome
{
    bool ok = false; // false: nothing was stored (the failure has been reported by the database layer)
    int added = 0; // formulas of the list added back
    int present = 0; // shipped formulas of the list the library already held
    int bankersAdded = 0; // 胆 formulas added back
    int bankersPresent = 0; // shipped 胆 formulas the library already held
};

// Adds back every shipped formula the library lacks, under its shipped title
// with its shipped rows. A shipped formula counts as held when the library has
// a formula of the same 选, 中 and 保 with the same rows (in any order), under
// any title: nothing is duplicated, and the player's own formulas are neither
// changed nor removed. All the additions form one transaction: on any failure
// none of them is stored. The added formulas come out on top of the list
// (newest first), in the shipped order. The shipped 胆 formulas are restored
// the same way into their own tables (same 胆, 拖, 中, 保 and rows: held).
RestoreOutcome restoreShippedFormulas(const QString &kind = QStringLiteral("access"));
