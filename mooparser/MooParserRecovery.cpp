// SPDX-License-Identifier: GPL-3.0-or-later
// How the parser finds its feet after a fault: which block a continuing or closing word
// belongs to (told by indentation where the grammar cannot), skipping the rest of a
// statement or of a block's head, and reading a misspelled reserved word as the word it
// was meant to be, so that one fault does not undo the block structure after it.

#include "MooParser.h"

#include "MooBuiltins.h"
#include "MooLexer.h"
#include "MooParserInternal.h"

#include <span>

namespace mooparser {

Tok MooParser::closerOf(Block kind) {
  switch (kind) {
    case Block::If: return Tok::EndIf;
    case Block::For: return Tok::EndFor;
    case Block::While: return Tok::EndWhile;
    case Block::Fork: return Tok::EndFork;
    case Block::Try: return Tok::EndTry;
    default: return Tok::Eof;
  }
}

const char* MooParser::openerOf(Block kind) {
  switch (kind) {
    case Block::If: return "if";
    case Block::For: return "for";
    case Block::While: return "while";
    case Block::Fork: return "fork";
    case Block::Try: return "try";
    default: return "";
  }
}

bool MooParser::blockTakes(Block kind, Tok t) {
  switch (kind) {
    case Block::If: return t == Tok::Else || t == Tok::ElseIf || t == Tok::EndIf;
    case Block::Try: return t == Tok::Except || t == Tok::Finally || t == Tok::EndTry;
    case Block::Program: return false;
    default: return t == closerOf(kind);
  }
}

const MooParser::Frame* MooParser::enclosingFrameTaking(const Token& word) const {
  // FFrames.back() is the block that could not take the word.
  for (std::size_t i = FFrames.size() - 1; i-- > 0;) {
    if (blockTakes(FFrames[i].kind, word.kind)) return &FFrames[i];
  }
  return nullptr;
}

// Whether a word that the block opened at COLUMN cannot take should close that
// block and go to an enclosing one. The grammar cannot tell a missing closer
// from a wrong or an extra one; the indentation of real code can: a word in
// line with the enclosing block's opener, or further out than this block's,
// belongs outside. (Unindented code thus gets the grammar's reading.)
bool MooParser::belongsOutside(const Token& word, uint32_t column) const {
  const Frame* outer = enclosingFrameTaking(word);
  if (outer == nullptr) return false;
  return word.column == outer->column || word.column < column;
}

// Skips what is left of a statement after a syntax error: up to and including
// the next ';', or up to a word that opens, continues or closes a statement,
// or up to the first token of a later line that can start a statement.
void MooParser::recover(uint64_t start) {
  const uint64_t errorIndex = peek().index;
  // A reserved word in a name position ("x.endif", "$while") is a misused
  // name, not the start of the next statement.
  const bool misusedName =
      FPreviousKind == Tok::Dot || FPreviousKind == Tok::Colon || FPreviousKind == Tok::Dollar;
  for (;;) {
    const Token& t = peek();
    if (t.kind == Tok::Eof) return;
    if (t.index > start && !(misusedName && t.index == errorIndex)) {
      if (isClauseWord(t.kind) || isStatementWord(t.kind)) return;
      if (t.lineStart && startsStatement(t.kind)) return;
    }
    const bool end = t.kind == Tok::Semicolon;
    advance();
    if (end) {
      // The faulty statement is over; what follows is judged afresh.
      FQuiet = false;
      return;
    }
  }
}

// After an error in the head of a block (the condition of an if, the list of
// a for), skips the rest of the head's line, so that the body is still read as
// the block's body.
void MooParser::recoverHeader(int32_t headerLine) {
  for (;;) {
    const Token& t = peek();
    if (t.kind == Tok::Eof || t.line != headerLine || isClauseWord(t.kind) ||
        isStatementWord(t.kind))
      return;
    advance();
  }
}

// The reserved word that WORD most likely misspells: one of those that take a
// parenthesized head when HEAD is set, else one of those that stand alone.
Tok MooParser::likelyKeyword(std::string_view word, bool head) {
  static constexpr Tok kWithHead[] = {Tok::If, Tok::ElseIf, Tok::While, Tok::Fork, Tok::Except};
  static constexpr Tok kAlone[] = {Tok::Else,    Tok::EndIf,  Tok::EndFor,  Tok::EndWhile,
                                   Tok::EndFork, Tok::EndTry, Tok::Finally, Tok::Try};
  Tok best = Tok::Eof;
  int bestDistance = 3;
  for (Tok t : head ? std::span<const Tok>(kWithHead) : std::span<const Tok>(kAlone)) {
    const std::string_view k = spelling(t);
    const int limit = k.size() < 5 ? 1 : 2;
    const int d = editDistance(word, k, limit);
    if (d <= limit && d < bestDistance) {
      best = t;
      bestDistance = d;
    }
  }
  return best;
}

void MooParser::takeMisspelledHead(const Token& word, Tok keyword) {
  switch (keyword) {
    case Tok::If: finishIf(word, parseBody(Block::If, word)); return;
    case Tok::While:
    case Tok::Fork: {
      FLoops.push_back(Loop{{}, keyword == Tok::Fork});
      const Block kind = keyword == Tok::Fork ? Block::Fork : Block::While;
      const Tok end = parseBody(kind, word);
      FLoops.pop_back();
      if (end == closerOf(kind)) advance();
      return;
    }
    default: {
      // elseif, except: hand the enclosing block the word it was meant to be.
      Token replacement = word;
      replacement.kind = keyword;
      replacement.headDone = true;
      pushBack(replacement);
      return;
    }
  }
}

// An 'else' or 'elseif' after this if's 'else'. Reported; returns true when it
// closes this if and belongs to an enclosing one, false when it is taken here.
bool MooParser::misplacedAfterElse(const Token& ifKeyword) {
  const Token& word = peek();
  reportSyntax(word, "'endif' verwacht voor de 'if' van regel " + std::to_string(ifKeyword.line) +
                         ", maar " + found(word) + ": na 'else' volgt alleen nog 'endif'");
  for (const Frame& frame : FFrames)
    if (frame.kind == Block::If && (word.column == frame.column || word.column != ifKeyword.column))
      return true;
  return false;
}

}  // namespace mooparser
