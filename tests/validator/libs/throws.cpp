// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_validator.h"

#include <stdexcept>

// Leaves a message behind, then throws out of the entry.
extern "C" int32_t TOLMAR_VALIDATE_CALL ValidateMOOCode(const char* const* lines,
                                                        int32_t line_count, char** messages) {
  (void)lines;
  (void)line_count;
  messages[0] = fake_message("left behind");
  throw std::runtime_error("validator failed");
}
