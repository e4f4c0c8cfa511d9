// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_validator.h"

#ifdef _WIN32
#include <io.h>
#define access _access
#define F_OK 0
#define usleep(us) Sleep((us) / 1000)
#define pause() Sleep(INFINITE)
#else
#include <unistd.h>
#endif

/* A library that never returns when the first line is "hang", and that takes its time
 * when it is "wait:PATH": it answers once a file exists at PATH. Anything else gets one
 * message at once. */
int32_t TOLMAR_VALIDATE_CALL ValidateMOOCode(const char* const* lines, int32_t line_count,
                                             char** messages)
{
    const char* first = line_count > 0 && lines[0] ? lines[0] : "";
    if (strcmp(first, "hang") == 0) {
        for (;;)
            pause();
    }
    if (strncmp(first, "wait:", 5) == 0) {
        while (access(first + 5, F_OK) != 0)
            usleep(10000);
    }
    messages[0] = fake_message("fine");
    return 1;
}
