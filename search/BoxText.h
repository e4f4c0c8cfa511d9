// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The text of the window's multi-line boxes as document bytes. The document holds 8-bit
// Latin-1 text, lines joined by CR LF.

#include <QByteArray>
#include <QString>

#include <optional>

// The box's lines joined by CR LF, every other character as its Latin-1 byte; nothing
// when the text holds a character that no document can contain, so it cannot occur.
std::optional<QByteArray> searchTextBytes(const QString& boxText);

// As above, with each character outside Latin-1 inserted as '?'.
QByteArray replacementTextBytes(const QString& boxText);
