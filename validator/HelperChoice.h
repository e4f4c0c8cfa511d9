// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which helper program loads a validator library. A process can load only libraries of its
// own kind, and the library contract (stdcall, 32-bit arguments) is met on Windows by
// 32-bit DLLs as well as by 64-bit ones; the machine field of a DLL's PE header tells which
// it is, and a 32-bit DLL goes to the 32-bit helper.

#include <QString>

enum class TLibraryMachine {
  Unknown,  // not a PE file (a library of another system), or unreadable
  X86,      // 32-bit Windows (IMAGE_FILE_MACHINE_I386)
  X64,      // 64-bit Windows (IMAGE_FILE_MACHINE_AMD64)
  OtherPe,  // a PE file for another processor
};

TLibraryMachine LibraryMachine(const QString& path);

// The helper for the library at libraryPath, in folder (which ends in a separator): the
// 32-bit helper for a 32-bit DLL when it is there, the usual helper otherwise.
QString HelperPathFor(const QString& folder, const QString& libraryPath);

// File names of the two helpers, without the system's executable suffix.
inline const char* const HelperBaseName = "tolmar-validator-host";
inline const char* const Helper32BaseName = "tolmar-validator-host32";
