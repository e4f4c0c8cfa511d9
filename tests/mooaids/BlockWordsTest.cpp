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

std::string Lower(std::string s) {
  for (char& c : s) c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return s;
}

// "start:word" for each block word, by the aids' pass.
std::vector<std::string> AidsWords(const std::string& line) {
  std::vector<std::string> out;
  mooaids::scanBlockWords(line, [&](const mooaids::BlockWordHit& hit) {
    out.push_back(std::to_string(hit.start) + ":" + Lower(line.substr(size_t(hit.start), size_t(hit.length))));
  });
  return out;
}

// The same, from the highlighter's reserved-word tokens.
std::vector<std::string> HighlighterWords(TSynLambdaMOOSyn& hl, const std::string& line) {
  std::vector<std::string> out;
  hl.ResetLineState();
  hl.StartLine(line.c_str(), 0);
  while (!hl.AtLineEnd()) {
    if (hl.TokenKind() == int(TMooTokenKind::Key) &&
        mooaids::blockWordOf(hl.TokenText()) != mooaids::BlockWord::None)
      out.push_back(std::to_string(hl.TokenStart()) + ":" + Lower(hl.TokenText()));
    hl.NextToken();
  }
  return out;
}

TEST(BlockWords, AgreeWithTheHighlightersReservedWords) {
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
  std::ifstream in(HIGHLIGHTER_SAMPLE, std::ios::binary);
  ASSERT_TRUE(in);
  std::string line;
  int count = 0;
  while (std::getline(in, line)) {
    SCOPED_TRACE(line);
    EXPECT_EQ(AidsWords(line), HighlighterWords(hl, line));
    ++count;
  }
  EXPECT_GT(count, 5);
}

TEST(Comments, EndWhereTheServerEndsThem) {
  struct Row {
    const char* name;
    std::string line;
    bool inComment;
    const char* code;  // the code stretches, joined by "|"
    bool endsInComment;
  };
  const Row rows[] = {
      {"no comment", "x = 1;", false, "x = 1;", false},
      {"comment in the middle", "a /* b */ c", false, "a | c", false},
      {"two stars do not close, the next */ does", "a /* b **/ c */ d", false, "a | d", false},
      {"three stars close", "a /* b ***/ c", false, "a | c", false},
      {"four do not", "a /* ****/ c", false, "a ", true},
      {"/****/ has three after the opening star", "a /****/ c", false, "a | c", false},
      {"the opening star is no closing one", "a /*/ b", false, "a ", true},
      {"runs on", "a /* b", false, "a ", true},
      {"closes on a later line", "b */ c", true, " c", false},
      {"a star at a line end takes the line break", "*", true, "", true},
      {"no comment in a string", "x = \"/* \\\" */\" /* y */", false, "x = \"/* \\\" */\" ", false},
      {"a string runs to the line end", "x = \"/* y", false, "x = \"/* y", false},
      {"two slashes, then a comment", "a //* b */", false, "a /", false},
      {"a NUL ends the line", std::string("a \0 /* b", 8), false, "a ", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::string code;
    const bool ends = mooaids::forEachCodeStretch(r.line, r.inComment, [&](int start, int end) {
      if (!code.empty()) code += "|";
      code += r.line.substr(size_t(start), size_t(end - start));
    });
    // The NUL row cuts at the NUL, whatever follows.
    if (code.size() && code.back() == '\0') code.pop_back();
    EXPECT_EQ(code, r.code);
    EXPECT_EQ(ends, r.endsInComment);
    EXPECT_EQ(mooaids::endsInComment(r.line, r.inComment), r.endsInComment);
  }
  // An empty line may come as a view without data (the sanitizer build sees a misuse).
  EXPECT_FALSE(mooaids::forEachCodeStretch(std::string_view(), false, [](int, int) {
    ADD_FAILURE() << "an empty line has no code";
  }));
}

TEST(BlockWords, FamiliesAndRoles) {
  using mooaids::BlockRole;
  using mooaids::BlockWord;
  struct Row {
    const char* word;
    BlockWord family;
    BlockRole role;
  };
  const Row rows[] = {
      {"if", BlockWord::If, BlockRole::Open},       {"elseif", BlockWord::If, BlockRole::Middle},
      {"else", BlockWord::If, BlockRole::Middle},   {"endif", BlockWord::If, BlockRole::Close},
      {"for", BlockWord::For, BlockRole::Open},     {"endfor", BlockWord::For, BlockRole::Close},
      {"while", BlockWord::While, BlockRole::Open}, {"endwhile", BlockWord::While, BlockRole::Close},
      {"fork", BlockWord::Fork, BlockRole::Open},   {"endfork", BlockWord::Fork, BlockRole::Close},
      {"try", BlockWord::Try, BlockRole::Open},     {"except", BlockWord::Try, BlockRole::Middle},
      {"finally", BlockWord::Try, BlockRole::Middle}, {"endtry", BlockWord::Try, BlockRole::Close},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.word);
    const BlockWord w = mooaids::blockWordOf(r.word);
    EXPECT_EQ(mooaids::blockFamily(w), r.family);
    EXPECT_EQ(mooaids::blockRole(w), r.role);
  }
  for (const char* other : {"in", "return", "break", "continue", "e", "endi", "ifx", ""})
    EXPECT_EQ(mooaids::blockWordOf(other), BlockWord::None) << other;
}

}  // namespace
