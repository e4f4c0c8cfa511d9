// SPDX-License-Identifier: GPL-3.0-or-later
// The document text and offsets, matching, box text and the replace-all plan.

#include "BoxText.h"
#include "DocumentText.h"
#include "EditorModel.h"
#include "TextSearch.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Each literal is read up to its terminating NUL, so test lines written this way cannot hold a
// zero byte.
QList<QByteArray> L(std::initializer_list<const char*> lines) {
  QList<QByteArray> out;
  for (const char* l : lines) out.append(l);
  return out;
}

}  // namespace

// The final CR LF ends the last line and starts no new one, so parsing "ab\r\nc\r\n" again counts
// two lines, not three. One empty line and no lines at all stay different: the first is "\r\n",
// the second has a line count of 0.
TEST(DocumentText, TextIsEveryLineFollowedByCrLf) {
  const TDocumentText doc = TDocumentText::fromLines(L({"ab", "c"}));
  EXPECT_EQ(doc.text(), QByteArray("ab\r\nc\r\n"));
  EXPECT_EQ(doc.lineCount(), 2);
  EXPECT_EQ(doc.lineLength(2), 1);
  EXPECT_EQ(TDocumentText(doc.text()).lineCount(), 2);
  EXPECT_EQ(TDocumentText::fromLines(L({""})).text(), QByteArray("\r\n"));
  EXPECT_EQ(TDocumentText::fromLines({}).lineCount(), 0);
}

// Serves both directions of the conversion. Lines, characters and offsets all count from 1, and a
// break takes two offsets: in "ab", "c" the CR is 3, the LF 4, and 2:1 is offset 5.
struct OffsetCase {
  const char* name;
  QList<QByteArray> lines;
  TTextPosition pos;
  qsizetype offset;
};

TEST(DocumentText, PositionToOffset) {
  const OffsetCase cases[] = {
      {"start of document", L({"ab", "c"}), {1, 1}, 1},
      {"end of first line", L({"ab", "c"}), {1, 3}, 3},
      {"second line counts first line plus CR LF", L({"ab", "c"}), {2, 1}, 5},
      {"caret beyond line end points into next line", L({"abc", "defgh"}), {1, 7}, 7},
      {"caret beyond last line end", L({"ab"}), {1, 9}, 9},
      {"empty document", {}, {1, 1}, 1},
  };
  for (const OffsetCase& c : cases) {
    const TDocumentText doc = TDocumentText::fromLines(c.lines);
    EXPECT_EQ(doc.offsetOf(c.pos), c.offset) << c.name;
  }
}

TEST(DocumentText, OffsetToPosition) {
  const OffsetCase cases[] = {
      {"start of document", L({"ab", "c"}), {1, 1}, 1},
      {"last character of line", L({"ab", "c"}), {1, 2}, 2},
      {"CR names the end of its line", L({"ab", "c"}), {1, 3}, 3},
      {"LF lies beyond the end of its line", L({"ab", "c"}), {1, 4}, 4},
      {"first character of next line", L({"ab", "c"}), {2, 1}, 5},
      {"empty line", L({"a", "", "b"}), {2, 1}, 4},
      {"past the text continues the last line", L({"ab", "c"}), {2, 4}, 8},
      {"empty document", {}, {1, 1}, 1},
  };
  for (const OffsetCase& c : cases) {
    const TDocumentText doc = TDocumentText::fromLines(c.lines);
    EXPECT_EQ(doc.positionOf(c.offset), c.pos) << c.name;
  }
}

// `from` is the first offset at which a match may start, itself included. `found` is the match's
// offset, or 0 for none, which cannot be confused with a match because offsets start at 1.
struct FindCase {
  const char* name;
  QList<QByteArray> lines;
  QByteArray needle;
  qsizetype from;
  qsizetype found;
};

TEST(TextSearch, FindNext) {
  // The text of a single line "ab" is "ab\r\n", so a plain byte search for "b\r\n" would succeed
  // at 2. The expected 0 holds the rule that the break after the last line belongs to no match.
  const FindCase cases[] = {
      {"first occurrence from the start", L({"abc", "b"}), "b", 1, 2},
      {"occurrence on a later line", L({"abc", "b"}), "b", 3, 6},
      {"occurrence at the start offset", L({"abc", "b"}), "b", 2, 2},
      {"case-sensitive", L({"foo"}), "Foo", 1, 0},
      {"overlapping start", L({"aaaa"}), "aa", 2, 2},
      {"after the first pair", L({"aaaa"}), "aa", 3, 3},
      {"two lines across a break", L({"ax", "yb"}), "x\r\ny", 1, 2},
      {"text ending in a break at a line end", L({"ab", "ab", "c"}), "b\r\n", 3, 6},
      {"break after the last line is not matched", L({"ab"}), "b\r\n", 1, 0},
      {"lone break after the last line", L({"ab"}), "\r\n", 1, 0},
      {"break between lines", L({"ab", "c"}), "\r\n", 1, 3},
      {"empty text never matches", L({"ab"}), "", 1, 0},
      {"start beyond the text", L({"ab"}), "a", 9, 0},
      {"empty document", {}, "a", 1, 0},
  };
  for (const FindCase& c : cases) {
    const TDocumentText doc = TDocumentText::fromLines(c.lines);
    EXPECT_EQ(findNext(doc, c.needle, c.from), c.found) << c.name;
  }
}

TEST(BoxText, LinesJoinedByCrLfAndLatin1) {
  // `search` is nullopt when the box holds a character outside Latin-1, which differs from the
  // empty bytes an empty box gives. A replacement always has bytes, with "?" for such a character.
  struct Case {
    const char* name;
    QString box;
    std::optional<QByteArray> search;
    QByteArray replacement;
  };
  // The literals with \xa0 are split because a hex escape takes every hex digit that follows, and
  // "b" is one. The character beyond the multilingual plane is two UTF-16 units but must give a
  // single "?".
  const Case cases[] = {
      {"plain", "abc", "abc", "abc"},
      {"two lines", "x\ny", "x\r\ny", "x\r\ny"},
      {"break after the last word", "x\n", "x\r\n", "x\r\n"},
      {"block separator", QString::fromUtf16(u"x\u2029y"), "x\r\ny", "x\r\ny"},
      {"line separator", QString::fromUtf16(u"x\u2028y"), "x\r\ny", "x\r\ny"},
      {"Latin-1 letter", QString::fromUtf16(u"\u00e9"), "\xe9", "\xe9"},
      {"non-breaking space stays", QString::fromUtf16(u"a\u00a0b"),
       "a\xa0"
       "b",
       "a\xa0"
       "b"},
      {"outside Latin-1", QString::fromUtf16(u"a\u20acb"), std::nullopt, "a?b"},
      {"outside the multilingual plane", QString::fromUtf16(u"a\U0001F600b"), std::nullopt, "a?b"},
      {"empty", "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(searchTextBytes(c.box), c.search) << c.name;
    EXPECT_EQ(replacementTextBytes(c.box), c.replacement) << c.name;
  }
}

// A lone CR and a lone LF each become CR LF, while an existing pair must stay one break and not
// turn into two.
TEST(TextSearch, WithCrLfBreaks) {
  EXPECT_EQ(withCrLfBreaks("a\rb\nc\r\nd"), QByteArray("a\r\nb\r\nc\r\nd"));
}

// `edited` marks the lines that start with their trailing blanks hidden; an empty list means none.
// `result` is what the model hands out, so blanks still stored under an edited line do not show in
// it.
struct ReplaceCase {
  const char* name;
  QList<QByteArray> lines;
  QList<bool> edited;
  QByteArray needle;
  QByteArray replacement;
  QList<QByteArray> result;
  TTextPosition caret;
  int count;
};

// Each row is checked against the plan and against replacing one occurrence at a time.
TEST(ReplaceAll, Examples) {
  const ReplaceCase cases[] = {
      {"a by aa in aaa", L({"aaa"}), {}, "a", "aa", L({"aaaaaa"}), {1, 7}, 3},
      {"no occurrence leaves the caret at the start",
       L({"abc"}),
       {},
       "x",
       "y",
       L({"abc"}),
       {1, 1},
       0},
      {"empty search text", L({"abc"}), {}, "", "y", L({"abc"}), {1, 1}, 0},
      {"non-overlapping", L({"aaaaa"}), {}, "aa", "b", L({"bba"}), {1, 3}, 2},
      {"across lines joins them",
       L({"ax", "yb", "x", "y"}),
       {},
       "x\r\ny",
       "",
       L({"ab", ""}),
       {2, 1},
       2},
      {"text ending in a break spares the last line",
       L({"ab", "ab", "ab"}),
       {},
       "b\r\n",
       "c",
       L({"acacab"}),
       {1, 5},
       2},
      {"replacement with a break", L({"a;b;"}), {}, ";", ";\r\n", L({"a;", "b;", ""}), {3, 1}, 2},
      {"touched line loses its trailing blanks to the search",
       L({"a b  "}),
       {},
       " ",
       "_",
       L({"a_b"}),
       {1, 3},
       1},
      {"untouched line between keeps its blanks",
       L({"x", "b  ", "x"}),
       {},
       "x",
       "y",
       L({"y", "b  ", "y"}),
       {3, 2},
       2},
      {"blank after the caret hides the next line's start",
       L({"ax", "xb"}),
       {},
       "x",
       "   ",
       L({"a", "xb"}),
       {1, 5},
       1},
      {"occurrence at a trimmed end takes the hidden blanks",
       L({"a", "  ", "b"}),
       {},
       "\r\n",
       "-",
       L({"a--b"}),
       {1, 4},
       2},
      {"occurrence at a trimmed end after text",
       L({"a", "c  ", "b"}),
       {},
       "\r\n",
       "",
       L({"acb"}),
       {1, 3},
       2},
      {"edited line hides its blanks from the start",
       L({"ab  ", "c"}),
       {true, false},
       "b\r\n",
       "-",
       L({"a-c"}),
       {1, 3},
       1},
  };
  for (const ReplaceCase& c : cases) {
    // The plan is made from the lines as handed out, without hidden blanks, but is applied below
    // to a model that still stores them. Both models start from the same row, so neither sees the
    // other's changes.
    const TDocumentText doc = TDocumentText::fromLines(TEditorModel(c.lines, c.edited).lines());
    const TReplaceAllPlan plan = planReplaceAll(doc, c.needle, c.replacement);
    EXPECT_EQ(plan.Count, c.count) << c.name;
    TEditorModel planned(c.lines, c.edited);
    planned.apply(plan);
    EXPECT_EQ(planned.lines(), c.result) << c.name;
    EXPECT_EQ(planned.caret(), c.caret) << c.name;

    TEditorModel stepped(c.lines, c.edited);
    EXPECT_EQ(stepped.replaceAllStepByStep(c.needle, c.replacement), c.count) << c.name;
    EXPECT_EQ(stepped.lines(), c.result) << c.name;
  }
}

// Matches are gathered into one edit that also rewrites the lines between them. A line ending in a
// blank must stay out of it, since a touched line is handed out without its trailing blanks.
TEST(ReplaceAll, OneEditUnlessABlankEndedLineLiesBetween) {
  const TDocumentText plain = TDocumentText::fromLines(L({"x", "b", "x", "c", "x"}));
  EXPECT_EQ(planReplaceAll(plain, "x", "y").Edits.size(), 1);
  const TDocumentText blanks = TDocumentText::fromLines(L({"x", "b ", "x", "c", "x"}));
  const TReplaceAllPlan plan = planReplaceAll(blanks, "x", "y\r\nz");
  ASSERT_EQ(plan.Edits.size(), 2);
  // The second edit's place counts the line the first one added.
  EXPECT_EQ(plan.Edits[1].Begin, (TTextPosition{4, 1}));
  EXPECT_EQ(plan.Edits[1].End, (TTextPosition{6, 2}));
}

// Random small documents with blanks, breaks and trimmed lines: the plan must end with
// the lines and caret that replacing one occurrence at a time gives.
TEST(ReplaceAll, AgreesWithOneAtATime) {
  // The fixed seed makes a failing round come back on the next run. The distributions may draw
  // differently in another standard library, so round numbers are not comparable between
  // platforms.
  std::mt19937 rng(20240611);
  // So few pieces make matches frequent, and the blank is listed twice to get more lines that end
  // in one. The break is a single piece, so no lone CR or LF arises.
  const char* const pieces[] = {"a", "b", " ", " ", "\r\n"};
  auto randomText = [&](int maxPieces) {
    QByteArray s;
    const int n = std::uniform_int_distribution<int>(0, maxPieces)(rng);
    for (int i = 0; i < n; ++i) s += pieces[std::uniform_int_distribution<int>(0, 4)(rng)];
    return s;
  };
  for (int round = 0; round < 20000; ++round) {
    // Splitting at LF leaves the CR on each line but the last, hence the chop below. Empty text
    // still gives one empty line, so the model always has a line for the caret.
    QList<QByteArray> lines = randomText(12).split('\n');
    QList<bool> edited;
    for (QByteArray& line : lines) {
      if (line.endsWith('\r')) line.chop(1);
      edited.append(rng() % 4 == 0);
    }
    QByteArray needle = randomText(3);
    // An empty search text finds nothing, so such a round would compare two unchanged models.
    if (needle.isEmpty()) needle = "a";
    const QByteArray replacement = randomText(3);

    const TEditorModel start(lines, edited);
    const TDocumentText doc(start.text());
    const TReplaceAllPlan plan = planReplaceAll(doc, needle, replacement);
    TEditorModel planned = start;
    planned.apply(plan);
    TEditorModel stepped = start;
    const int steps = stepped.replaceAllStepByStep(needle, replacement);

    // Called only when an assertion fails, so the 20000 rounds do not pay for building it. The
    // text it shows lacks the hidden blanks.
    const auto describe = [&] {
      return QByteArray("text [") + doc.text() + "] needle [" + needle + "] replacement [" +
             replacement + "]";
    };
    // The count comes first, as a differing number of replacements explains differing lines.
    // ASSERT ends the test at the first disagreement.
    ASSERT_EQ(plan.Count, steps) << describe().constData();
    ASSERT_EQ(planned.lines(), stepped.lines()) << describe().constData();
    ASSERT_EQ(planned.caret(), stepped.caret()) << describe().constData();
  }
}
