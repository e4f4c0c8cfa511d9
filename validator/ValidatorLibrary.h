// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The system's side of a validator library: loading it from a full path, finding an entry,
// unloading, and the allocator its messages come from. A POSIX and a Windows source.

#include <QString>

// "parser.so", or "parser.dll" on Windows.
QString ValidatorLibraryFileName();

// Loads the library from exactly that path (never by a search); null when it does not load,
// and then `error` (if given) gets the system loader's reason.
void* OpenValidatorLibrary(const QString& path, QString* error = nullptr);

// The entry `name`. A 32-bit Windows library may export a stdcall entry only under a
// decorated name ("_name@argumentBytes" or "name@argumentBytes"), tried when the plain
// name is missing.
void* ValidatorLibraryEntry(void* library, const char* name, int argumentBytes);

void CloseValidatorLibrary(void* library);

// Releases a message slot the library filled (free(), or LocalFree() on Windows).
void ReleaseValidatorMessage(char* message);
