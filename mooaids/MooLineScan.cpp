// SPDX-License-Identifier: GPL-3.0-or-later
#include "MooLineScan.h"

#include <algorithm>
#include <array>

namespace mooaids {

namespace detail {

namespace {

// Cuts one line of MOO code into tokens and sorts block words into families and roles. The only
// thing carried between lines is a TextState: lineStates starts at Code and feeds what stateAfter
// answers for one line into the next, so lines must be read in order from the first. Within a
// line, LineTokenizer alternates between code and comments, with FCodeEnd marking where the
// present stretch of code stops. Both the tokenizer and the stretch scan cut the line at its first
// NUL.
bool endsLine(unsigned char c) { return c == 0 || c == '\n' || c == '\r'; }

}  // namespace

// Answers the position after the closing quote, or where the line ends if none closes it. In
// `"a\"b" x` with pos 1, the scan stops at the backslash at 2, steps over the quote at 3, and
// meets the closing quote at 5, so it answers 6.
int skipString(std::string_view line, int pos) {
  // The string body: a quote closes it, a line end stops it, a backslash takes the
  // character after it (whatever it is) when the line holds one.
  static constexpr auto stops = [] {
    std::array<bool, 256> t{};
    for (unsigned char c : {'\0', '\n', '\r', '"', '\\'}) t[c] = true;
    return t;
  }();
  const int n = int(line.size());
  const auto* s = reinterpret_cast<const unsigned char*>(line.data());
  if (pos >= n || endsLine(s[pos])) return pos;
  while (true) {
    while (pos < n && !stops[s[pos]]) ++pos;
    if (pos >= n) return n;
    if (s[pos] == '"') return pos + 1;
    if (s[pos] != '\\') return pos;  // the line ends
    ++pos;
    if (pos < n && s[pos] != 0) ++pos;
    if (pos >= n || endsLine(s[pos])) return pos;
  }
}

std::string_view upToNul(std::string_view line) {
  if (line.empty()) return line;  // maybe without data, which memchr must not be given
  const auto* nul = static_cast<const char*>(std::memchr(line.data(), 0, line.size()));
  return nul ? line.substr(0, size_t(nul - line.data())) : line;
}

}  // namespace detail

TextState stateAfter(std::string_view line, TextState entry) {
  return forEachCodeStretch(line, entry, [](int, int) {});
}

std::vector<TextState> lineStates(const LineSource& source, int count) {
  // A negative count must become 0 before the cast, which would turn it into a huge size.
  std::vector<TextState> states(size_t(std::max(count, 0)));
  TextState state = TextState::Code;
  for (int i = 0; i < count; ++i) {
    // Stored before the line is read, so entry i tells how line i starts; the state after the last
    // line is dropped.
    states[size_t(i)] = state;
    state = stateAfter(source.line(i), state);
  }
  return states;
}

BlockWord blockFamily(BlockWord word) {
  switch (word) {
    case BlockWord::If:
    case BlockWord::ElseIf:
    case BlockWord::Else:
    case BlockWord::EndIf: return BlockWord::If;
    case BlockWord::For:
    case BlockWord::EndFor: return BlockWord::For;
    case BlockWord::While:
    case BlockWord::EndWhile: return BlockWord::While;
    case BlockWord::Fork:
    case BlockWord::EndFork: return BlockWord::Fork;
    case BlockWord::Try:
    case BlockWord::Except:
    case BlockWord::Finally:
    case BlockWord::EndTry: return BlockWord::Try;
    case BlockWord::None: break;
  }
  return BlockWord::None;
}

BlockRole blockRole(BlockWord word) {
  switch (word) {
    case BlockWord::ElseIf:
    case BlockWord::Else:
    case BlockWord::Except:
    case BlockWord::Finally: return BlockRole::Middle;
    case BlockWord::EndIf:
    case BlockWord::EndFor:
    case BlockWord::EndWhile:
    case BlockWord::EndFork:
    case BlockWord::EndTry: return BlockRole::Close;
    // None lands here too, so a caller must rule it out before trusting Open.
    default: return BlockRole::Open;
  }
}

int blockLevels(BlockWord word) {
  const BlockWord family = blockFamily(word);
  return family == BlockWord::If || family == BlockWord::Try ? 2 : 1;
}

BlockWord blockWordOf(std::string_view word) {
  // blockWordAt uses length - 2 as an index into a table of seven rows, so other lengths must not
  // reach it.
  if (word.size() < 2 || word.size() > 8) return BlockWord::None;
  for (char c : word)
    if (!detail::isIdentifierChar(static_cast<unsigned char>(c))) return BlockWord::None;
  // The room given is just the word's own size, so the eight-byte read happens only for
  // eight-letter words and never passes the end of the view.
  return detail::blockWordAt(reinterpret_cast<const unsigned char*>(word.data()), int(word.size()),
                             int(word.size()));
}

namespace {

int codeEndFrom(std::string_view line, int pos) {
  return int(mooparser::lexical::scanCode(line, std::uint32_t(pos)).end);
}

}  // namespace

LineTokenizer::LineTokenizer(std::string_view line, TextState entry)
    : FLine(detail::upToNul(line)), FState(entry) {
  // A line that starts outside code gets 0, equal to FPos, so the first next() goes straight to
  // the comment branch.
  FCodeEnd = FState == TextState::Code ? codeEndFrom(FLine, 0) : 0;
}

bool LineTokenizer::next(Token& token) {
  using mooparser::lexical::Stop;
  if (FPos >= int(FLine.size())) return false;
  if (FPos == FCodeEnd) {
    // The code stops at a "/*" or a 0xFF; or the line starts past it.
    const int start = FPos;
    int body = FPos;
    if (FState == TextState::Code) {
      const bool ended =
          static_cast<unsigned char>(FLine[size_t(FPos)]) == mooparser::lexical::kEndOfText;
      FState = ended ? TextState::Ended : TextState::Comment;
      body = FPos + 2;
    }
    if (FState == TextState::Comment) {
      // A comment: to its "*/", or to the line end when it runs on.
      const mooparser::lexical::CommentEnd comment =
          mooparser::lexical::scanComment(FLine, std::uint32_t(body));
      if (comment.stop == Stop::Closed) {
        FState = TextState::Code;
        FPos = int(comment.end);
        FCodeEnd = codeEndFrom(FLine, FPos);
      } else {
        if (comment.stop == Stop::EndOfText) FState = TextState::Ended;
        FPos = int(FLine.size());
      }
    } else {
      FPos = int(FLine.size());  // after the end of the text
    }
    token = Token{start, FPos - start, TokenKind::Comment};
    return true;
  }
  // The code before the next comment is cut the highlighter's way.
  const int n = FCodeEnd;
  const std::string_view code = FLine.substr(0, size_t(n));
  const auto* s = reinterpret_cast<const unsigned char*>(code.data());
  const int start = FPos;
  TokenKind kind = TokenKind::Other;
  switch (detail::kChars.of[s[FPos]]) {
    case detail::CharClass::Ident:
      kind = TokenKind::Word;
      while (FPos < n && detail::kChars.identifier[s[FPos]]) ++FPos;
      break;
    case detail::CharClass::Sigil:
      // The name stays in the sigil's token, so `$if` never shows up as the word `if`. Digits are
      // not identifier characters: `$a1` gives `$a`, then `1`.
      kind = s[FPos] == '$' ? TokenKind::Property : TokenKind::Verb;
      ++FPos;
      while (FPos < n && detail::kChars.identifier[s[FPos]]) ++FPos;
      break;
    case detail::CharClass::Quote:
      kind = TokenKind::String;
      FPos = detail::skipString(code, FPos + 1);
      break;
    case detail::CharClass::Backslash:
      ++FPos;
      if (FPos < n && s[FPos] != '\0' && s[FPos] != '\n' && s[FPos] != '\r') ++FPos;
      break;
    default:
      if (s[FPos] <= 32) {
        while (FPos < n && s[FPos] != 0 && s[FPos] <= 32) ++FPos;
      } else {
        ++FPos;
      }
      break;
  }
  token = Token{start, FPos - start, kind};
  return true;
}

}  // namespace mooaids
