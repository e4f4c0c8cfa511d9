// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The validator helper's end of its pipes to the editor (ValidatorProtocol.h), per system.
// Needs no Qt, so that every helper can use it.

// Takes the pipes the helper was started with (stdin for requests, stdout for replies)
// onto private handles and points the standard input and output elsewhere, so that a
// library that reads stdin or prints to stdout cannot disturb the protocol. Also ties the
// helper's life to the editor where the system lets the helper do that itself. False when
// the pipes cannot be taken.
bool OpenHostChannel();

// Reads what has arrived of the editor's requests (waiting for at least one byte).
// Returns the bytes read, 0 when the editor closed its end, or -1 on an error.
long ReadHostChannel(char* buffer, long size);

// Writes all of data; false when the editor has gone.
bool WriteHostChannel(const char* data, long size);
