// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_validator.h"

// Fills exactly as many slots as it counts, with texts that differ, so a wrong order would show.
int32_t TOLMAR_VALIDATE_CALL ValidateMOOCode(const char* const* lines, int32_t line_count,
                                             char** messages)
{
    (void)lines;
    (void)line_count;
    messages[0] = fake_message("a");
    messages[1] = fake_message("b");
    messages[2] = fake_message("c");
    return 3;
}
