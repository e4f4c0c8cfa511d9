// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's user-interface font.

#include <QFont>

// "MS Sans Serif", 11 pixels high; where that face is not installed, the platform's sans
// serif face at the same size.
QFont UserInterfaceFont();
