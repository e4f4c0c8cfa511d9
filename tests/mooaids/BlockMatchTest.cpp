// SPDX-License-Identifier: GPL-3.0-or-later
// Matching block words: from any word of a block, all its words, through nesting and
// across lines; a block without its opener or closer is reported as incomplete.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MooBlockMatch.h"
#include "MooFoldModel.h"
#include "TestLines.h"

namespace {

// Checks the matcher by writing its answers as "line:column" strings and comparing them with
// expected lists. Tables of single caret places cover complete blocks first and then incomplete
// ones, and a last test asks about the words that scanCodeBlockWords reports in a tangled text.
// Where a FoldModel takes part, it is reset on the same lines before its address is passed on, and
// the answer has to equal the one given without it. Lines and columns count from 0.
const char* const Nested =
    "if (a)\n"                       // 0
    "  while (b)\n"                  // 1
    "    if (c) x; else y; endif\n"  // 2
    "  endwhile\n"                   // 3
    "elseif (d)\n"                   // 4
    "  try\n"                        // 5
    "    z;\n"                       // 6
    "  except (E_PERM)\n"            // 7
    "    \"endif\";\n"               // 8
    "  finally\n"                    // 9
    "  endtry\n"                     // 10
    "else\n"                         // 11
    "endif";                         // 12

// "line:column" of each matched word.
std::vector<std::string> Places(const mooaids::BlockMatch& m) {
  std::vector<std::string> out;
  // Keeps the order of m.words, so comparing with an expected list also checks that the words come
  // in text order, opener first.
  for (const auto& w : m.words)
    out.push_back(std::to_string(w.line) + ":" + std::to_string(w.start));
  return out;
}

using V = std::vector<std::string>;

// Rows of one block share one list, because the answer must not depend on the word asked from: 4:3
// inside elseif gives the same four places as 0:0.
TEST(BlockMatch, FindsEveryWordOfTheBlockFromAnyOfThem) {
  struct Row {
    const char* name;
    int line;
    int column;
    V words;
  };
  const V outerIf = {"0:0", "4:0", "11:0", "12:0"};
  const V tryBlock = {"5:2", "7:2", "9:2", "10:2"};
  // In the one-line if, column 16 lies inside else (14 to 17) and the answer is if at 4, else at
  // 14, endif at 22. Caret 11:4 is one past the last letter of else and still counts as on it.
  const Row rows[] = {
      {"caret at the start of if", 0, 0, outerIf},
      {"caret inside elseif", 4, 3, outerIf},
      {"caret just after else", 11, 4, outerIf},
      {"caret on endif", 12, 2, outerIf},
      {"nested while", 3, 2, {"1:2", "3:2"}},
      {"one-line if", 2, 16, {"2:4", "2:14", "2:22"}},
      {"try arms", 9, 5, tryBlock},
      {"endtry", 10, 2, tryBlock},
  };
  const TestLines lines(Nested);
  mooaids::FoldModel folds;
  folds.reset(lines);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const mooaids::BlockMatch plain = mooaids::matchBlock(lines, r.line, r.column);
    EXPECT_TRUE(plain.complete);
    EXPECT_EQ(Places(plain), r.words);
    // Skipping lines without block words changes nothing.
    EXPECT_EQ(Places(mooaids::matchBlock(lines, r.line, r.column, &folds)), r.words);
  }
}

// An incomplete block still lists the words that were found, while a place without a block word
// gives an empty list. Both have complete false, so only the list tells them apart.
TEST(BlockMatch, IncompleteBlocksAndPlacesWithoutABlockWord) {
  struct Row {
    const char* name;
    const char* text;
    int line;
    int column;
    V words;
    bool complete;
  };
  const Row rows[] = {
      {"if never closed", "if (a)\n  x;\nelse\n  y;", 2, 0, {"0:0", "2:0"}, false},
      {"endif without if", "x;\nendif", 1, 0, {"1:0"}, false},
      {"else inside a for, not an if", "for x in (l)\n  else\nendfor", 1, 3, {"1:2"}, false},
      {"closer of an outer block ends the search",
       "while (1)\n  if (a)\nendwhile\nendif",
       1,
       2,
       {"1:2"},
       false},
      {"the word in a string is no block word", "x = \"if\";", 0, 5, {}, false},
      {"plain word", "iffy = 1;", 0, 1, {}, false},
      {"property named like a keyword", "x = $if;", 0, 6, {}, false},
      {"a commented-out for is no block word", "x;\n/*\nfor x in (l)\n*/", 2, 1, {}, false},
      {"closers in comments do not count",
       "if (a)\n/* endif */\nendif",
       0,
       0,
       {"0:0", "2:0"},
       true},
      {"an even run of stars closes no comment",
       "for x in (l)\n/* **/ endfor\n*/",
       0,
       0,
       {"0:0"},
       false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The TestLines temporary is gone after this statement; the checks below use only the numbers
    // and the flag held in m.
    const mooaids::BlockMatch m = mooaids::matchBlock(TestLines(r.text), r.line, r.column);
    EXPECT_EQ(Places(m), r.words);
    EXPECT_EQ(m.complete, r.complete);
  }
}

TEST(BlockMatch, CaretBetweenTwoWordsTakesTheOneItStandsIn) {
  // "endif if": the caret right after "endif" touches it; one further it stands at "if".
  const TestLines lines("if (a)\nendif if (b)\nendif");
  EXPECT_EQ(mooaids::blockWordAt(lines, 1, 6).word, mooaids::BlockWord::If);
  EXPECT_EQ(mooaids::blockWordAt(lines, 1, 5).word, mooaids::BlockWord::EndIf);
  // The start is the word's first column, not the caret's.
  EXPECT_EQ(mooaids::blockWordAt(lines, 1, 5).start, 0);
}

}  // namespace

namespace {

// Compares two answers instead of listing places, so a wrong jump over lines shows up from
// openers, middle words, closers and strays alike.
TEST(BlockMatch, PassingOverNestedBlocksGivesTheSameAnswers) {
  // Nested, interleaved, stray and unclosed blocks; every block word asked about, with
  // and without the fold levels.
  const TestLines lines(
      "while (a)\n"
      "  if (b) for x in (l) y; endfor\n"
      "    try\n"
      "      fork (0) endfork\n"
      "    except (ANY) if (c)\n"
      "    endif finally\n"
      "    endtry\n"
      "  elseif (d)\n"
      "    endfor\n"
      "    while (e)\n"
      "      \"endwhile\";\n"
      "    endwhile else\n"
      "  endif\n"
      "endwhile if (f)\n"
      "  for y in [1..2]\n"
      "    else\n"
      "  endfor\n"
      "endif endif\n"
      "try /* endtry\n"
      " if */ if (g)\n");
  mooaids::FoldModel folds;
  folds.reset(lines);
  int asked = 0;
  for (int l = 0; l < lines.lineCount(); ++l) {
    mooaids::scanCodeBlockWords(
        lines.line(l), folds.entryState(l), [&](const mooaids::BlockWordHit& hit) {
          SCOPED_TRACE(std::to_string(l) + ":" + std::to_string(hit.start));
          const mooaids::BlockMatch plain = mooaids::matchBlock(lines, l, hit.start);
          const mooaids::BlockMatch skipping = mooaids::matchBlock(lines, l, hit.start, &folds);
          EXPECT_EQ(Places(skipping), Places(plain));
          EXPECT_EQ(skipping.complete, plain.complete);
          ++asked;
        });
  }
  // The checks run inside the callback, so a scan that found nothing would pass unnoticed without
  // this count. Words in strings and comments are not among the 27.
  EXPECT_EQ(asked, 27);
  // Without the fold levels the comments are found by reading from the top.
  EXPECT_EQ(mooaids::blockWordAt(lines, 19, 1).word, mooaids::BlockWord::None);
  EXPECT_EQ(mooaids::blockWordAt(lines, 19, 7).word, mooaids::BlockWord::If);
  EXPECT_EQ(mooaids::blockWordAt(lines, 19, 1, &folds).word, mooaids::BlockWord::None);
}

}  // namespace
