// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_validator.h"

#include <stdio.h>
#include <unistd.h>

/* Prints to stdout and reads stdin, as a careless library might: neither may disturb the
 * helper's conversation with the editor. */
int32_t TOLMAR_VALIDATE_CALL ValidateMOOCode(const char* const* lines, int32_t line_count,
                                             char** messages)
{
    char buffer[64];
    (void)lines;
    (void)line_count;
    printf("V garbage on stdout\n");
    fflush(stdout);
    (void)!write(1, "HHHHHHHHHHHHHHHH", 16);
    (void)!read(0, buffer, sizeof buffer);
    messages[0] = fake_message("heard");
    return 1;
}
