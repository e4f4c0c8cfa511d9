// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_validator.h"

#include <stdio.h>

/* Sends back what arrived: slot 0 tells the line count and whether the line area was
 * null, the next slots hold the first lines in brackets ("null" for a null entry). */
int32_t TOLMAR_VALIDATE_CALL ValidateMOOCode(const char* const* lines, int32_t line_count,
                                             char** messages)
{
    char head[64];
    int32_t i;
    snprintf(head, sizeof head, "%d %s", (int)line_count, lines ? "area" : "null");
    messages[0] = fake_message(head);
    for (i = 0; i < line_count && i + 1 < TOLMAR_VALIDATE_SLOTS; ++i) {
        if (!lines[i]) {
            messages[i + 1] = fake_message("null");
            continue;
        }
        messages[i + 1] = fake_alloc(strlen(lines[i]) + 3);
        sprintf(messages[i + 1], "[%s]", lines[i]);
    }
    return i + 1;
}
