// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_validator.h"

#include <stdio.h>

/* Both entries: every '!' in a line is a fault there ("Regel N: uitroepteken"), a warning
 * when the line also holds a '?'. */
static int32_t check(const char* const* lines, int32_t line_count, char** messages,
                     TolmarMessagePlace* places)
{
    // Counts the filled slots, while i counts the lines; messages[n] and places[n] therefore
    // always describe the same fault.
    int32_t n = 0;
    int32_t i;
    for (i = 0; i < line_count && n < TOLMAR_VALIDATE_SLOTS; ++i) {
        // Only the first '!' is found, so a line gives at most one message. A null entry, which is
        // how an empty line arrives, gives none.
        const char* mark = lines[i] ? strchr(lines[i], '!') : NULL;
        char text[48];
        if (!mark)
            continue;
        snprintf(text, sizeof text, "Regel %d: uitroepteken", (int)(i + 1));
        messages[n] = fake_message(text);
        if (places) {
            places[n].line = i + 1;
            // Columns count from 1: in "y = 2!;" the mark is at offset 5, so column 6.
            places[n].column = (int32_t)(mark - lines[i]) + 1;
            places[n].length = 1;
            places[n].warning = strchr(lines[i], '?') != NULL;
        }
        ++n;
    }
    return n;
}

int32_t TOLMAR_VALIDATE_CALL ValidateMOOCode(const char* const* lines, int32_t line_count,
                                             char** messages)
{
    // Without places only the texts are written, so both entries give the same messages for the
    // same lines.
    return check(lines, line_count, messages, NULL);
}

int32_t TOLMAR_VALIDATE_CALL ValidateMOOCodePlaces(const char* const* lines,
                                                   int32_t line_count, char** messages,
                                                   TolmarMessagePlace* places)
{
    return check(lines, line_count, messages, places);
}
