// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemFonts.h"

// Gives fixed answers, with no query of the installed fonts.
QString SansSerifFamily() { return QStringLiteral("Sans Serif"); }

bool StyleHintChoosesFace() { return false; }
