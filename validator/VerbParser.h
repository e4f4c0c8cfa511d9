#pragma once

#include "moo_validator.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// Wraps the optional MOO validator library: loads it once, calls its entry with the
// document lines and collects the messages it returns. Nothing here ever reaches the
// user; a missing or broken library simply validates nothing.
class TVerbParser
{
public:
    // Loads the library at libraryPath (a full path) if a file exists there.
    explicit TVerbParser(const QString& libraryPath);
    virtual ~TVerbParser();

    TVerbParser(const TVerbParser&) = delete;
    TVerbParser& operator=(const TVerbParser&) = delete;

    // File name of the library, looked for in the executable's folder.
    static QString LibraryFileName();

    // True when a library was loaded, whether or not it exports the entry.
    bool Loaded() const { return FLibrary != nullptr; }
    bool HasEntry() const { return FValidate != nullptr; }

    // Passes lines (8-bit text without line breaks) to the library and appends the
    // messages it reports to messages. Returns the library's result: 0 when there is
    // no library or entry or the call threw, at most TOLMAR_VALIDATE_SLOTS when it
    // claimed more, a negative result unchanged (and then no message is read).
    int32_t Validate(const QList<QByteArray>& lines, QStringList& messages);
    // The same, with the messages as the library's bytes (a null slot gives an empty one).
    int32_t Validate(const QList<QByteArray>& lines, QList<QByteArray>& messages);

private:
    TValidateMOOCode FValidate = nullptr;
    void* FLibrary = nullptr;
};
