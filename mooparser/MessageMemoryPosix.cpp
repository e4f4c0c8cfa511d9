// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageMemory.h"

#include <cstdlib>

// Hands out uninitialised memory that the receiver must release with free().
char* AllocateMessage(std::size_t size) { return static_cast<char*>(std::malloc(size)); }
