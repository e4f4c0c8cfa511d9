// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_validator.h"

/* Fills five slots but counts two: the rest must be released, not shown. */
int32_t TOLMAR_VALIDATE_CALL ValidateMOOCode(const char* const* lines, int32_t line_count,
                                             char** messages)
{
    (void)lines;
    (void)line_count;
    messages[0] = fake_message("first");
    messages[1] = fake_message("second");
    messages[2] = fake_message("third");
    messages[3] = fake_message("fourth");
    messages[4] = fake_message("fifth");
    return 2;
}
