/* SPDX-License-Identifier: MIT
 *
 * Copyright (c) 2026 Tolmar MOO
 *
 * Permission is hereby granted, free of charge, to any person obtaining a copy of this
 * software and associated documentation files (the "Software"), to deal in the Software
 * without restriction, including without limitation the rights to use, copy, modify,
 * merge, publish, distribute, sublicense, and/or sell copies of the Software, and to
 * permit persons to whom the Software is furnished to do so, subject to the following
 * conditions:
 *
 * The above copyright notice and this permission notice shall be included in all copies
 * or substantial portions of the Software.
 *
 * THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED,
 * INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A
 * PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT
 * HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF
 * CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE
 * OR THE USE OR OTHER DEALINGS IN THE SOFTWARE.
 *
 * Unlike the rest of Tolmar Editor (GPL-3.0-or-later), this header is under the MIT
 * licence, so that a validator library under any licence, closed source included, may
 * be written against it.
 */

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
 *
 * Optional second entry, TOLMAR_VALIDATE_PLACES_ENTRY: the same check, and for every
 * message also where it lies, so the editor can mark the fault in the text while the user
 * types. A library may leave it out; the editor then finds a message's line in a leading
 * "Regel N:" or "Line N:" of its text, and marks nothing for a message without one. The
 * first entry is what the editor calls for its Check Syntax command, unless it has the
 * second entry's answer for the same lines already: both must give the same messages.
 *
 *   lines, line_count, messages, result: exactly as for TOLMAR_VALIDATE_ENTRY, with the
 *              same memory rule for the message texts.
 *   places     TOLMAR_VALIDATE_SLOTS records, all zero on entry; record i tells where
 *              message i lies. The records belong to the editor.
 *     line     the document line, counted from 1 (1 is the first entry of lines);
 *              0 when the message belongs to no line.
 *     column   the first byte of the fault in that line, counted from 1; 0 when the fault
 *              has no narrower place than its line.
 *     length   the bytes the fault covers from column on; 0 when not known (the editor
 *              then marks the word at column).
 *     warning  nonzero for a warning (code that compiles but may not do what was meant);
 *              zero for an error. The editor also counts a message whose text begins with
 *              "waarschuwing:" (after any "Regel N: ") as a warning.
 */
#ifndef TOLMAR_MOO_VALIDATOR_H
#define TOLMAR_MOO_VALIDATOR_H

#include <stdint.h>

#define TOLMAR_VALIDATE_ENTRY "ValidateMOOCode"
#define TOLMAR_VALIDATE_PLACES_ENTRY "ValidateMOOCodePlaces"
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

typedef struct TolmarMessagePlace {
  int32_t line;
  int32_t column;
  int32_t length;
  int32_t warning;
} TolmarMessagePlace;

typedef int32_t(TOLMAR_VALIDATE_CALL* TValidateMOOCodePlaces)(const char* const* lines,
                                                              int32_t line_count, char** messages,
                                                              TolmarMessagePlace* places);

/* What a library defines (and exports under exactly this name). */
TOLMAR_VALIDATE_EXPORT int32_t TOLMAR_VALIDATE_CALL ValidateMOOCode(const char* const* lines,
                                                                    int32_t line_count,
                                                                    char** messages);

/* The optional second entry (exported under exactly this name, or not at all). */
TOLMAR_VALIDATE_EXPORT int32_t TOLMAR_VALIDATE_CALL ValidateMOOCodePlaces(
    const char* const* lines, int32_t line_count, char** messages, TolmarMessagePlace* places);

#ifdef __cplusplus
}
#endif

#endif
