// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One line of MOO code cut the way the highlighter cuts it, for the editing aids: the
// same identifier characters, strings with their backslash escapes, `$name` and `:name`
// references, a backslash outside a string taking the character after it, and a NUL
// ending the line. Only what the aids need is reported: words, strings and single
// characters.
//
// Comments are cut out first, the way the server's lexer reads them (the colouring does
// not know them), by the validator's own reading of strings and comments (MooLexical.h):
// "/*" outside a string opens one, and inside it a star takes the character after it
// along, so only a "*/" whose star is not taken by a star before it closes the comment
// ("*/" and "***/" do, "**/" does not); a byte 0xFF ends the text for the server, so
// nothing after it is code. A comment may run over many lines, so how a line starts (in
// code, inside a comment, after the end of the text) is the one state that carries from a
// line to the next. The rest of the line is cut the highlighter's way.

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "LineSource.h"
#include "MooLexical.h"

namespace mooaids {

// How a line starts: in code, inside a comment, or after the end of the text.
using TextState = mooparser::lexical::TextState;

enum class TokenKind : std::uint8_t {
  Word,      // a run of identifier characters
  Verb,      // ":" and the identifier characters after it
  Property,  // "$" and the identifier characters after it
  String,    // from the opening quote through the closing one, or to the line end
  Comment,   // a comment's part on the line, "/*" and "*/" included, or what follows the
             // end of the text (a 0xFF)
  Other,     // anything else: one character, or a run of blanks
};

struct Token {
  int start = 0;
  int length = 0;
  TokenKind kind = TokenKind::Other;
};

// Reads the tokens of one line in order, given how the line starts.
class LineTokenizer {
public:
  explicit LineTokenizer(std::string_view line, TextState entry = TextState::Code);
  // The next token; false at the end of the line.
  bool next(Token& token);
  // How the next line starts (known once the tokens are all read).
  TextState state() const { return FState; }

private:
  std::string_view FLine;  // up to a NUL, which ends the line
  int FPos = 0;
  // Where the code read now stops: the next comment, the end of the text or the line end.
  int FCodeEnd = 0;
  TextState FState = TextState::Code;
};

// The words that open, continue and close MOO blocks.
enum class BlockWord : std::uint8_t {
  None,
  If,
  ElseIf,
  Else,
  EndIf,
  For,
  EndFor,
  While,
  EndWhile,
  Fork,
  EndFork,
  Try,
  Except,
  Finally,
  EndTry,
};

enum class BlockRole : std::uint8_t { Open, Middle, Close };

// Which block a word belongs to (the word that opens it) and what it does there.
BlockWord blockFamily(BlockWord word);
BlockRole blockRole(BlockWord word);

// How many fold levels a block of the word's family opens: two for if and try (the whole
// block, and within it each of its arms), one for the others.
int blockLevels(BlockWord word);

// The block word a word is (case ignored), or None.
BlockWord blockWordOf(std::string_view word);

struct BlockWordHit {
  int start = 0;
  int length = 0;
  BlockWord word = BlockWord::None;
};

// Calls `hit(BlockWordHit)` for each block word of the line, left to right. Words inside
// strings and after "$" or ":" are not block words. A fast pass that looks at nothing else
// (comments included: see scanCodeBlockWords).
template <class Hit>
void scanBlockWords(std::string_view line, Hit&& hit);

// Calls `code(start, end)` for each stretch of code of the line (outside comments, before
// the end of the text), left to right, given how the line starts. Answers how the next
// line starts.
template <class Code>
TextState forEachCodeStretch(std::string_view line, TextState entry, Code&& code);

// How the line after `line` starts, given how `line` starts.
TextState stateAfter(std::string_view line, TextState entry);

// scanBlockWords on the code of the line, passing over its comments; answers how the next
// line starts.
template <class Hit>
TextState scanCodeBlockWords(std::string_view line, TextState entry, Hit&& hit);

// How each line of `source`, up to line `count` (exclusive), starts.
std::vector<TextState> lineStates(const LineSource& source, int count);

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

// The end of a string whose body starts at `pos` (just after the opening quote), as the
// highlighter colours it.
int skipString(std::string_view line, int pos);

// The line up to its first NUL, which ends it for the server and the highlighter alike.
std::string_view upToNul(std::string_view line);

// Up to eight bytes of a word, each with bit 5 set: letters become lower case, and "_"
// becomes a byte no block word holds, so one comparison tests a whole word.
constexpr std::uint64_t packWord(std::string_view word) {
  std::uint64_t v = 0;
  for (size_t i = 0; i < word.size(); ++i)
    v |= std::uint64_t(static_cast<unsigned char>(word[i]) | 0x20) << (8 * i);
  return v;
}

struct PackedBlockWord {
  std::uint64_t packed;
  BlockWord word;
};

// The block words by length (2 to 8).
inline constexpr PackedBlockWord kBlockWords[7][4] = {
    {{packWord("if"), BlockWord::If}},
    {{packWord("for"), BlockWord::For}, {packWord("try"), BlockWord::Try}},
    {{packWord("else"), BlockWord::Else}, {packWord("fork"), BlockWord::Fork}},
    {{packWord("endif"), BlockWord::EndIf}, {packWord("while"), BlockWord::While}},
    {{packWord("elseif"), BlockWord::ElseIf},
     {packWord("endfor"), BlockWord::EndFor},
     {packWord("endtry"), BlockWord::EndTry},
     {packWord("except"), BlockWord::Except}},
    {{packWord("endfork"), BlockWord::EndFork}, {packWord("finally"), BlockWord::Finally}},
    {{packWord("endwhile"), BlockWord::EndWhile}},
};

// The block word of the `length` (2 to 8) identifier characters at `word`; `room` bytes
// may be read from there.
inline BlockWord blockWordAt(const unsigned char* word, int length, int room) {
  std::uint64_t v = 0;
  if (room >= 8) {
    std::memcpy(&v, word, 8);
    if (length < 8) v &= (std::uint64_t(1) << (8 * length)) - 1;
    v |= 0x2020202020202020ull & ((length < 8 ? (std::uint64_t(1) << (8 * length)) : 0) - 1);
  } else {
    for (int i = 0; i < length; ++i) v |= std::uint64_t(word[i] | 0x20) << (8 * i);
  }
  for (const PackedBlockWord& candidate : kBlockWords[length - 2]) {
    if (candidate.word == BlockWord::None) break;
    if (candidate.packed == v) return candidate.word;
  }
  return BlockWord::None;
}

}  // namespace detail

template <class Hit>
void scanBlockWords(std::string_view line, Hit&& hit) {
  using detail::CharClass;
  const auto& of = detail::kChars.of;
  const auto& identifier = detail::kChars.identifier;
  const int n = int(line.size());
  const auto* s = reinterpret_cast<const unsigned char*>(line.data());
  int p = 0;
  while (true) {
    // Blanks, digits and punctuation in one tight loop: most bytes that are not words.
    while (p < n && of[s[p]] == CharClass::Skip) ++p;
    if (p >= n) return;
    switch (of[s[p]]) {
      case CharClass::Ident: {
        const int start = p;
        while (p < n && identifier[s[p]]) ++p;
        const int length = p - start;
        if (length >= 2 && length <= 8 && detail::kChars.startsBlockWord[s[start]]) {
          const BlockWord w = detail::blockWordAt(s + start, length, n - start);
          if (w != BlockWord::None) hit(BlockWordHit{start, length, w});
        }
        break;
      }
      case CharClass::Sigil:
        ++p;
        while (p < n && identifier[s[p]]) ++p;
        break;
      case CharClass::Quote: p = detail::skipString(line, p + 1); break;
      case CharClass::Backslash:
        ++p;
        if (p < n && s[p] != '\0' && s[p] != '\n' && s[p] != '\r') ++p;
        break;
      case CharClass::Skip:
      case CharClass::End: return;
    }
  }
}

template <class Code>
TextState forEachCodeStretch(std::string_view line, TextState entry, Code&& code) {
  return mooparser::lexical::codeStretches(
      detail::upToNul(line), entry,
      [&](std::uint32_t start, std::uint32_t end) { code(int(start), int(end)); });
}

template <class Hit>
TextState scanCodeBlockWords(std::string_view line, TextState entry, Hit&& hit) {
  return forEachCodeStretch(line, entry, [&](int start, int end) {
    scanBlockWords(line.substr(size_t(start), size_t(end - start)), [&](BlockWordHit h) {
      h.start += start;
      hit(h);
    });
  });
}

}  // namespace mooaids
