// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineNoticeRule.h"

// Answers true on a new line or a pending request, which each call uses up.
bool TLineNoticeRule::caretAt(int line) {
  const bool speak = FRequested || line != FLine;
  FRequested = false;
  FLine = line;
  return speak;
}
