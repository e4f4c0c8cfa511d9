#pragma once

// The questions the editor asks at start-up about recovery copies.

#include <optional>

#include "RecoveryStore.h"

class QWidget;

// Offers the copy of documentPath ("" for an untitled document) when an editor that
// ended without closing left one newer than the file. Yes: returns it, and the caller
// loads its text and adopts it; older copies of the same document are removed. No: all
// copies of that document are removed.
std::optional<TRecoveryCopy> OfferRestore(QWidget* owner, const TRecoveryStore& store,
                                          const QString& documentPath);

// Tells once about copies whose file no longer exists (a MOO client removes its file when
// the editor ends) and offers to open the newest in a window of its own. Every copy
// told about is marked so and stays until it is old enough to be removed. Yes: returns
// the newest.
std::optional<TRecoveryCopy> OfferOrphans(QWidget* owner, const TRecoveryStore& store);
