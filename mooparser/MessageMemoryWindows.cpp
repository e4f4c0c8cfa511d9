// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageMemory.h"

#include <windows.h>

// Fixed memory makes the returned handle itself the pointer; LocalFree() releases it.
char* AllocateMessage(std::size_t size) { return static_cast<char*>(LocalAlloc(LMEM_FIXED, size)); }
