// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include <optional>

// A place in the document, line and column from 1.
struct TFaultPlace {
  int Line = 1;
  int Column = 1;

  friend bool operator==(const TFaultPlace&, const TFaultPlace&) = default;
  friend auto operator<=>(const TFaultPlace&, const TFaultPlace&) = default;
};

// Where "next fault" (forward) or "previous fault" goes from the caret: the first fault
// after the caret, or the last one before it; past the last (or first) fault it wraps
// around to the other end. Nothing when there are no faults. The faults may come in any
// order.
std::optional<TFaultPlace> NextFault(const QList<TFaultPlace>& faults, TFaultPlace caret,
                                     bool forward);
