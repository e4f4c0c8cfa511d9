/*
 * Calling contract between Tolmar Editor and a MOO code validator library.
 *
 * The editor loads "parser.so" (Linux) or "parser.dll" (Windows) from the folder of its
 * own executable, looks up the entry TOLMAR_VALIDATE_ENTRY and calls it with the lines of
 * the document each time the user checks the code.
 *
 *   lines      array of line_count pointers, one per document line in order. An empty
 *              line, or one whose first byte is NUL, is a null pointer; every other entry
 *              is a NUL-terminated copy of the line's 8-bit text (cut at its first NUL),
 *              unconverted. null when the document has no lines.
 *              The copies belong to the editor and are valid during the call only.
 *   line_count number of entries in lines, empty lines included.
 *   messages   TOLMAR_VALIDATE_SLOTS slots, all null on entry. Put messages from slot 0
 *              on, each a NUL-terminated 8-bit text; a slot left null within the count
 *              reads as an empty message.
 *   result     the number of messages written into slots 0 .. result-1 (0: nothing to
 *              report). A result above TOLMAR_VALIDATE_SLOTS is taken as
 *              TOLMAR_VALIDATE_SLOTS; no slot beyond them is ever read. A negative result
 *              reads no slot.
 *
 * Memory: allocate every message with malloc() (LocalAlloc() on Windows). The editor
 * takes ownership on return and releases every non-null slot with free() (LocalFree()
 * on Windows), whatever the result: also slots beyond the returned count.
 *
 * Calling convention: stdcall on 32-bit Windows, the platform's C convention elsewhere.
 * Do not let a C++ exception leave the entry; the editor counts one as no messages.
 */
#ifndef TOLMAR_MOO_VALIDATOR_H
#define TOLMAR_MOO_VALIDATOR_H

#include <stdint.h>

#define TOLMAR_VALIDATE_ENTRY "ValidateMOOCode"
#define TOLMAR_VALIDATE_SLOTS 10

#if defined(_WIN32) && !defined(_WIN64)
#define TOLMAR_VALIDATE_CALL __stdcall
#else
#define TOLMAR_VALIDATE_CALL
#endif

#if defined(_WIN32)
#define TOLMAR_VALIDATE_EXPORT __declspec(dllexport)
#else
#define TOLMAR_VALIDATE_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t(TOLMAR_VALIDATE_CALL* TValidateMOOCode)(const char* const* lines,
                                                          int32_t line_count, char** messages);

/* What a library defines (and exports under exactly this name). */
TOLMAR_VALIDATE_EXPORT int32_t TOLMAR_VALIDATE_CALL ValidateMOOCode(const char* const* lines,
                                                                    int32_t line_count,
                                                                    char** messages);

#ifdef __cplusplus
}
#endif

#endif
