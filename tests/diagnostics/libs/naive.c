// SPDX-License-Identifier: GPL-3.0-or-later
/* A validator library with only the first entry, which knows nothing of a MOO client's
 * verb file: every non-blank line that does not end with ';' is a fault, the file's
 * "@program" and "." lines included. A line holding "~" also gets a warning. */
#include "moo_validator.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#ifdef _WIN32
#include <windows.h>
#endif

static char* message(const char* format, int line)
{
#ifdef _WIN32
    char* text = (char*)LocalAlloc(LMEM_FIXED, 96);
#else
    char* text = (char*)malloc(96);
#endif
    snprintf(text, 96, format, line);
    return text;
}

int32_t TOLMAR_VALIDATE_CALL ValidateMOOCode(const char* const* lines, int32_t line_count,
                                             char** messages)
{
    int32_t n = 0;
    int32_t i;
    for (i = 0; i < line_count && n < TOLMAR_VALIDATE_SLOTS; ++i) {
        const char* line = lines[i];
        size_t length;
        if (!line)
            continue;
        length = strlen(line);
        while (length > 0 && line[length - 1] == ' ')
            --length;
        if (length > 0 && line[length - 1] != ';')
            messages[n++] = message("Regel %d: ';' ontbreekt", i + 1);
        if (strchr(line, '~') && n < TOLMAR_VALIDATE_SLOTS)
            messages[n++] = message("Regel %d: waarschuwing: '~' is ongebruikelijk", i + 1);
    }
    return n;
}
