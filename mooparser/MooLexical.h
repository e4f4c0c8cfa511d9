// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the LambdaMOO server's lexer sees strings and comments, byte by byte: the one
// reading shared by the validator's lexer, the formatter's comment finder and the
// editor's aids, so that all three put the border between code, string and comment at the
// same byte. The server reads a verb as its lines joined by newlines; here a line is read
// at a time, and what a comment carries over to the next line is the caller's to keep.
//
// - A string runs from its quote to the next quote that no backslash takes; a backslash
//   takes the byte after it along. The end of the line (or a stray CR or LF byte inside
//   it) ends a string that is not closed.
// - A comment opens with "/*" outside a string; inside it a star takes the byte after it
//   along, so only a "*/" whose star no star before it has taken closes it ("*/" and
//   "***/" do, "**/" does not). A star at the end of a line takes the line break.
// - The byte 0xFF is a char of -1 to the server, the value its reader returns at the end
//   of the text: wherever it is read, in code, in a string or in a comment, the server
//   reads no further.
// - Bytes 0x80 to 0xFE are ordinary bytes here (the server leaves them out of a string
//   when it stores one, which the lexer warns about).

#include <cstdint>
#include <cstring>
#include <string_view>

namespace mooparser::lexical {

inline constexpr unsigned char kEndOfText = 0xFF;
inline constexpr uint32_t kNone = UINT32_MAX;

// Why a scan stopped where it did.
enum class Stop : uint8_t {
  Closed,        // a string's closing quote or a comment's "*/" ends it: `end` is past it
  CommentOpens,  // code: a comment opens at `end` (its "/")
  LineEnd,       // the line ends first, at `end`: its size or a stray line break byte
  EndOfText,     // the byte 0xFF at `end`: the server reads nothing after it
};

struct StringEnd {
  uint32_t end = 0;
  Stop stop = Stop::LineEnd;
  uint32_t firstHigh = kNone;  // the first byte from 0x80 on in the string's body
};

// Reads a string whose body starts at `body` (just after its opening quote).
StringEnd scanString(std::string_view line, uint32_t body);

struct CommentEnd {
  uint32_t end = 0;
  Stop stop = Stop::LineEnd;
  // The first "*/" after `from` that does not close the comment because a star before
  // it took its star: the column where that run of stars starts, and the length of the
  // stars and the slash; kNone and 0 when there is none.
  uint32_t falseClose = kNone;
  uint32_t falseCloseLength = 0;
};

// Reads a comment's body from `from` on: just after its "/*", or the start of a later
// line of it.
CommentEnd scanComment(std::string_view line, uint32_t from);

struct CodeEnd {
  uint32_t end = 0;
  Stop stop = Stop::LineEnd;  // CommentOpens, LineEnd (`end` is the line's size) or EndOfText
};

// Reads code from `from` on, passing over its strings, up to where a comment opens, the
// line ends or the text does. A string that a stray line break leaves open takes the rest
// of the line along, as the lexer reads it.
CodeEnd scanCode(std::string_view line, uint32_t from);

// How a line starts, for readers that go line by line: in code, inside a comment, or
// after the end of the text (a 0xFF on an earlier line), where nothing is code any more.
enum class TextState : uint8_t { Code, Comment, Ended };

// Calls `code(start, end)` for each stretch of code of the line, left to right, given how
// the line starts; answers how the next line starts.
template <class Code>
TextState codeStretches(std::string_view line, TextState entry, Code&& code) {
  if (entry == TextState::Ended) return TextState::Ended;
  // Most lines hold neither a "/" nor a 0xFF: all code, or all comment. (An empty line
  // may have no data, which memchr must not be given.)
  if (entry == TextState::Code &&
      (line.empty() || (!std::memchr(line.data(), '/', line.size()) &&
                        !std::memchr(line.data(), kEndOfText, line.size())))) {
    if (!line.empty()) code(0u, static_cast<uint32_t>(line.size()));
    return TextState::Code;
  }
  uint32_t pos = 0;
  if (entry == TextState::Comment) {
    const CommentEnd comment = scanComment(line, 0);
    if (comment.stop != Stop::Closed)
      return comment.stop == Stop::EndOfText ? TextState::Ended : TextState::Comment;
    pos = comment.end;
  }
  for (;;) {
    const CodeEnd stretch = scanCode(line, pos);
    if (stretch.end > pos) code(pos, stretch.end);
    if (stretch.stop == Stop::LineEnd) return TextState::Code;
    if (stretch.stop == Stop::EndOfText) return TextState::Ended;
    const CommentEnd comment = scanComment(line, stretch.end + 2);
    if (comment.stop != Stop::Closed)
      return comment.stop == Stop::EndOfText ? TextState::Ended : TextState::Comment;
    pos = comment.end;
  }
}

}  // namespace mooparser::lexical
