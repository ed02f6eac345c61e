#pragma once

#include <QIcon>

// The image list of the formula list's pop-up menu, by index, shared with the
// buttons of the formula editor so that a command looks the same wherever it
// is offered:
//   0 add, 1 edit, 2 delete one, 3 clear all, 4 cancel.
// 0 to 3 are the main window's drawn menu icons; 4 is drawn here in the same
// round-badge style. An index outside 0..4 gives a null icon.
enum class MenuIcon { Add = 0, Edit = 1, Delete = 2, ClearAll = 3, Cancel = 4 };

QIcon menuIcon(int index);
inline QIcon menuIcon(MenuIcon icon)
{
    return menuIcon(static_cast<int>(icon));
}

// How many icons the list holds.
constexpr int menuIconCount = 5;
