// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace mooparser {

enum class Tok : uint8_t {
  Eof,
  Int,
  Float,
  Str,
  Obj,
  ErrorLit,  // E_PERM and the other fifteen error codes
  Ident,
  // Reserved words.
  If,
  Else,
  ElseIf,
  EndIf,
  For,
  In,
  EndFor,
  Fork,
  EndFork,
  Return,
  While,
  EndWhile,
  Try,
  Except,
  Finally,
  EndTry,
  Any,
  Break,
  Continue,
  // Operators and punctuation.
  EqEq,
  NotEq,
  LessEq,
  GreaterEq,
  AndAnd,
  OrOr,
  DotDot,
  Arrow,
  Assign,
  Less,
  Greater,
  Bang,
  Plus,
  Minus,
  Star,
  Slash,
  Percent,
  Caret,
  Question,
  Pipe,
  Dot,
  Colon,
  LBracket,
  RBracket,
  LParen,
  RParen,
  LBrace,
  RBrace,
  Comma,
  Semicolon,
  At,
  Dollar,
  Backquote,
  Quote,
  Invalid,  // a byte no rule accepts: '&', '~', '\', non-ASCII outside strings
};

struct Token {
  Tok kind = Tok::Eof;
  bool lexFault = false;   // the lexer already reported this token
  bool lineStart = false;  // first token on its line
  bool headDone = false;   // stands in for a misspelled word whose head was already read
  int32_t line = 0;        // document line, from 1
  uint32_t lineIndex = 0;  // index of its line in the lexer's input
  uint32_t column = 0;
  uint32_t length = 0;
  uint64_t index = 0;  // position in the token stream
};

inline bool isReservedWord(Tok t) { return t >= Tok::If && t <= Tok::Continue; }

}  // namespace mooparser
