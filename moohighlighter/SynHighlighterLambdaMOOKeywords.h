// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The LambdaMOO keyword table's words: reserved words, type names, error codes and
// built-in functions and variables. TSynLambdaMOOSyn files them into its hashed slots.

#include "SynHighlighterLambdaMOO.h"

#include <array>

extern const std::array<TMooKeyword, MooKeywordCount> MooKeywords;
