#include "MooLineScan.h"

namespace mooaids {

namespace detail {

namespace {

bool endsLine(unsigned char c) { return c == 0 || c == '\n' || c == '\r'; }

}  // namespace

int skipString(std::string_view line, int pos) {
  // The string body: a quote closes it, a line end stops it, a backslash takes the
  // character after it (whatever it is) when the line holds one.
  const int n = int(line.size());
  const auto* s = reinterpret_cast<const unsigned char*>(line.data());
  if (pos >= n || endsLine(s[pos])) return pos;
  while (true) {
    if (s[pos] == '"') return pos + 1;
    const bool escape = s[pos] == '\\';
    ++pos;
    if (escape && pos < n && s[pos] != 0) ++pos;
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

namespace {

// Up to eight bytes of a word, each with bit 5 set: letters become lower case, and "_"
// becomes a byte no block word holds, so one comparison tests a whole word.
constexpr std::uint64_t pack(std::string_view word) {
  std::uint64_t v = 0;
  for (size_t i = 0; i < word.size(); ++i)
    v |= std::uint64_t(static_cast<unsigned char>(word[i]) | 0x20) << (8 * i);
  return v;
}

}  // namespace

BlockWord blockWordOf(std::string_view word) {
  if (word.size() < 2 || word.size() > 8) return BlockWord::None;
  const std::uint64_t v = pack(word);
  switch (word.size()) {
    case 2:
      if (v == pack("if")) return BlockWord::If;
      break;
    case 3:
      if (v == pack("for")) return BlockWord::For;
      if (v == pack("try")) return BlockWord::Try;
      break;
    case 4:
      if (v == pack("else")) return BlockWord::Else;
      if (v == pack("fork")) return BlockWord::Fork;
      break;
    case 5:
      if (v == pack("endif")) return BlockWord::EndIf;
      if (v == pack("while")) return BlockWord::While;
      break;
    case 6:
      if (v == pack("elseif")) return BlockWord::ElseIf;
      if (v == pack("endfor")) return BlockWord::EndFor;
      if (v == pack("endtry")) return BlockWord::EndTry;
      if (v == pack("except")) return BlockWord::Except;
      break;
    case 7:
      if (v == pack("endfork")) return BlockWord::EndFork;
      if (v == pack("finally")) return BlockWord::Finally;
      break;
    case 8:
      if (v == pack("endwhile")) return BlockWord::EndWhile;
      break;
  }
  return BlockWord::None;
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
