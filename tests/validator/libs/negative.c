// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_validator.h"

/* A negative result with a filled slot: the slot is released but never read. */
int32_t TOLMAR_VALIDATE_CALL ValidateMOOCode(const char* const* lines, int32_t line_count,
                                             char** messages)
{
    (void)lines;
    (void)line_count;
    messages[0] = fake_message("not to be read");
    return -3;
}
