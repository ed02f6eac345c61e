#pragma once

// The example the 缩水 tests share: the shipped 选12 中5保4 (14 rows) on the
// favourites 02 05 07 11 14 16 19 22 25 27 30 33, filtered by 和值 90–120,
// 奇数 2–4, 大号 2–4 and AC ≥ 7, which keeps 3 of the 14 tickets.

#include "core/ticketfilter.h"

#include <QList>

inline QList<WheelRow> twelveFiveFour()
{
    return { { 1, 2, 3, 5, 8, 9 }, { 1, 2, 3, 6, 10, 12 }, { 1, 2, 4, 5, 6, 7 }, { 1, 3, 4, 8, 11, 12 },
        { 1, 4, 5, 6, 9, 10 }, { 1, 5, 7, 8, 10, 11 }, { 1, 6, 7, 9, 11, 12 }, { 2, 3, 7, 9, 10, 11 },
        { 2, 4, 5, 9, 11, 12 }, { 2, 4, 6, 8, 10, 11 }, { 2, 7, 8, 9, 10, 12 }, { 3, 4, 5, 7, 10, 12 },
        { 3, 4, 6, 7, 8, 9 }, { 3, 5, 6, 8, 11, 12 } };
}

inline const QList<int> kFavourites { 2, 5, 7, 11, 14, 16, 19, 22, 25, 27, 30, 33 };

inline TicketFilters exampleFilters()
{
    TicketFilters filters;
    filters.setRange(FilterKind::Sum, { 90, 120 });
    filters.setRange(FilterKind::Odd, { 2, 4 });
    filters.setRange(FilterKind::Big, { 2, 4 });
    filters.setRange(FilterKind::Ac, { 7, 10 });
    return filters;
}
