// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_validator.h"

#include <signal.h>
#include <stdlib.h>

/* A library with a fault: a first line "crash" makes it read through a null pointer,
 * "exit" makes it end the process. Anything else gets one message. */
int32_t TOLMAR_VALIDATE_CALL ValidateMOOCode(const char* const* lines, int32_t line_count,
                                             char** messages)
{
    if (line_count > 0 && lines[0] && strcmp(lines[0], "crash") == 0) {
        /* A crash as it comes, also where a sanitizer in the helper has taken the signal. */
        signal(SIGSEGV, SIG_DFL);
        volatile const int* nowhere = NULL;
        return *nowhere;
    }
    if (line_count > 0 && lines[0] && strcmp(lines[0], "exit") == 0)
        exit(0);
    messages[0] = fake_message("fine");
    return 1;
}
