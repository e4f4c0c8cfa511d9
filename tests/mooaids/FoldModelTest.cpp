// SPDX-License-Identifier: GPL-3.0-or-later
// Fold levels from block words: nesting, arms, one-line blocks, malformed documents, and
// incremental updates that always agree with a fresh scan.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MooFoldModel.h"
#include "TestLines.h"

namespace {

// One entry per line: the level, and "h" when the line heads a fold.
std::vector<std::string> Levels(const mooaids::FoldModel& model) {
  std::vector<std::string> out;
  for (int l = 0; l < model.lineCount(); ++l)
    out.push_back(std::to_string(model.level(l)) + (model.isHeader(l) ? "h" : ""));
  return out;
}

std::vector<std::string> LevelsOf(const std::string& text) {
  mooaids::FoldModel model;
  // The TestLines is a temporary, gone once this statement ends, so level() and isHeader() have to
  // answer from what reset() stored and not from the lines.
  model.reset(TestLines(text));
  return Levels(model);
}

using V = std::vector<std::string>;

// An if or try takes two levels, so that its arms can be headers at 1 within the block at 0, with
// their bodies at 2. A for, while or fork takes one. The closing word returns to its opener's
// level and so stays visible when the block is folded.
TEST(FoldModel, LevelsFollowTheBlockWords) {
  struct Row {
    const char* name;
    const char* text;
    V levels;
  };
  // A closer of the wrong kind still ends the open block: with endfor after while (1), the levels
  // are back at 0 from that line on. With no block open, closers leave the level at 0. After a
  // 0xFF no later word counts, so the level reached there holds to the last line.
  const Row rows[] = {
      {"no blocks", "x = 1;\nreturn x;", {"0", "0"}},
      {"if folds to its endif, each arm within it",
       "if (a)\n  x;\nelseif (b)\n  y;\nelse\n  z;\nendif\nw;",
       {"0h", "2", "1h", "2", "1h", "2", "0", "0"}},
      {"indentation does not matter",
       "for x in (l)\nwhile (1)\nfork (0)\ny;\nendfork\nendwhile\nendfor",
       {"0h", "1h", "2h", "3", "2", "1", "0"}},
      {"try with except and finally",
       "try\n  x;\nexcept e (ANY)\n  y;\nendtry\ntry\nfinally\nendtry",
       {"0h", "2", "1h", "2", "0", "0h", "1h", "0"}},
      {"one-line block folds nothing", "if (a) x; endif\ny;", {"0", "0"}},
      {"closer and opener on one line",
       "if (a)\nx;\nendif if (b)\ny;\nendif",
       {"0h", "2", "0h", "2", "0"}},
      {"case and strings", "IF (\"endif\")\n  x;\nEndIf", {"0h", "2", "0"}},
      {"endif without if is ignored", "endif\nif (a)\n  x;\nendif", {"0", "0h", "2", "0"}},
      {"stray closers deep inside",
       "while (1)\nendfor\nendif\nx;\nendwhile\ny;",
       {"0h", "0", "0", "0", "0", "0"}},
      {"block never closed runs to the end", "if (a)\n  for x in (l)\n    y;", {"0h", "2h", "3"}},
      {"a commented-out block folds nothing",
       "x = 1;\n/* for x in (l)\n  y;\n*/\nreturn;",
       {"0", "0", "0", "0", "0"}},
      {"block words in comments do not count",
       "/* if (a) */ while (1) /* endwhile\nendwhile */\n  x;\nendwhile",
       {"0h", "1", "1", "0"}},
      {"an even run of stars closes no comment",
       "/* x **/ if (a)\n  y;\n*/ for x in (l)\nendfor",
       {"0", "0", "0h", "0"}},
      {"an odd run does", "/* x ***/ if (a)\n  y;\nendif", {"0h", "2", "0"}},
      {"no comment in a string", "x = \"/*\";\nif (a)\nendif", {"0", "0h", "0"}},
      {"nothing folds after a 0xFF, a later */ closes no comment",
       "if (a)\n  /* \xFF */\n*/ while (1)\nendwhile\nendif",
       {"0h", "2", "2", "2", "2"}},
      {"empty document", "", {"0"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(LevelsOf(r.text), r.levels);
  }
}

TEST(FoldModel, EveryLineKeepsALevelWhateverTheText) {
  // Malformed input never loses or invents lines: one level per line, none negative.
  for (const char* text : {"endif\nendif\nendif", "else\nelse\nendtry", "if\nif\nif\nif",
                           "\"if\nendif\"\n\"", "finally\n\n\nexcept"}) {
    SCOPED_TRACE(text);
    mooaids::FoldModel model;
    const TestLines lines(text);
    model.reset(lines);
    // The line count must match even where no block word fits, because lines and levels are paired
    // by index.
    ASSERT_EQ(model.lineCount(), lines.lineCount());
    for (int l = 0; l < model.lineCount(); ++l) EXPECT_GE(model.level(l), 0);
  }
}

// An edit: lines [first, first + removed) become `replacement`.
struct Edit {
  // Lines count from 0, and each edit applies to the text the one before it left. "lines deleted"
  // first takes out the for block at 2 to 4, then the if at 0, which leaves else and endif without
  // an opener.
  int first;
  int removed;
  std::vector<std::string> replacement;
};

TEST(FoldModel, UpdatesAgreeWithAFreshScan) {
  // Eleven lines, 0 to 10: the if block covers 0 to 7 with a for inside it, the try block 8 to 10.
  // The line numbers in the edits below depend on this layout.
  const std::string start =
      "if (a)\n  x;\n  for y in (l)\n    z;\n  endfor\nelse\n  w;\nendif\ntry\n  v;\nendtry";
  struct Row {
    const char* name;
    std::vector<Edit> edits;
  };
  const Row rows[] = {
      {"text without block words", {{1, 1, {"  xx;"}}, {6, 1, {"  ww = 2;"}}}},
      {"an opener typed", {{1, 1, {"  if (b) x;"}}, {1, 1, {"  if (b) x; endif"}}}},
      {"a closer removed", {{7, 1, {""}}}},
      {"lines inserted", {{2, 0, {"  while (1)", "  endwhile", "  fork (0)"}}}},
      {"lines deleted", {{2, 3, {}}, {0, 1, {}}}},
      {"line split and joined", {{0, 1, {"if", " (a)"}}, {0, 2, {"if (a)"}}}},
      {"everything replaced", {{0, 11, {"while (1)", "endwhile"}}}},
      {"edit at the end", {{10, 1, {"endtry", "if (q)"}}}},
      {"a comment opened and closed", {{1, 1, {"  /* x;"}}, {6, 1, {"  w; */"}}, {1, 1, {"  x;"}}}},
      {"a comment opened to the end", {{0, 0, {"/*"}}, {0, 1, {}}}},
      {"a closing star doubled", {{0, 0, {"/* x */"}}, {0, 1, {"/* x **/"}}}},
      {"a 0xFF typed and taken away", {{1, 1, {"  x\xFF;"}}, {1, 1, {"  x;"}}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TestLines lines(start);
    mooaids::FoldModel model;
    model.reset(lines);
    for (const Edit& e : r.edits) {
      // The old levels must be saved here, since update() overwrites them and the check of the
      // reported range needs both.
      const V before = Levels(model);
      lines.lines.erase(lines.lines.begin() + e.first, lines.lines.begin() + e.first + e.removed);
      lines.lines.insert(lines.lines.begin() + e.first, e.replacement.begin(), e.replacement.end());
      // update() is called after the lines have changed: it is given the new text, and learns of
      // the old one only through the removed count.
      const mooaids::FoldModel::Changed changed =
          model.update(lines, e.first, e.removed, int(e.replacement.size()));
      mooaids::FoldModel fresh;
      fresh.reset(lines);
      const V after = Levels(fresh);
      // A mismatch ends the test at once, as later edits would build on a model that is already
      // wrong.
      ASSERT_EQ(Levels(model), after);
      // Every line whose level changed lies in the range the update reports.
      const int added = int(e.replacement.size());
      const int shift = added - e.removed;
      for (int l = 0; l < int(after.size()); ++l) {
        int old = -1;  // a new line: changed
        // Lines before the edit, and those replaced one for one, keep their index. Taking the
        // smaller count leaves only the surplus of added over removed lines as new.
        if (l < e.first + std::min(e.removed, added))
          old = l;
        else if (l >= e.first + added)
          old = l - shift;
        if (old >= 0 && before[size_t(old)] == after[size_t(l)]) continue;
        // The range is inclusive and in the new numbering. It may be wider than the lines that
        // differ, but not narrower, or a caller that refreshes only this range would keep stale
        // levels.
        EXPECT_LE(changed.first, l) << "line " << l;
        EXPECT_GE(changed.last, l) << "line " << l;
      }
    }
  }
}

TEST(FoldModel, AnEditWithoutBlockWordsChangesNoLevel) {
  TestLines lines("if (a)\n  x;\nendif");
  mooaids::FoldModel model;
  model.reset(lines);
  // Within quotes endif is no block word, so the line stays at level 2 and the range comes back
  // empty.
  lines.lines[1] = "  x = \"endif\";";
  EXPECT_TRUE(model.update(lines, 1, 1, 1).empty());
  lines.lines[1] = "  x = endif;";
  const mooaids::FoldModel::Changed changed = model.update(lines, 1, 1, 1);
  EXPECT_EQ(changed.first, 1);
  EXPECT_EQ(changed.last, 2);
}

}  // namespace

TEST(FoldModel, FoldExtentsAndTheHeadersAroundALine) {
  const TestLines lines(
      "if (a)\n"       // 0
      "  x;\n"         // 1
      "  while (b)\n"  // 2
      "    y;\n"       // 3
      "  endwhile\n"   // 4
      "else\n"         // 5
      "  z;\n"         // 6
      "endif\n"        // 7
      "w;");           // 8
  mooaids::FoldModel model;
  model.reset(lines);
  // The if folds the whole block, its else arm within it.
  EXPECT_EQ(model.foldEnd(0), 6);
  EXPECT_EQ(model.foldEnd(2), 3);
  EXPECT_EQ(model.foldEnd(5), 6);
  EXPECT_EQ(model.foldHeadersAround(3), (std::vector<int>{0, 2}));
  EXPECT_EQ(model.foldHeadersAround(6), (std::vector<int>{0, 5}));
  EXPECT_EQ(model.foldHeadersAround(8), (std::vector<int>{}));
  // A block never closed folds to the end.
  const TestLines open("for x in (l)\n  y;\n  z;");
  // The model is used a second time, so reset() has to drop all it knew of the first text.
  model.reset(open);
  EXPECT_EQ(model.foldEnd(0), 2);
}

TEST(FoldModel, AWholeTextScansLikeItsLines) {
  // These texts try the places where one pass over the whole could part from a scan by lines: no
  // text at all, a line break at the end, a quote left open and a comment that runs over a line
  // end.
  for (const char* text : {"", "\n", "if (a)\n  x;\nendif\n", "while (1)\n\"endwhile\nfork (0)",
                           "endif\n\nelse\n", "/* if (a)\n*/ for x in (l)\nendfor"}) {
    SCOPED_TRACE(text);
    mooaids::FoldModel byLines, whole;
    // TestLines cuts at each line break, so "" is one line and "\n" two. The scan of the whole
    // text must count that last empty line as well.
    byLines.reset(TestLines(text));
    whole.reset(std::string_view(text));
    EXPECT_EQ(Levels(whole), Levels(byLines));
  }
}
