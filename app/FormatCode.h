// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Code opmaken": lays the MOO code of the document out as the server will list it.

#include <QString>

class TSynEdit;

struct TFormatOutcome {
  bool Changed = false;  // the document's text was replaced
  QString Message;       // for the status bar
};

// Formats the document in `editor`. A change is one edit that one undo takes back; the
// caret stays on the statement it was on. Code with a fault stays as it is, and the
// outcome names the first fault. A document already laid out is left untouched.
// `keepWindowAlive`: the formatter runs on a thread of its own, and the window paints
// meanwhile but keeps the user's input until the result is in (for a long verb; the
// caller makes sure nothing else changes the document before this returns).
TFormatOutcome FormatMooCode(TSynEdit& editor, bool keepWindowAlive = false);
