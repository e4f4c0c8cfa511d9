// SPDX-License-Identifier: GPL-3.0-or-later
#include "ValidatorLibrary.h"

#include <algorithm>
#include <array>
#include <system_error>

namespace {

// The entries' arguments take 12 and 16 bytes on 32-bit Windows (three and four 32-bit
// words); their decorated stdcall names end in that number.
constexpr int ValidateArgumentBytes = 12;
constexpr int PlacesArgumentBytes = 16;

// The slots the library fills, all null on entry. Every slot still holding a message
// is released when the area goes, counted or not.
class TMessageSlots {
public:
  TMessageSlots() = default;
  TMessageSlots(const TMessageSlots&) = delete;
  TMessageSlots& operator=(const TMessageSlots&) = delete;
  ~TMessageSlots() {
    for (char* message : FSlots) {
      if (message) ValidatorLibrarySystem::ReleaseMessage(message);
    }
  }

  char** data() { return FSlots.data(); }
  const char* at(int32_t i) const { return FSlots[static_cast<size_t>(i)]; }

private:
  std::array<char*, TOLMAR_VALIDATE_SLOTS> FSlots{};
};

}  // namespace

TValidatorLibrary::TValidatorLibrary(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return;
  FModule = ValidatorLibrarySystem::Open(path, &FLoadError);
  if (!FModule) return;
  FValidate = reinterpret_cast<TValidateMOOCode>(
      ValidatorLibrarySystem::Entry(FModule, TOLMAR_VALIDATE_ENTRY, ValidateArgumentBytes));
  FPlaces = reinterpret_cast<TValidateMOOCodePlaces>(
      ValidatorLibrarySystem::Entry(FModule, TOLMAR_VALIDATE_PLACES_ENTRY, PlacesArgumentBytes));
}

TValidatorLibrary::~TValidatorLibrary() {
  if (FModule) ValidatorLibrarySystem::Close(FModule);
}

const char* TValidatorLibrary::FileName() { return ValidatorLibrarySystem::FileName(); }

TValidatorAnswer TValidatorLibrary::call(const char* const* lines, int32_t count,
                                         bool places) const {
  TValidatorAnswer answer;
  if (places ? !FPlaces : !FValidate) return answer;

  TMessageSlots slots;
  std::array<TolmarMessagePlace, TOLMAR_VALIDATE_SLOTS> records{};
  if (count == 0) lines = nullptr;
  int32_t result = 0;
  try {
    result = places ? FPlaces(lines, count, slots.data(), records.data())
                    : FValidate(lines, count, slots.data());
  } catch (...) {
    // Whatever the library throws counts as nothing to report.
    result = 0;
  }

  // The library may claim more messages than there are slots; only the slots exist.
  answer.Result = std::min<int32_t>(result, TOLMAR_VALIDATE_SLOTS);
  for (int32_t i = 0; i < answer.Result; ++i) {
    const char* text = slots.at(i);
    answer.Messages.emplace_back(text ? text : "");
    if (places) answer.Places.push_back(records[static_cast<size_t>(i)]);
  }
  return answer;
}
