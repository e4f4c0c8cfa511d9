// SPDX-License-Identifier: GPL-3.0-or-later
// The aids' keyword pass finds exactly the block words that the highlighter colours as
// reserved words: strings, escapes, $ and : references and case work the same way.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MooLineScan.h"
#include "SynHighlighterLambdaMOO.h"

namespace {

// Holds the aids' line scanner against the highlighter and against fixed tables. For the
// comparison both sides turn a line into "start:word" strings, lowered here by ASCII rules alone
// so that bytes from 0x80 on stay as they are, and the lists must be equal. The comment test then
// walks single lines from a given entry state and checks both the code stretches and the state
// left behind. The last test ties each block word to its family and role.
std::string Lower(std::string s) {
  for (char& c : s) c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return s;
}

// "start:word" for each block word, by the aids' pass.
std::vector<std::string> AidsWords(const std::string& line) {
  std::vector<std::string> out;
  // Lowering the text makes spelling in capitals irrelevant while the position still counts: "IF
  // (a) EndIf   eLsE" gives 0:if, 7:endif, 15:else.
  mooaids::scanBlockWords(line, [&](const mooaids::BlockWordHit& hit) {
    out.push_back(std::to_string(hit.start) + ":" +
                  Lower(line.substr(size_t(hit.start), size_t(hit.length))));
  });
  return out;
}

// The same, from the highlighter's reserved-word tokens.
std::vector<std::string> HighlighterWords(TSynLambdaMOOSyn& hl, const std::string& line) {
  std::vector<std::string> out;
  // The same highlighter object serves line after line, so its state is reset first; otherwise a
  // comment left open by one line could change the tokens of the next.
  hl.ResetLineState();
  hl.StartLine(line.c_str(), 0);
  while (!hl.AtLineEnd()) {
    // Key tokens may also be reserved words that open or close no block, such as return, for which
    // blockWordOf gives None. They are dropped because the aids' pass does not report them.
    if (hl.TokenKind() == int(TMooTokenKind::Key) &&
        mooaids::blockWordOf(hl.TokenText()) != mooaids::BlockWord::None)
      out.push_back(std::to_string(hl.TokenStart()) + ":" + Lower(hl.TokenText()));
    hl.NextToken();
  }
  return out;
}

TEST(BlockWords, AgreeWithTheHighlightersReservedWords) {
  // The row with a NUL gives its length, 10, since a string built from the bare literal would stop
  // at the NUL. The highlighter receives only a C string and cannot see the endif behind it, so
  // the aids' pass has to stop there too.
  const std::vector<std::string> lines = {
      "if (x) y; elseif (z) w; else v; endif",
      "IF (a) EndIf   eLsE",
      "\"if (x) endif\" if",
      "\"escaped \\\" endif\" for",
      "\"unterminated while",
      "\\\"if\" endwhile",
      "$if :endif x.endif #3try",
      "x1if iffy fi _if if_ endfork",
      "try except finally endtry fork while endfor",
      std::string("caf\xe9if \xe9while"),
      "\"\\",
      "trailing backslash \\",
      "",
      std::string("if \0 endif", 10),
  };
  TSynLambdaMOOSyn hl;
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    EXPECT_EQ(AidsWords(line), HighlighterWords(hl, line));
  }
  // Binary mode keeps the bytes as stored, so a carriage return before the line break would reach
  // both scanners.
  std::ifstream in(HIGHLIGHTER_SAMPLE, std::ios::binary);
  ASSERT_TRUE(in);
  std::string line;
  int count = 0;
  while (std::getline(in, line)) {
    SCOPED_TRACE(line);
    EXPECT_EQ(AidsWords(line), HighlighterWords(hl, line));
    ++count;
  }
  // Guards against a sample that opens but is empty or nearly so, where the loop would compare
  // next to nothing.
  EXPECT_GT(count, 5);
}

TEST(Comments, EndWhereTheServerEndsThem) {
  using mooaids::TextState;
  // The entry state stands for the lines before, so one line is enough to test a comment that
  // began earlier.
  struct Row {
    const char* name;
    std::string line;
    TextState entry;
    const char* code;  // the code stretches, joined by "|"
    TextState after;
  };
  constexpr TextState Code = TextState::Code, Comment = TextState::Comment,
                      Ended = TextState::Ended;
  const Row rows[] = {
      {"no comment", "x = 1;", Code, "x = 1;", Code},
      {"comment in the middle", "a /* b */ c", Code, "a | c", Code},
      {"two stars do not close, the next */ does", "a /* b **/ c */ d", Code, "a | d", Code},
      {"three stars close", "a /* b ***/ c", Code, "a | c", Code},
      {"four do not", "a /* ****/ c", Code, "a ", Comment},
      {"/****/ has three after the opening star", "a /****/ c", Code, "a | c", Code},
      {"the opening star is no closing one", "a /*/ b", Code, "a ", Comment},
      {"runs on", "a /* b", Code, "a ", Comment},
      {"closes on a later line", "b */ c", Comment, " c", Code},
      {"a star at a line end takes the line break", "*", Comment, "", Comment},
      {"no comment in a string", "x = \"/* \\\" */\" /* y */", Code, "x = \"/* \\\" */\" ", Code},
      {"a string runs to the line end", "x = \"/* y", Code, "x = \"/* y", Code},
      {"two slashes, then a comment", "a //* b */", Code, "a /", Code},
      {"a NUL ends the line", std::string("a \0 /* b", 8), Code, "a ", Code},
      {"a 0xFF ends the text", "a \xFF if */ b", Code, "a ", Ended},
      {"also in a comment", "a /* \xFF */ if", Code, "a ", Ended},
      {"and in a string", "a = \"\xFF\"; if", Code, "a = \"", Ended},
      {"a NUL before it ends the line first", std::string("a \0 \xFF", 5), Code, "a ", Code},
      {"nothing after the end of the text is code", "*/ if", Ended, "", Ended},
      {"other bytes from 0x80 on are code", "a = \"\xE9\"; \xFE /* \xFE */ b", Code,
       "a = \"\xE9\"; \xFE | b", Code},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::string code;
    const TextState after = mooaids::forEachCodeStretch(r.line, r.entry, [&](int start, int end) {
      // The separator also exposes empty stretches: one reported after a comment that ends the
      // line would leave a trailing "|" and fail the row.
      if (!code.empty()) code += "|";
      code += r.line.substr(size_t(start), size_t(end - start));
    });
    // The NUL row cuts at the NUL, whatever follows.
    if (code.size() && code.back() == '\0') code.pop_back();
    EXPECT_EQ(code, r.code);
    EXPECT_EQ(after, r.after);
    // stateAfter has to give the same result as the walk with a callback, from the same entry
    // state.
    EXPECT_EQ(mooaids::stateAfter(r.line, r.entry), r.after);
  }
  // An empty line may come as a view without data (the sanitizer build sees a misuse).
  EXPECT_EQ(
      mooaids::forEachCodeStretch(std::string_view(), Code,
                                  [](int, int) { ADD_FAILURE() << "an empty line has no code"; }),
      Code);
}

TEST(BlockWords, FamiliesAndRoles) {
  using mooaids::BlockRole;
  using mooaids::BlockWord;
  // A family is named by its opener, so endif and else both belong to BlockWord::If.
  struct Row {
    const char* word;
    BlockWord family;
    BlockRole role;
  };
  const Row rows[] = {
      {"if", BlockWord::If, BlockRole::Open},
      {"elseif", BlockWord::If, BlockRole::Middle},
      {"else", BlockWord::If, BlockRole::Middle},
      {"endif", BlockWord::If, BlockRole::Close},
      {"for", BlockWord::For, BlockRole::Open},
      {"endfor", BlockWord::For, BlockRole::Close},
      {"while", BlockWord::While, BlockRole::Open},
      {"endwhile", BlockWord::While, BlockRole::Close},
      {"fork", BlockWord::Fork, BlockRole::Open},
      {"endfork", BlockWord::Fork, BlockRole::Close},
      {"try", BlockWord::Try, BlockRole::Open},
      {"except", BlockWord::Try, BlockRole::Middle},
      {"finally", BlockWord::Try, BlockRole::Middle},
      {"endtry", BlockWord::Try, BlockRole::Close},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.word);
    const BlockWord w = mooaids::blockWordOf(r.word);
    EXPECT_EQ(mooaids::blockFamily(w), r.family);
    EXPECT_EQ(mooaids::blockRole(w), r.role);
  }
  // Covers reserved words without a block, beginnings of block words such as "endi", a longer
  // word, and the empty string: only a whole word matches.
  for (const char* other : {"in", "return", "break", "continue", "e", "endi", "ifx", ""})
    EXPECT_EQ(mooaids::blockWordOf(other), BlockWord::None) << other;
}

}  // namespace
