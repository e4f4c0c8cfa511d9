/* Shared by the stand-in validator libraries the tests load. */
#ifndef TOLMAR_FAKE_VALIDATOR_H
#define TOLMAR_FAKE_VALIDATOR_H

#include "moo_validator.h"

#include <stdlib.h>
#include <string.h>

/* A message the way the contract asks for it: a malloc'ed copy. */
static inline char* fake_message(const char* text)
{
    char* copy = (char*)malloc(strlen(text) + 1);
    strcpy(copy, text);
    return copy;
}

#endif
