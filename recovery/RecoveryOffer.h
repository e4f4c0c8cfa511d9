// SPDX-License-Identifier: GPL-3.0-or-later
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

// Where copies that are nowhere else (see TRecoveryStore::orphans) hold a MOO client's
// local-edit file for the verb of `header`, the header of the document just opened (at
// documentPath, still as on disk): asks, naming the verb, whether the newest one's text is
// to go into that document, so that saving it sends it to the server. Those copies are
// marked as told about either way and stay until they are old enough to be removed. Yes:
// returns the newest.
std::optional<TRecoveryCopy> OfferIntoDocument(QWidget* owner, const TRecoveryStore& store,
                                               const QString& documentPath,
                                               const QByteArray& header);

// Tells once about copies that are nowhere else (their file is gone, or holds another
// text; documentPath's own are left out) and offers to open the newest in a window of its
// own. Every copy told about is marked so and stays until it is old enough to be removed.
// Yes: returns the newest.
std::optional<TRecoveryCopy> OfferOrphans(QWidget* owner, const TRecoveryStore& store,
                                          const QString& documentPath = QString());
