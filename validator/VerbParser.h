// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ValidatorLibrary.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// The optional MOO validator library for Qt callers: loads it once (TValidatorLibrary),
// calls its entry with the document lines and collects the messages it returns. Nothing
// here ever reaches the user; a missing or broken library simply validates nothing.
class TVerbParser {
public:
  // Loads the library at libraryPath (a full path) if a file exists there.
  explicit TVerbParser(const QString& libraryPath);
  virtual ~TVerbParser() = default;

  TVerbParser(const TVerbParser&) = delete;
  TVerbParser& operator=(const TVerbParser&) = delete;

  // File name of the library, looked for in the executable's folder.
  static QString LibraryFileName();

  // True when a library was loaded, whether or not it exports the entry.
  bool Loaded() const { return FLibrary.loaded(); }
  bool HasEntry() const { return FLibrary.hasEntry(); }

  // Passes lines (8-bit text without line breaks) to the library and appends the
  // messages it reports to messages. Returns the library's result: 0 when there is
  // no library or entry or the call threw, at most TOLMAR_VALIDATE_SLOTS when it
  // claimed more, a negative result unchanged (and then no message is read).
  int32_t Validate(const QList<QByteArray>& lines, QStringList& messages);
  // The same, with the messages as the library's bytes (a null slot gives an empty one).
  int32_t Validate(const QList<QByteArray>& lines, QList<QByteArray>& messages);

  // The library's optional second entry, which also tells where each message lies.
  bool HasPlacesEntry() const { return FLibrary.hasPlacesEntry(); }
  // As Validate, through the second entry; places gets one record per message read.
  // Without that entry: 0, and nothing is appended.
  int32_t ValidateWithPlaces(const QList<QByteArray>& lines, QList<QByteArray>& messages,
                             QList<TolmarMessagePlace>& places);

private:
  TValidatorLibrary FLibrary;
};
