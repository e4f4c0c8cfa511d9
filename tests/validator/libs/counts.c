// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_validator.h"

#include <stdio.h>

#ifdef _WIN32
#include <io.h>
#define access _access
#define F_OK 0
#define usleep(us) Sleep((us) / 1000)
#else
#include <unistd.h>
#endif

/* Both entries; every call is numbered, and its one message names the entry and the
 * number ("Validate 1", "Places 2"), so a test sees how often the library was called.
 * A first line "wait:PATH" makes the call wait until a file exists at PATH. */
static int32_t calls = 0;

static int32_t answer(const char* const* lines, int32_t line_count, char** messages,
                      const char* entry)
{
    const char* first = line_count > 0 && lines[0] ? lines[0] : "";
    char text[32];
    if (strncmp(first, "wait:", 5) == 0) {
        while (access(first + 5, F_OK) != 0)
            usleep(10000);
    }
    snprintf(text, sizeof text, "%s %d", entry, (int)++calls);
    messages[0] = fake_message(text);
    return 1;
}

int32_t TOLMAR_VALIDATE_CALL ValidateMOOCode(const char* const* lines, int32_t line_count,
                                             char** messages)
{
    return answer(lines, line_count, messages, "Validate");
}

int32_t TOLMAR_VALIDATE_CALL ValidateMOOCodePlaces(const char* const* lines,
                                                   int32_t line_count, char** messages,
                                                   TolmarMessagePlace* places)
{
    places[0].line = 1;
    return answer(lines, line_count, messages, "Places");
}
