// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The questions the editor asks at start-up about recovery copies. What is offered, and
// what becomes of the copies after each answer, TRecoveryStartup decides.

#include <optional>

#include <QByteArray>

#include "RecoveryStore.h"

class QWidget;
class TRecoveryStartup;

// Offers the copy of the start-up's document (or of an untitled one) when an editor that ended
// without closing left one newer than the file. Yes: returns it, and the caller loads its text and
// adopts it.
std::optional<TRecoveryCopy> OfferRestore(QWidget* owner, TRecoveryStartup& startup);

// Where orphans hold a MOO client's local-edit file for the verb of `header`, the header
// of the document just opened (still as on disk): asks, naming the verb,
// whether the newest one's text is to go into that document, so that saving it sends it
// to the server. Yes: returns the newest.
std::optional<TRecoveryCopy> OfferIntoDocument(QWidget* owner, TRecoveryStartup& startup,
                                               const QByteArray& header);

// Tells once about the orphans not told about yet and offers to open the newest in a
// window of its own. Yes: returns the newest.
std::optional<TRecoveryCopy> OfferOrphans(QWidget* owner, TRecoveryStartup& startup);
