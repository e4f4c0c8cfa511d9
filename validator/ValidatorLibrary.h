// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A validator library as every helper loads and calls it: loading it from a full path,
// finding its entries (also under their decorated stdcall names), one call with the
// contract's slots and records, every message slot released. Plain C++ without Qt, so
// that the 32-bit helper, which has no Qt, shares it; TVerbParser adapts it to Qt types.
// What differs per system sits in a POSIX and a Windows source.

#include "moo_validator.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// What one call of an entry gave.
struct TValidatorAnswer {
  // 0 when there is no entry or it threw, at most TOLMAR_VALIDATE_SLOTS when the library
  // claimed more, a negative result unchanged (and then no message is read).
  int32_t Result = 0;
  // The messages read, max(Result, 0) of them; a null slot gives an empty one.
  std::vector<std::string> Messages;
  // One record per message, from the second entry only.
  std::vector<TolmarMessagePlace> Places;
};

class TValidatorLibrary {
public:
  // Loads the library at path if a file exists there (never by a search).
  explicit TValidatorLibrary(const std::filesystem::path& path);
  ~TValidatorLibrary();

  TValidatorLibrary(const TValidatorLibrary&) = delete;
  TValidatorLibrary& operator=(const TValidatorLibrary&) = delete;

  // "parser.so", or "parser.dll" on Windows.
  static const char* FileName();

  bool loaded() const { return FModule != nullptr; }
  bool hasEntry() const { return FValidate != nullptr; }
  bool hasPlacesEntry() const { return FPlaces != nullptr; }
  // Why a file at the path did not load, as the system's loader says it (UTF-8).
  const std::string& loadError() const { return FLoadError; }

  // Calls ValidateMOOCode, or with `places` ValidateMOOCodePlaces, with the lines as the
  // contract hands them (null for an empty line; lines null when count is 0).
  TValidatorAnswer call(const char* const* lines, int32_t count, bool places) const;

private:
  void* FModule = nullptr;
  TValidateMOOCode FValidate = nullptr;
  TValidateMOOCodePlaces FPlaces = nullptr;
  std::string FLoadError;
};

// The system's part, in ValidatorLibraryPosix.cpp and ValidatorLibraryWindows.cpp.
namespace ValidatorLibrarySystem {

const char* FileName();
// Null when the file does not load; `error` (if given) then gets the system loader's
// reason, as UTF-8.
void* Open(const std::filesystem::path& path, std::string* error = nullptr);
// The entry `name`. A 32-bit Windows library may export a stdcall entry only under a
// decorated name ("_name@argumentBytes" or "name@argumentBytes"), tried when the plain
// name is missing.
void* Entry(void* library, const char* name, int argumentBytes);
void Close(void* library);
// Releases a message slot the library filled (free(), or LocalFree() on Windows).
void ReleaseMessage(char* message);

}  // namespace ValidatorLibrarySystem
