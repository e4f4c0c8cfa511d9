// SPDX-License-Identifier: GPL-3.0-or-later
#include "FaultNavigation.h"

std::optional<TFaultPlace> NextFault(const QList<TFaultPlace>& faults, TFaultPlace caret,
                                     bool forward) {
  if (faults.isEmpty()) return std::nullopt;
  std::optional<TFaultPlace> best;  // the nearest one on the wanted side of the caret
  std::optional<TFaultPlace> wrap;  // the one at the far end, for wrapping around
  for (const TFaultPlace& f : faults) {
    const bool beyond = forward ? f > caret : f < caret;
    if (beyond && (!best || (forward ? f < *best : f > *best))) best = f;
    if (!wrap || (forward ? f < *wrap : f > *wrap)) wrap = f;
  }
  return best ? best : wrap;
}
