// SPDX-License-Identifier: GPL-3.0-or-later
/* Shared by the stand-in validator libraries the tests load. */
#ifndef TOLMAR_FAKE_VALIDATOR_H
#define TOLMAR_FAKE_VALIDATOR_H

#include "moo_validator.h"

#include <stdlib.h>
#include <string.h>
#ifdef _WIN32
#include <windows.h>
#endif

/* Memory for a message from the allocator the contract names: malloc(), LocalAlloc() on
 * Windows. */
static inline char* fake_alloc(size_t size) {
#ifdef _WIN32
  return (char*)LocalAlloc(LMEM_FIXED, size);
#else
  return (char*)malloc(size);
#endif
}

/* A message the way the contract asks for it: an allocated copy. */
static inline char* fake_message(const char* text) {
  char* copy = fake_alloc(strlen(text) + 1);
  strcpy(copy, text);
  return copy;
}

#endif
