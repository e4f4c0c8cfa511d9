// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_validator.h"

/* A library with the entry misspelt: it loads, but "ValidateMOOCode" is not there. */
TOLMAR_VALIDATE_EXPORT int32_t TOLMAR_VALIDATE_CALL ValidateMooCode(const char* const* lines,
                                                                    int32_t line_count,
                                                                    char** messages)
{
    (void)lines;
    (void)line_count;
    messages[0] = fake_message("never called");
    return 1;
}
