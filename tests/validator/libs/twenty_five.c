// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_validator.h"

#include <stdio.h>

/* Claims more messages than there are slots. */
int32_t TOLMAR_VALIDATE_CALL ValidateMOOCode(const char* const* lines, int32_t line_count,
                                             char** messages)
{
    (void)lines;
    (void)line_count;
    // Stays within the array: every slot is filled and none beyond. Only the number returned below
    // is too high, so a caller must limit it itself.
    for (int i = 0; i < TOLMAR_VALIDATE_SLOTS; ++i) {
        char text[8];
        snprintf(text, sizeof text, "m%d", i);
        messages[i] = fake_message(text);
    }
    return 25;
}
