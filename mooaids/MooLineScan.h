#pragma once

// One line of MOO code cut the way the highlighter cuts it, for the editing aids: the
// same identifier characters, strings with their backslash escapes, `$name` and `:name`
// references, a backslash outside a string taking the character after it, and a NUL
// ending the line. Only what the aids need is reported: words, strings and single
// characters. Every line starts afresh; nothing carries over from the line before.

#include <array>
#include <cstdint>
#include <string_view>

namespace mooaids {

enum class TokenKind : std::uint8_t {
  Word,      // a run of identifier characters
  Verb,      // ":" and the identifier characters after it
  Property,  // "$" and the identifier characters after it
  String,    // from the opening quote through the closing one, or to the line end
  Other,     // anything else: one character, or a run of blanks
};

struct Token {
  int start = 0;
  int length = 0;
  TokenKind kind = TokenKind::Other;
};

// Reads the tokens of one line in order.
class LineTokenizer {
public:
  explicit LineTokenizer(std::string_view line) : line_(line) {}
  // The next token; false at the end of the line.
  bool next(Token& token);

private:
  std::string_view line_;
  int pos_ = 0;
};

// The words that open, continue and close MOO blocks.
enum class BlockWord : std::uint8_t {
  None,
  If, ElseIf, Else, EndIf,
  For, EndFor,
  While, EndWhile,
  Fork, EndFork,
  Try, Except, Finally, EndTry,
};

enum class BlockRole : std::uint8_t { Open, Middle, Close };

// Which block a word belongs to (the word that opens it) and what it does there.
BlockWord blockFamily(BlockWord word);
BlockRole blockRole(BlockWord word);

// The block word a word is (case ignored), or None.
BlockWord blockWordOf(std::string_view word);

struct BlockWordHit {
  int start = 0;
  int length = 0;
  BlockWord word = BlockWord::None;
};

// Calls `hit(BlockWordHit)` for each block word of the line, left to right. Words inside
// strings and after "$" or ":" are not block words. A fast pass that looks at nothing else.
template <class Hit>
void scanBlockWords(std::string_view line, Hit&& hit);

// ---- implementation of the template --------------------------------------------------

namespace detail {

enum class CharClass : std::uint8_t { Skip, Ident, Sigil, Quote, Backslash, End };

constexpr bool isIdentifierChar(int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

struct CharTables {
  std::array<CharClass, 256> of{};
  std::array<bool, 256> identifier{};
  std::array<bool, 256> startsBlockWord{};  // e, f, i, t, w in either case
};

constexpr CharTables makeCharTables() {
  CharTables t;
  for (int c = 0; c < 256; ++c) {
    t.identifier[size_t(c)] = isIdentifierChar(c);
    t.of[size_t(c)] = isIdentifierChar(c) ? CharClass::Ident : CharClass::Skip;
  }
  t.of['$'] = CharClass::Sigil;
  t.of[':'] = CharClass::Sigil;
  t.of['"'] = CharClass::Quote;
  t.of['\\'] = CharClass::Backslash;
  t.of[0] = CharClass::End;
  for (char c : {'e', 'f', 'i', 't', 'w'}) {
    t.startsBlockWord[size_t(c)] = true;
    t.startsBlockWord[size_t(c - 32)] = true;
  }
  return t;
}

inline constexpr CharTables kChars = makeCharTables();

// The end of a string whose body starts at `pos` (just after the opening quote).
int skipString(std::string_view line, int pos);

}  // namespace detail

template <class Hit>
void scanBlockWords(std::string_view line, Hit&& hit) {
  const int n = int(line.size());
  const auto* s = reinterpret_cast<const unsigned char*>(line.data());
  int p = 0;
  while (p < n) {
    switch (detail::kChars.of[s[p]]) {
      case detail::CharClass::Skip:
        ++p;
        break;
      case detail::CharClass::Ident: {
        const int start = p;
        while (p < n && detail::kChars.identifier[s[p]]) ++p;
        const int length = p - start;
        if (length >= 2 && length <= 8 && detail::kChars.startsBlockWord[s[start]]) {
          const BlockWord w = blockWordOf(line.substr(size_t(start), size_t(length)));
          if (w != BlockWord::None) hit(BlockWordHit{start, length, w});
        }
        break;
      }
      case detail::CharClass::Sigil:
        ++p;
        while (p < n && detail::kChars.identifier[s[p]]) ++p;
        break;
      case detail::CharClass::Quote:
        p = detail::skipString(line, p + 1);
        break;
      case detail::CharClass::Backslash:
        ++p;
        if (p < n && s[p] != '\0' && s[p] != '\n' && s[p] != '\r') ++p;
        break;
      case detail::CharClass::End:
        return;
    }
  }
}

}  // namespace mooaids
