// SPDX-License-Identifier: GPL-3.0-or-later
#include "MooLexical.h"

namespace mooparser::lexical {

namespace {

bool endsLine(unsigned char c) { return c == '\n' || c == '\r'; }

// The end of the text on the line from `from` on: its first 0xFF, else its size.
uint32_t textEnd(std::string_view line, uint32_t from) {
  if (from >= line.size()) return static_cast<uint32_t>(line.size());
  const void* end = std::memchr(line.data() + from, kEndOfText, line.size() - from);
  return end ? static_cast<uint32_t>(static_cast<const char*>(end) - line.data())
             : static_cast<uint32_t>(line.size());
}

}  // namespace

StringEnd scanString(std::string_view line, uint32_t body) {
  const auto* s = reinterpret_cast<const unsigned char*>(line.data());
  const uint32_t size = static_cast<uint32_t>(line.size());
  StringEnd result;
  uint32_t i = body;
  while (i < size) {
    const unsigned char c = s[i];
    if (c == kEndOfText) {
      result.stop = Stop::EndOfText;
      break;
    }
    if (endsLine(c)) break;
    if (c >= 0x80 && result.firstHigh == kNone) result.firstHigh = i;
    if (c == '"') {
      result.end = i + 1;
      result.stop = Stop::Closed;
      return result;
    }
    // A backslash takes the byte after it, unless that byte ends the line or the
    // text: then the string stops there.
    if (c == '\\' && i + 1 < size && s[i + 1] != kEndOfText && !endsLine(s[i + 1])) {
      if (s[i + 1] >= 0x80 && result.firstHigh == kNone) result.firstHigh = i + 1;
      i += 2;
      continue;
    }
    ++i;
  }
  result.end = i;
  return result;
}

CommentEnd scanComment(std::string_view line, uint32_t from) {
  const char* s = line.data();
  const uint32_t limit = textEnd(line, from);
  CommentEnd result;
  uint32_t pos = from;
  while (pos < limit) {
    const void* found = std::memchr(s + pos, '*', limit - pos);
    if (!found) break;
    const uint32_t star = static_cast<uint32_t>(static_cast<const char*>(found) - s);
    if (star + 1 < limit && s[star + 1] == '/') {
      result.end = star + 2;
      result.stop = Stop::Closed;
      return result;
    }
    // The star takes the byte after it along, a star too; a slash after that star
    // then closes nothing.
    if (star + 2 < limit && s[star + 1] == '*' && s[star + 2] == '/' &&
        result.falseCloseLength == 0) {
      uint32_t run = star;
      while (run > from && s[run - 1] == '*') --run;
      result.falseClose = run;
      result.falseCloseLength = star + 3 - run;
    }
    pos = star + 2;
  }
  result.end = limit;
  result.stop = limit < line.size() ? Stop::EndOfText : Stop::LineEnd;
  return result;
}

CodeEnd scanCode(std::string_view line, uint32_t from) {
  const auto* s = reinterpret_cast<const unsigned char*>(line.data());
  const uint32_t size = static_cast<uint32_t>(line.size());
  uint32_t i = from;
  while (i < size) {
    const unsigned char c = s[i];
    if (c == '/' && i + 1 < size && s[i + 1] == '*') return {i, Stop::CommentOpens};
    if (c == kEndOfText) return {i, Stop::EndOfText};
    if (c != '"') {
      ++i;
      continue;
    }
    const StringEnd string = scanString(line, i + 1);
    if (string.stop == Stop::EndOfText) return {string.end, Stop::EndOfText};
    if (string.stop == Stop::LineEnd) break;
    i = string.end;
  }
  return {size, Stop::LineEnd};
}

}  // namespace mooparser::lexical
