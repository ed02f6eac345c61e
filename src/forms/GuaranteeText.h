#pragma once

// The words the windows use for what a formula really guarantees.

#include "core/guarantee.h"
#include "core/promise.h" // percentText

#include <QString>

// The main window's line for a checked formula: the stored 中/保 checked
// (only when it fails), the measured guarantee for each 中, the chance of the
// premise of the stored 中 and what a wheel does not change. zhong and bao
// are the stored values; 0 when they are not numbers.
QString formulaGuaranteeText(const GuaranteeReport &report, int zhong, int bao);

// The editor's line for the complete rows typed so far, checked against the
// 中 and 保 fields. incompleteRows are the rows left out; rowNumbers the grid
// row of each checked row.
QString editorGuaranteeText(
    const GuaranteeReport &report, int zhong, int bao, int incompleteRows, const QList<int> &rowNumbers);

// The editor's line for a 胆 formula of d 胆: report is the check of the
// complete 拖 rows typed so far (rows of 6 - d over the v 拖), and the
// promise 中zhong保bao is the one as played, with every 胆 drawn: zhong - d
// drawn 拖 are to give bao - d in some row ("若 1 个胆码全中，且拖码中 4 个，中5保4").
QString editorBankerGuaranteeText(
    const GuaranteeReport &report, int d, int zhong, int bao, int incompleteRows, const QList<int> &rowNumbers);

// "第 3 行：序数 12 超出 1 到 10" for the first bad row of a report, with the
// number of further bad rows; empty when none. rowNumbers gives the row
// number of each checked row; without it rows count from 1.
QString badRowsText(const GuaranteeReport &report, const QList<int> &rowNumbers = {});
