/* SPDX-License-Identifier: GPL-3.0-or-later */
/* A 32-bit stand-in validator library for the tests of the 32-bit helper: stdcall, as the
 * contract has it on 32-bit Windows, and exported (StdcallParser.def) only under the
 * decorated name "_ValidateMOOCode@12" that Microsoft's compilers give a stdcall entry.
 * One message per line that contains "fout", naming the line, allocated with LocalAlloc
 * as the contract asks. */
#include "moo_validator.h"

#include <windows.h>

#include <stdio.h>
#include <string.h>

static char* message(const char* text)
{
    char* copy = (char*)LocalAlloc(LMEM_FIXED, strlen(text) + 1);
    strcpy(copy, text);
    return copy;
}

int32_t TOLMAR_VALIDATE_CALL check(const char* const* lines, int32_t line_count, char** messages)
{
    int32_t found = 0;
    for (int32_t i = 0; i < line_count && found < TOLMAR_VALIDATE_SLOTS; ++i) {
        if (lines[i] && strstr(lines[i], "fout")) {
            char text[64];
            snprintf(text, sizeof text, "Regel %d: 32-bit stdcall fout", (int)(i + 1));
            messages[found++] = message(text);
        }
    }
    return found;
}
