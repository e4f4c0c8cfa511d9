// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MooToken.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace mooparser {

class MooDiagnostics;

// Cuts verb code into tokens on demand, one pass over the bytes. The lines
// are read as one text in which every line ends with a newline; only /* */
// comments carry state from one line to the next. Lexical faults (malformed
// numbers, missing quotes, an unterminated comment) are reported as they are
// met and the token is still delivered, so that parsing goes on.
//
// Strings and comments are read as MooLexical.h has the server read them
// (inside a comment a star takes the character after it along, so "**/" does
// not close one; a byte 0xFF ends the text). A "*/" that closes nothing is
// remembered, to explain the comment that swallows code or never ends.
class MooLexer {
public:
  MooLexer(std::span<const std::string_view> lines, int32_t firstLineNumber,
           MooDiagnostics& diagnostics);

  Token next();
  std::string_view text(const Token& token) const;

private:
  Token make(Tok kind, uint32_t begin, uint32_t end);
  // The end of the text: Eof, after the message for a comment left open.
  Token endOfInput();
  // Passes over blanks; false when the line ends first (reading goes on on the next).
  bool skipBlanks();
  void openComment(uint32_t start);
  // Reads on in the open comment: to its close, the line's end or a 0xFF.
  void readComment();
  // The tokens that start at `start` with a letter or "_", a digit, a quote, a "#",
  // or anything else.
  Token lexWord(uint32_t start);
  Token lexNumber(uint32_t start);
  Token lexString(uint32_t start);
  Token lexObject(uint32_t start);
  Token lexOperator(uint32_t start, unsigned char c, unsigned char c2);
  void checkIntegerRange(const Token& token);
  void endComment();
  void reportEndOfText();
  void lineNumberOf(uint32_t lineIndex, int32_t& out) const;

  std::span<const std::string_view> FLines;
  int32_t FFirstLineNumber;
  MooDiagnostics& FDiagnostics;
  uint32_t FLine = 0;
  uint32_t FColumn = 0;
  uint64_t FTokenIndex = 0;
  int64_t FLastTokenLine = -1;
  bool FInComment = false;
  uint32_t FCommentLine = 0;
  uint32_t FCommentColumn = 0;
  // The first "*/" inside the open comment that did not close it: its line
  // index and the column and length of its stars and slash; length 0: none.
  uint32_t FFalseCloseLine = 0;
  uint32_t FFalseCloseColumn = 0;
  uint32_t FFalseCloseLength = 0;
  // The kinds of the last three tokens, to tell a minus that negates a number.
  Tok FLastKind = Tok::Eof;
  Tok FKindBeforeLast = Tok::Eof;
  Tok FKindTwoBack = Tok::Eof;
  bool FEnded = false;
};

}  // namespace mooparser
