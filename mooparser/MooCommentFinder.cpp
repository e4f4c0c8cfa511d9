// SPDX-License-Identifier: GPL-3.0-or-later
#include "MooCommentFinder.h"

#include "MooDiagnostics.h"
#include "MooLexer.h"
#include "MooLexical.h"

#include <algorithm>

namespace mooparser {

namespace {

// Finds comments by reading the gaps that the lexer leaves between its tokens. The finder hands
// each gap, from the end of one token to the start of the next, to a splitter that skips blanks
// and takes anything else as the start of a comment. Both work on the same lines, so their
// positions agree, and comments are appended in text order.
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Splits the text between two tokens (from line/column up to endLine/endColumn)
// into its comments.
class Gap {
public:
  Gap(std::span<const std::string_view> lines, std::vector<MooComment>& out)
      : FLines(lines), FOut(out) {}

  void split(uint32_t line, uint32_t column, uint32_t endLine, uint32_t endColumn) {
    FLine = line;
    FColumn = column;
    FEndLine = endLine;
    FEndColumn = endColumn;
    for (;;) {
      while (!atEnd() && (FColumn >= FLines[FLine].size() || isSpace(current()))) step();
      if (atEnd() || static_cast<unsigned char>(current()) == lexical::kEndOfText)
        return;  // the server reads nothing after a 0xFF
      MooComment comment{FLine, FColumn, 0, 0};
      lexical::CommentEnd body = lexical::scanComment(FLines[FLine], FColumn + 2);
      while (body.stop == lexical::Stop::LineEnd && FLine < FEndLine)
        body = lexical::scanComment(FLines[++FLine], 0);
      if (body.stop == lexical::Stop::LineEnd) {
        // Never closed: the comment runs to the end of the text, blanks aside.
        backToLastText();
      } else {
        FColumn = body.end;
      }
      comment.endLine = FLine;
      comment.endColumn = FColumn;
      FOut.push_back(comment);
      if (body.stop == lexical::Stop::EndOfText) return;
    }
  }

private:
  // The end is exclusive: the byte at FEndColumn already belongs to the next token.
  bool atEnd() const { return FLine > FEndLine || (FLine == FEndLine && FColumn >= FEndColumn); }
  char current() const { return FLines[FLine][FColumn]; }
  void step() {
    // The column just past a line's last byte is a position too; the step after it goes to the
    // next line, which also carries empty lines.
    if (FColumn < FLines[FLine].size()) {
      ++FColumn;
    } else {
      ++FLine;
      FColumn = 0;
    }
  }
  // Moves back from the end of the gap to just after its last non-blank.
  void backToLastText() {
    FLine = FEndLine;
    FColumn = std::min<uint32_t>(FEndColumn, static_cast<uint32_t>(FLines[FLine].size()));
    for (;;) {
      const std::string_view s = FLines[FLine];
      while (FColumn > 0 && isSpace(s[FColumn - 1])) --FColumn;
      if (FColumn > 0 || FLine == 0) return;
      --FLine;
      FColumn = static_cast<uint32_t>(FLines[FLine].size());
    }
  }

  std::span<const std::string_view> FLines;
  std::vector<MooComment>& FOut;
  uint32_t FLine = 0, FColumn = 0, FEndLine = 0, FEndColumn = 0;
};

}  // namespace

std::vector<MooComment> MooCommentFinder::find(std::span<const std::string_view> lines) {
  std::vector<MooComment> comments;
  if (lines.empty()) return comments;
  // The lexer needs somewhere to report faults; they are not read here.
  MooDiagnostics diagnostics;
  MooLexer lexer(lines, 1, diagnostics);
  Gap gap(lines, comments);
  uint32_t line = 0, column = 0;
  for (;;) {
    const Token t = lexer.next();
    if (t.kind == Tok::Eof) {
      // The last gap runs to the end of the text, not to the Eof token's place, so comments after
      // the last token count. The early return for no lines keeps this subtraction from wrapping.
      const uint32_t last = static_cast<uint32_t>(lines.size() - 1);
      gap.split(line, column, last, static_cast<uint32_t>(lines[last].size()));
      return comments;
    }
    gap.split(line, column, t.lineIndex, t.column);
    line = t.lineIndex;
    column = t.column + t.length;
  }
}

}  // namespace mooparser
