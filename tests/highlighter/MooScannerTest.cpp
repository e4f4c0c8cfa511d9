// SPDX-License-Identifier: GPL-3.0-or-later
// The LambdaMOO scanner: token kinds and extents, line state, and that scanning covers
// any bytes exactly once without reading past the terminating NUL.

#include "MooTokens.h"
#include "SynHighlighterLambdaMOO.h"
#include "SynHighlighterLambdaMOOKeywords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using enum TMooTokenKind;

// Checks the scanner in three ways: against tokens written out by hand, against a second scanner
// on generated lines, and against rules that must hold for random bytes. The usual path is
// StartLine, which already stands on the first token, then NextToken until AtLineEnd, reading kind
// and text at each stop. The line state tests show that a string left open marks the state only
// while it is the current token, so lines can be scanned in any order. Random lines are scanned
// from buffers of exact size, so an overrun leaves the allocation.
struct ScanCase {
  const char* Name;
  std::string Line;
  std::vector<Tok> Expected;
};

// GoogleTest finds this by argument lookup and uses it to show the parameter; without it the raw
// bytes of the struct would be printed.
void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.Name; }

class TokenKinds : public testing::TestWithParam<ScanCase> {};

TEST_P(TokenKinds, CutsTheLineAsExpected) {
  TSynLambdaMOOSyn hl;
  EXPECT_EQ(ScanLine(hl, GetParam().Line), GetParam().Expected);
}

using namespace std::string_literals;

// Blank runs depend on how they begin: a leading blank or tab takes CR and LF along, so " \r\n "
// is one token, while a leading CR takes at most one LF and a leading LF stands alone. In a string
// a backslash takes the next byte with it, even a line feed. The s suffix in NulEndsTheLine keeps
// all five bytes; from a plain literal the std::string would end at the NUL and the scanner would
// never meet it. GoogleTest needs case names that are unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Scanner, TokenKinds,
    testing::Values(
        ScanCase{"EmptyLine", "", {}},
        ScanCase{"BlanksAndTabIsOneSpace", "  \tx", {{Space, "  \t"}, {Identifier, "x"}}},
        ScanCase{
            "ControlCharactersAreSpace", "\x01\x1f\x7f", {{Space, "\x01\x1f"}, {Other, "\x7f"}}},
        ScanCase{"DigitAfterWordIsOther", "x1", {{Identifier, "x"}, {Other, "1"}}},
        ScanCase{"NumberIsOneOtherPerDigit", "123", {{Other, "1"}, {Other, "2"}, {Other, "3"}}},
        ScanCase{
            "FloatIsFourOthers", "3.14", {{Other, "3"}, {Other, "."}, {Other, "1"}, {Other, "4"}}},
        ScanCase{"NegativeObjectNumber", "#-1", {{ObjectID, "#-1"}}},
        ScanCase{"LoneNumberSign", "#", {{ObjectID, "#"}}},
        ScanCase{"ObjectNumberStopsAtLetter", "#12abc", {{ObjectID, "#12"}, {Identifier, "abc"}}},
        ScanCase{"ObjectNumberTakesAnyMinusSigns", "#--5-3)", {{ObjectID, "#--5-3"}, {Other, ")"}}},
        ScanCase{
            "PropertyReference", "$string_utils:x", {{BuiltinProp, "$string_utils"}, {Verb, ":x"}}},
        ScanCase{"DollarThenDigit", "$1", {{BuiltinProp, "$"}, {Other, "1"}}},
        ScanCase{"VerbAfterBuiltin", "player:tell", {{Builtin, "player"}, {Verb, ":tell"}}},
        ScanCase{"ColonThenBlank", ": x", {{Verb, ":"}, {Space, " "}, {Identifier, "x"}}},
        ScanCase{"StringWithEscapedQuote",
                 "\"a\\\"b\" x",
                 {{String, "\"a\\\"b\""}, {Space, " "}, {Identifier, "x"}}},
        ScanCase{"EscapedBackslashThenQuoteCloses",
                 "\"a\\\\\"b",
                 {{String, "\"a\\\\\""}, {Identifier, "b"}}},
        ScanCase{"OpenStringRunsToLineEnd",
                 "x = \"abc",
                 {{Identifier, "x"}, {Space, " "}, {Other, "="}, {Space, " "}, {String, "\"abc"}}},
        ScanCase{"QuoteAsLastCharacter", "x \"", {{Identifier, "x"}, {Space, " "}, {String, "\""}}},
        ScanCase{"BackslashLastInOpenString", "\"ab\\", {{String, "\"ab\\"}}},
        ScanCase{"EmptyString", "\"\"if", {{String, "\"\""}, {Key, "if"}}},
        ScanCase{"StringEndsAtCarriageReturn",
                 "\"ab\rcd",
                 {{String, "\"ab"}, {Space, "\r"}, {Identifier, "cd"}}},
        ScanCase{"QuoteDirectlyBeforeLineFeed",
                 "\"\nx",
                 {{String, "\""}, {Space, "\n"}, {Identifier, "x"}}},
        ScanCase{"BackslashInStringTakesLineFeed", "\"a\\\nb\"", {{String, "\"a\\\nb\""}}},
        ScanCase{"EscapePairOutsideString", "\\n", {{Escape, "\\n"}}},
        ScanCase{"BackslashAtLineEnd", "x\\", {{Identifier, "x"}, {Escape, "\\"}}},
        ScanCase{"BackslashBeforeCarriageReturn",
                 "\\\rx",
                 {{Escape, "\\"}, {Space, "\r"}, {Identifier, "x"}}},
        ScanCase{"BackslashThenQuote", "\\\"x", {{Escape, "\\\""}, {Identifier, "x"}}},
        ScanCase{
            "CrLfInsideLine", "a\r\nb", {{Identifier, "a"}, {Space, "\r\n"}, {Identifier, "b"}}},
        ScanCase{"BlankCrLf", "a \r\nb", {{Identifier, "a"}, {Space, " \r\n"}, {Identifier, "b"}}},
        ScanCase{"LineFeedStandsAlone", "\n \r\n ", {{Space, "\n"}, {Space, " \r\n "}}},
        ScanCase{"CrLfThenLineFeedAreTwoTokens", "\r\n\n", {{Space, "\r\n"}, {Space, "\n"}}},
        ScanCase{"HighByteSplitsWord",
                 "caf\xe9s",
                 {{Identifier, "caf"}, {Other, "\xe9"}, {Identifier, "s"}}},
        ScanCase{"HighBytesAreSingleOthers", "\x80\xff", {{Other, "\x80"}, {Other, "\xff"}}},
        ScanCase{"DigitsAfterBuiltin", "log10", {{Builtin, "log"}, {Other, "1"}, {Other, "0"}}},
        ScanCase{"DigitAfterErrorCode", "E_NONE7", {{Error, "E_NONE"}, {Other, "7"}}},
        ScanCase{"LoneUnderscore", "_", {{Identifier, "_"}}},
        ScanCase{"NulEndsTheLine", "ab\0cd"s, {{Identifier, "ab"}}},
        ScanCase{"Punctuation",
                 "{@a[1]}`;",
                 {{Other, "{"},
                  {Other, "@"},
                  {Identifier, "a"},
                  {Other, "["},
                  {Other, "1"},
                  {Other, "]"},
                  {Other, "}"},
                  {Other, "`"},
                  {Other, ";"}}},
        ScanCase{
            "LongWordThenKeyword",
            "abcdefghijklmnopqrstuvwxyz_ABCDEFGHIJ+if",
            {{Identifier, "abcdefghijklmnopqrstuvwxyz_ABCDEFGHIJ"}, {Other, "+"}, {Key, "if"}}},
        ScanCase{"KeywordLine",
                 "  if (x == #3) return E_PERM; endif",
                 {{Space, "  "},
                  {Key, "if"},
                  {Space, " "},
                  {Other, "("},
                  {Identifier, "x"},
                  {Space, " "},
                  {Other, "="},
                  {Other, "="},
                  {Space, " "},
                  {ObjectID, "#3"},
                  {Other, ")"},
                  {Space, " "},
                  {Key, "return"},
                  {Space, " "},
                  {Error, "E_PERM"},
                  {Other, ";"},
                  {Space, " "},
                  {Key, "endif"}}}),
    [](const testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.Name); });

TEST(Scanner, EmptyLineIsAtItsEndAtOnce) {
  TSynLambdaMOOSyn hl;
  hl.StartLine("", 0);
  EXPECT_TRUE(hl.AtLineEnd());
  // 8 is the kind reported at the end of a line. It has no attribute, so drawing code must check
  // for null.
  EXPECT_EQ(hl.TokenKind(), 8);
  EXPECT_EQ(hl.TokenStart(), 0);
  EXPECT_EQ(hl.TokenText(), "");
  EXPECT_EQ(hl.TokenAttribute(), nullptr);
}

TEST(Scanner, TokenStartsAreByteOffsetsAndTheEndRepeats) {
  TSynLambdaMOOSyn hl;
  const char* line = "if x\\";
  std::vector<std::int32_t> starts;
  hl.StartLine(line, 7);
  for (; !hl.AtLineEnd(); hl.NextToken()) starts.push_back(hl.TokenStart());
  // The starts follow from the lengths: "if" at 0, the blank at 2, x at 3 and the lone backslash
  // at 4, which leaves 5 for the end. The 7 given to StartLine does not shift them.
  EXPECT_EQ(starts, (std::vector<std::int32_t>{0, 2, 3, 4}));
  EXPECT_EQ(hl.TokenStart(), 5);
  // Stepping on at the end must neither move the position nor read beyond the NUL.
  hl.NextToken();
  EXPECT_TRUE(hl.AtLineEnd());
  EXPECT_EQ(hl.TokenStart(), 5);
  EXPECT_EQ(hl.TokenText(), "");
}

TEST(Scanner, NextTokenBeforeAnyLineIsHarmless) {
  TSynLambdaMOOSyn hl;
  EXPECT_TRUE(hl.AtLineEnd());
  hl.NextToken();
  EXPECT_TRUE(hl.AtLineEnd());
  EXPECT_EQ(hl.TokenText(), "");
}

struct StateCase {
  const char* Name;
  const char* Line;
  std::uintptr_t DuringFirstToken;
};

// State 1 needs an open string with at least one character after the quote. A lone quote, or one
// directly before a carriage return, leaves the state at 0 although its token is a String as well.
TEST(LineState, OpenStringHoldsInStringOnlyUntilTheNextToken) {
  const StateCase cases[] = {
      {"open string", "\"abc", 1},
      {"open string ending in backslash", "\"a\\", 1},
      {"string closed", "\"ab\"", 0},
      {"lone quote", "\"", 0},
      {"quote before carriage return", "\"\r", 0},
      {"word", "abc", 0},
  };
  TSynLambdaMOOSyn hl;
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Starts each case from 0, so a state left over from the case before cannot decide the result.
    hl.ResetLineState();
    hl.StartLine(c.Line, 0);
    EXPECT_EQ(hl.LineState(), c.DuringFirstToken);
    while (!hl.AtLineEnd()) hl.NextToken();
    // Even a line that ends in an open string is back at 0 once its end is reached, so nothing
    // carries over to the next line.
    EXPECT_EQ(hl.LineState(), 0u);
  }
}

TEST(LineState, SetTakesTheLowByteAndResetGivesNormal) {
  TSynLambdaMOOSyn hl;
  // Only the lowest eight bits are kept: 0x7701 becomes 0x01, and 0x100 becomes 0.
  hl.SetLineState(0x7701);
  EXPECT_EQ(hl.LineState(), 1u);
  hl.SetLineState(0x100);
  EXPECT_EQ(hl.LineState(), 0u);
  hl.SetLineState(1);
  hl.ResetLineState();
  EXPECT_EQ(hl.LineState(), 0u);
}

// A verb with an open string and continued lines: scanning it top to bottom with the
// line state carried (as the editor does on load) must give the same tokens as scanning
// any line alone from its stored state, in any order, or from a fresh highlighter.
TEST(LineState, WholeDocumentMatchesLineByLine) {
  // The first, third, fifth and seventh lines end inside an open string. In the first the last
  // quote is escaped and does not close it; the seventh ends in a backslash.
  const std::vector<std::string> lines = {
      "\"Usage: @tell <player> \\\"text\\\"",
      "if (!valid(who = $string_utils:match_player(args[1])))",
      "  return player:tell(\"No such player: \", args[1], \".);",
      "elseif (typeof(x = `who.name ! E_PROPNF') == ERR)",
      "  raise(E_PERM, \"open",
      "endif",
      "for i in [1..length(args)] \"comment\\",
      "  #-1:notify(tostr(i, \" \\\\ \", #123));",
      "endfor",
  };
  TSynLambdaMOOSyn whole;
  // The editor relies on this to colour only the lines on screen.
  EXPECT_TRUE(whole.IndependentLines());
  std::vector<std::vector<Tok>> expected;
  std::vector<std::uintptr_t> stored;
  whole.ResetLineState();
  for (const std::string& line : lines) {
    // Stored before the line is scanned, so stored[i] is the state in which line i begins.
    stored.push_back(whole.LineState());
    std::vector<Tok> tokens;
    // The tokens are pushed after the scan, so expected.size() is still the index of the current
    // line.
    whole.StartLine(line.c_str(), static_cast<std::int32_t>(expected.size()));
    for (; !whole.AtLineEnd(); whole.NextToken())
      tokens.push_back({static_cast<TMooTokenKind>(whole.TokenKind()), whole.TokenText()});
    expected.push_back(std::move(tokens));
  }
  for (std::uintptr_t state : stored) EXPECT_EQ(state, 0u);

  TSynLambdaMOOSyn single;
  // Runs from the last line to the first. The condition tests i before lowering it, so the body
  // sees size - 1 down to 0 and the unsigned index is never used after wrapping.
  for (std::size_t i = lines.size(); i-- > 0;) {
    SCOPED_TRACE(lines[i]);
    EXPECT_EQ(ScanLine(single, lines[i], stored[i]), expected[i]);
    // The state never changes how a token is scanned.
    EXPECT_EQ(ScanLine(single, lines[i], 1), expected[i]);
    TSynLambdaMOOSyn fresh;
    EXPECT_EQ(ScanLine(fresh, lines[i]), expected[i]);
  }
}

// A straightforward scanner written from the rules, with a plain map for the keywords,
// to check the real one against on random lines.
std::vector<Tok> ReferenceScan(std::string_view s) {
  // Built on the first call and reused by the later ones. The keys are lower case and the words
  // are unique when case is ignored, so no entry overwrites another.
  static const std::map<std::string, TMooTokenKind> keywords = [] {
    std::map<std::string, TMooTokenKind> m;
    for (const TMooKeyword& kw : MooKeywords) {
      std::string lower(kw.Word);
      for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      m[lower] = kw.Kind;
    }
    return m;
  }();
  auto isIdent = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  };
  // Gives 0 past the end, standing in for the terminating NUL, so the loops below can look ahead
  // without a length check. This holds only for text without a NUL of its own: the real scanner
  // would stop there, while this one would go on.
  auto at = [&](std::size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0; };
  std::vector<Tok> out;
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t start = i;
    // Taking one byte before choosing the kind means each round moves forward, so the loop ends
    // and no token is empty.
    const unsigned char c = at(i++);
    TMooTokenKind kind = Other;
    if (c == '\n') {
      kind = Space;
    } else if (c == '\r') {
      // Takes one LF at most and no further blanks, unlike the run in the next branch, which
      // accepts any byte from 1 to 32.
      if (at(i) == '\n') ++i;
      kind = Space;
    } else if (c <= 32) {
      while (at(i) >= 1 && at(i) <= 32) ++i;
      kind = Space;
    } else if (c == '"') {
      // A CR or LF ends the string without becoming part of it, unless a backslash before it has
      // already carried it in.
      while (i < s.size() && at(i) != '\n' && at(i) != '\r') {
        if (at(i) == '"') {
          ++i;
          break;
        }
        // A backslash skips its partner, so an escaped quote never reaches the check above. In
        // "a\"b" the index goes 1, 2, 4, 5 and the quote at 5 closes. A backslash that is the last
        // byte steps by 1, which keeps i within the text.
        i += (at(i) == '\\' && i + 1 < s.size()) ? 2 : 1;
      }
      kind = String;
    } else if (c == '#') {
      while (at(i) == '-' || (at(i) >= '0' && at(i) <= '9')) ++i;
      kind = ObjectID;
    } else if (c == '$' || c == ':') {
      while (isIdent(static_cast<char>(at(i)))) ++i;
      kind = c == '$' ? BuiltinProp : Verb;
    } else if (c == '\\') {
      // At the end of the text or before a line break the backslash stays a token of one byte, and
      // the break becomes Space.
      if (at(i) != 0 && at(i) != '\n' && at(i) != '\r') ++i;
      kind = Escape;
    } else if (isIdent(static_cast<char>(c))) {
      while (isIdent(static_cast<char>(at(i)))) ++i;
      // The lower case copy is only for the lookup; the token pushed below keeps the spelling of
      // the line.
      std::string lower(s.substr(start, i - start));
      for (char& ch : lower) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
      auto it = keywords.find(lower);
      kind = it == keywords.end() ? Identifier : it->second;
    }
    out.push_back({kind, std::string(s.substr(start, i - start))});
  }
  return out;
}

// The line in a buffer of exactly its size plus the NUL, so that a memory checker
// catches any read past the end.
std::unique_ptr<char[]> ExactBuffer(const std::string& line) {
  auto buffer = std::make_unique<char[]>(line.size() + 1);
  // memcpy with the full size also copies what follows a NUL inside the line, which a string copy
  // would drop. The extra byte is the terminator that c_str guarantees.
  std::memcpy(buffer.get(), line.c_str(), line.size() + 1);
  return buffer;
}

// Joins up to 24 pieces with nothing between them, so neighbours can merge into longer words,
// strings or escapes. Out of six equal choices two give a keyword, one a word of random letters,
// one a single byte and two a fixed piece. Zero pieces give an empty line.
std::string RandomMooLine(std::mt19937& rng) {
  static const char* const pieces[] = {
      " ", "  ", "\t", "\r", "\n", "\r\n", "\"", "\\", "\\\"", "#", "#-",   "#12",  "$", ":",
      "(", ")",  ",",  ";",  "0",  "42",   ".",  "=",  "{",    "}", "\xe9", "\x01", "_",
  };
  std::uniform_int_distribution<int> pieceCount(0, 24);
  std::uniform_int_distribution<int> choice(0, 5);
  std::uniform_int_distribution<std::size_t> pieceIndex(0, std::size(pieces) - 1);
  std::uniform_int_distribution<std::size_t> keywordIndex(0, MooKeywords.size() - 1);
  std::uniform_int_distribution<int> wordLength(1, 40);
  std::uniform_int_distribution<int> letter(0, 52);
  // Starts at 1, because ReferenceScan reads the whole string while the scanner stops at the first
  // NUL.
  std::uniform_int_distribution<int> byte(1, 255);
  std::string line;
  for (int n = pieceCount(rng); n > 0; --n) {
    switch (choice(rng)) {
      case 0:
      case 1: {
        std::string word(MooKeywords[keywordIndex(rng)].Word);
        // Flips the case of about half the letters by toggling bit 0x20. Underscore is left out,
        // since 0x5F would become 0x7F and split the word.
        for (char& c : word)
          if (rng() & 1) c = static_cast<char>(c ^ (c == '_' ? 0 : 0x20));
        line += word;
        break;
      }
      case 2:
        for (int k = wordLength(rng); k > 0; --k) {
          const int l = letter(rng);
          // 0 to 25 give a to z, 26 to 51 give A to Z and 52 gives the underscore; 27, for
          // instance, is B.
          line += static_cast<char>(l < 26 ? 'a' + l : l < 52 ? 'A' + l - 26 : '_');
        }
        break;
      case 3: line += static_cast<char>(byte(rng)); break;
      default: line += pieces[pieceIndex(rng)];
    }
  }
  return line;
}

TEST(Scanner, AgreesWithAPlainReadingOfTheRulesOnRandomLines) {
  // The fixed seed repeats the same lines from run to run with one standard library. The
  // distributions may differ between libraries, so a failing line need not turn up elsewhere.
  std::mt19937 rng(20240607);
  TSynLambdaMOOSyn hl;
  for (int i = 0; i < 20000; ++i) {
    const std::string line = RandomMooLine(rng);
    const auto buffer = ExactBuffer(line);
    std::vector<Tok> tokens;
    hl.StartLine(buffer.get(), i);
    for (; !hl.AtLineEnd(); hl.NextToken())
      tokens.push_back({static_cast<TMooTokenKind>(hl.TokenKind()), hl.TokenText()});
    // Stops at the first mismatch; PrintToString escapes control characters, so the line can be
    // copied into a case above.
    ASSERT_EQ(tokens, ReferenceScan(line)) << "line " << testing::PrintToString(line);
  }
}

// Random bytes, NUL included: the tokens cover the text before the first NUL exactly
// once, in order, every one non-empty and of a real kind, and the line ends with one
// empty Null token that repeats.
TEST(Scanner, RandomBytesAreCoveredExactlyOnce) {
  std::mt19937 rng(4711);
  std::uniform_int_distribution<int> length(0, 300);
  std::uniform_int_distribution<int> byte(0, 255);
  TSynLambdaMOOSyn hl;
  // The calls below go through the base class, the way code that knows no particular language
  // would use a highlighter.
  TSynCustomHighlighter& base = hl;
  for (int i = 0; i < 5000; ++i) {
    std::string bytes(static_cast<std::size_t>(length(rng)), '\0');
    // Even rounds turn each NUL into 1, so the whole buffer is scanned; odd rounds keep NULs and
    // may end early.
    const bool fewNuls = i % 2 == 0;
    for (char& c : bytes) {
      c = static_cast<char>(byte(rng));
      if (fewNuls && c == 0) c = 1;
    }
    const auto buffer = ExactBuffer(bytes);
    // strlen stops at the first NUL, so this is the number of bytes the tokens have to cover.
    const std::int32_t visible = static_cast<std::int32_t>(std::strlen(buffer.get()));

    // Odd rounds begin in state 1, as if a string were open, and must still end in state 0.
    base.SetLineState(static_cast<std::uintptr_t>(i & 1));
    base.StartLine(buffer.get(), i);
    std::int32_t covered = 0;
    for (; !base.AtLineEnd(); base.NextToken()) {
      // Starting where the last token ended rules out both gaps and overlaps.
      ASSERT_EQ(base.TokenStart(), covered);
      const std::string text = base.TokenText();
      ASSERT_FALSE(text.empty());
      ASSERT_EQ(base.TokenLength(), static_cast<std::int32_t>(text.size()));
      ASSERT_EQ(text, std::string(buffer.get() + covered, text.size()));
      ASSERT_GE(base.TokenKind(), 0);
      ASSERT_LE(base.TokenKind(), 12);
      // The kinds run from 0 to 12, and 8 is kept for the line end, so it must not appear while
      // the loop runs.
      ASSERT_NE(base.TokenKind(), 8);
      ASSERT_NE(base.TokenAttribute(), nullptr);
      covered += static_cast<std::int32_t>(text.size());
      // Checked within the loop, so a token that runs past the NUL fails at once.
      ASSERT_LE(covered, visible);
    }
    ASSERT_EQ(covered, visible);
    ASSERT_EQ(base.TokenStart(), visible);
    ASSERT_EQ(base.TokenText(), "");
    ASSERT_EQ(base.TokenAttribute(), nullptr);
    ASSERT_EQ(base.LineState(), 0u);
    base.NextToken();
    ASSERT_TRUE(base.AtLineEnd());
    ASSERT_EQ(base.TokenStart(), visible);
  }
}

}  // namespace
