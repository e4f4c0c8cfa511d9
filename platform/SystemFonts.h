// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// How the system finds the face for a font family that is not installed under that name.

// The family the window asks for when its own face is missing: the system's sans serif
// face. On POSIX systems Qt's name for it, "Sans Serif", which the application's own font
// also carries, so the one lookup of the faces behind it serves both; on Windows the
// generic "sans-serif".
QString SansSerifFamily();

// Whether the face for a missing family depends on the style hint asked with it. With
// fontconfig it does not for the families the editor names: its own rules give "Courier
// New" and "Terminal" their metric or fixed-pitch stand-ins, and a family it knows nothing
// of comes out proportional with or without the hint (which the caller then asks again).
// Windows' font mapping takes the hint into account.
bool StyleHintChoosesFace();
