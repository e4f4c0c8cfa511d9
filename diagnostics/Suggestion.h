// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The name a fault's message offers in place of the one written, as the project's library
// ends such a message: "... (bedoelde je 'player'?)". Empty when the message offers none,
// or offers something that is not a MOO name.
QString SuggestedName(const QString& message);

// Whether `text` is written as a MOO name: a letter or "_", then letters, digits and "_".
bool LooksLikeName(const QByteArray& text);
