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
TFormatOutcome FormatMooCode(TSynEdit& editor);
