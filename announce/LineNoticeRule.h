// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// When a notice that belongs to the caret's line (a fault on it) is worth speaking: as the
// caret arrives on the line, or when the user asked for it (going to a fault), once. While
// the caret stays on the line nothing is spoken again: not while the user types there, and
// not when a new check words the line's fault differently or finds one there.
class TLineNoticeRule {
public:
  // The user asked for the notice where the caret goes next (or stays).
  void request() { FRequested = true; }
  bool requested() const { return FRequested; }
  // The caret stands on `line` now (the notice shown there may have changed too). True when
  // the notice shown there is to be spoken.
  bool caretAt(int line);

private:
  int FLine = 0;  // lines count from 1: the first answer is "arrived"
  bool FRequested = false;
};
