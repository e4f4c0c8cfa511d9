// SPDX-License-Identifier: GPL-3.0-or-later
// What the parser's source files share and nothing outside them includes: the tokens that
// start or continue a statement, the spelling of a token in a message, and the guard that
// bounds the nesting depth.
#pragma once

#include "MooParser.h"
#include "MooToken.h"

namespace mooparser {

inline constexpr const char* kAnyMisplaced =
    "'ANY' kan alleen in de codelijst van 'except' of van een catch-expressie staan";

inline bool startsExpression(Tok t) {
  switch (t) {
    case Tok::Int:
    case Tok::Float:
    case Tok::Str:
    case Tok::Obj:
    case Tok::ErrorLit:
    case Tok::Ident:
    case Tok::LParen:
    case Tok::LBrace:
    case Tok::Dollar:
    case Tok::Minus:
    case Tok::Bang:
    case Tok::Backquote: return true;
    default: return false;
  }
}

inline bool isStatementWord(Tok t) {
  switch (t) {
    case Tok::If:
    case Tok::For:
    case Tok::While:
    case Tok::Fork:
    case Tok::Try:
    case Tok::Return:
    case Tok::Break:
    case Tok::Continue: return true;
    default: return false;
  }
}

inline bool startsStatement(Tok t) {
  return t == Tok::Semicolon || isStatementWord(t) || startsExpression(t);
}

// Words that continue or close a block.
inline bool isClauseWord(Tok t) {
  switch (t) {
    case Tok::Else:
    case Tok::ElseIf:
    case Tok::EndIf:
    case Tok::EndFor:
    case Tok::EndWhile:
    case Tok::EndFork:
    case Tok::Except:
    case Tok::Finally:
    case Tok::EndTry: return true;
    default: return false;
  }
}

// How a message writes token kind T ("endif", "==").
const char* spelling(Tok t);

}  // namespace mooparser
