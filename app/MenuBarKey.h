// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// F10 takes the keyboard to the window's menu bar, on its first menu ("Bestand"), as Alt
// pressed and let go alone does (Qt's own menu-bar keys: the arrows move, Escape leaves,
// F10 again goes back); a keyboard user can browse the menus without access keys.

class QMainWindow;

void AddMenuBarKey(QMainWindow* window);
