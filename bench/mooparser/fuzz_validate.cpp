// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: random bytes, cut into lines at '\n' and NUL (as the
// editor cuts a document), through the exported C entry. Every message slot
// must be freed and the count must stay within the 10 slots.
#include "moo_validator.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n' || data[i] == 0)
      lines.emplace_back();
    else
      lines.back().push_back(static_cast<char>(data[i]));
  }
  std::vector<const char*> pointers;
  for (const std::string& line : lines) pointers.push_back(line.empty() ? nullptr : line.c_str());

  char* messages[TOLMAR_VALIDATE_SLOTS] = {};
  const int32_t count =
      ValidateMOOCode(pointers.data(), static_cast<int32_t>(pointers.size()), messages);
  if (count < 0 || count > TOLMAR_VALIDATE_SLOTS) std::abort();
  for (int32_t i = 0; i < TOLMAR_VALIDATE_SLOTS; ++i) {
    if ((i < count) != (messages[i] != nullptr)) std::abort();
    std::free(messages[i]);
  }
  return 0;
}
