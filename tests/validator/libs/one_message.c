// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_validator.h"

/* The message holds Latin-1 bytes ("een" with acute accents) to show they arrive as such. */
int32_t TOLMAR_VALIDATE_CALL ValidateMOOCode(const char* const* lines, int32_t line_count,
                                             char** messages)
{
    (void)lines;
    (void)line_count;
    messages[0] = fake_message("Regel 2: \xe9\xe9n fout");
    return 1;
}
