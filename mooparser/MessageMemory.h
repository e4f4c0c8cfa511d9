// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

// Memory for a message handed to the editor, from the allocator the library contract
// names for the system (malloc(), or LocalAlloc() on Windows), since the editor releases
// it with the matching call. Null when none is left.
char* AllocateMessage(std::size_t size);
