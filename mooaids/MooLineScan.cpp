#include "MooLineScan.h"

#include <array>

namespace mooaids {

namespace detail {

namespace {

bool endsLine(unsigned char c) { return c == 0 || c == '\n' || c == '\r'; }

}  // namespace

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

}  // namespace detail

BlockWord blockFamily(BlockWord word) {
  switch (word) {
    case BlockWord::If: case BlockWord::ElseIf: case BlockWord::Else: case BlockWord::EndIf:
      return BlockWord::If;
    case BlockWord::For: case BlockWord::EndFor: return BlockWord::For;
    case BlockWord::While: case BlockWord::EndWhile: return BlockWord::While;
    case BlockWord::Fork: case BlockWord::EndFork: return BlockWord::Fork;
    case BlockWord::Try: case BlockWord::Except: case BlockWord::Finally: case BlockWord::EndTry:
      return BlockWord::Try;
    case BlockWord::None: break;
  }
  return BlockWord::None;
}

BlockRole blockRole(BlockWord word) {
  switch (word) {
    case BlockWord::ElseIf: case BlockWord::Else: case BlockWord::Except: case BlockWord::Finally:
      return BlockRole::Middle;
    case BlockWord::EndIf: case BlockWord::EndFor: case BlockWord::EndWhile:
    case BlockWord::EndFork: case BlockWord::EndTry:
      return BlockRole::Close;
    default:
      return BlockRole::Open;
  }
}

BlockWord blockWordOf(std::string_view word) {
  if (word.size() < 2 || word.size() > 8) return BlockWord::None;
  for (char c : word)
    if (!detail::isIdentifierChar(static_cast<unsigned char>(c))) return BlockWord::None;
  return detail::blockWordAt(reinterpret_cast<const unsigned char*>(word.data()), int(word.size()),
                             int(word.size()));
}

bool LineTokenizer::next(Token& token) {
  const int n = int(line_.size());
  const auto* s = reinterpret_cast<const unsigned char*>(line_.data());
  if (pos_ >= n || s[pos_] == 0) return false;
  const int start = pos_;
  TokenKind kind = TokenKind::Other;
  switch (detail::kChars.of[s[pos_]]) {
    case detail::CharClass::Ident:
      kind = TokenKind::Word;
      while (pos_ < n && detail::kChars.identifier[s[pos_]]) ++pos_;
      break;
    case detail::CharClass::Sigil:
      kind = s[pos_] == '$' ? TokenKind::Property : TokenKind::Verb;
      ++pos_;
      while (pos_ < n && detail::kChars.identifier[s[pos_]]) ++pos_;
      break;
    case detail::CharClass::Quote:
      kind = TokenKind::String;
      pos_ = detail::skipString(line_, pos_ + 1);
      break;
    case detail::CharClass::Backslash:
      ++pos_;
      if (pos_ < n && s[pos_] != '\0' && s[pos_] != '\n' && s[pos_] != '\r') ++pos_;
      break;
    default:
      if (s[pos_] <= 32) {
        while (pos_ < n && s[pos_] != 0 && s[pos_] <= 32) ++pos_;
      } else {
        ++pos_;
      }
      break;
  }
  token = Token{start, pos_ - start, kind};
  return true;
}

}  // namespace mooaids
