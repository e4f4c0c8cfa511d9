// SPDX-License-Identifier: GPL-3.0-or-later
// The MOO editing aids on the editor control: gone without a trace once detached, folding
// that never hides a line from the document's text, block-word marks, call tips that
// leave every key its own meaning, and completion on Ctrl+Space.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>

#include <functional>
#include <memory>

#include "MooEditAids.h"
#include "MooFoldModel.h"
#include "SynEdit.h"
#include "SynEditView.h"
#include "SynHighlighterLambdaMOO.h"

namespace {

using Sci = QsciScintillaBase;

const QList<QByteArray> Verb = {
    "if (valid(who))",      // 1
    "  for x in (args)",    // 2
    "    notify(who, x);",  // 3
    "  endfor",             // 4
    "else",                 // 5
    "  return \"endif\";",  // 6
    "endif",                // 7
    "endwhile",             // 8: a closer without its opener
    "while (1)",            // 9: never closed
    "  suspend(1);",        // 10
};

// Runs the event loop until `done` holds (or gives up after a generous time).
bool WaitFor(const std::function<bool()>& done) {
  const QDeadlineTimer deadline(10000);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

class MooAids : public ::testing::Test {
protected:
  void SetUp() override {
    edit.resize(700, 500);
    edit.show();
    QApplication::setActiveWindow(&edit);
    edit.setFocus();
    colour(&moo);
    edit.setLines(Verb);
  }
  // Colouring switched as the window switches it: the aids are attached with MOO colouring
  // and detached without it.
  void colour(TSynCustomHighlighter* highlighter) {
    edit.setHighlighter(highlighter);
    if (!highlighter)
      aids.reset();
    else if (!aids)
      aids = std::make_unique<TMooEditAids>(view());
  }
  TMooEditAids* mooAids() { return aids.get(); }
  long send(unsigned int message, unsigned long w = 0, long l = 0) {
    return view()->SendScintilla(message, w, l);
  }
  TSynEditView* view() { return edit.view(); }
  void Press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(view(), key, mods);
  }
  void Type(const char* text) { QTest::keyClicks(view(), text); }
  bool visible(int line1) { return send(Sci::SCI_GETLINEVISIBLE, line1 - 1); }
  int level(int line1) { return int(send(Sci::SCI_GETFOLDLEVEL, line1 - 1)); }
  bool marked(int indicator, int line1, int column1) {
    return send(Sci::SCI_INDICATORVALUEAT, indicator, view()->lineStart(line1 - 1) + column1 - 1);
  }
  bool tipShown() { return send(Sci::SCI_CALLTIPACTIVE); }
  // The tip on screen was opened with the caret where it is now.
  bool tipShownAtCaret() { return send(Sci::SCI_CALLTIPPOSSTART) == view()->caretPos(); }
  bool listShown() { return send(Sci::SCI_AUTOCACTIVE); }

  TSynLambdaMOOSyn moo;
  TSynEdit edit;
  std::unique_ptr<TMooEditAids> aids;
};

TEST_F(MooAids, GoneOnceDetached) {
  ASSERT_NE(mooAids(), nullptr);
  const int foldMargin = aids->foldMargin();
  const int matchIndicator = aids->matchIndicator();
  EXPECT_GT(send(Sci::SCI_GETMARGINWIDTHN, foldMargin), 0);
  send(Sci::SCI_FOLDALL, Sci::SC_FOLDACTION_CONTRACT);
  ASSERT_FALSE(visible(2));

  colour(nullptr);
  EXPECT_EQ(mooAids(), nullptr);
  EXPECT_EQ(send(Sci::SCI_GETMARGINWIDTHN, foldMargin), 0);
  for (int l = 1; l <= Verb.size(); ++l) {
    EXPECT_TRUE(visible(l)) << l;
    EXPECT_EQ(level(l), Sci::SC_FOLDLEVELBASE) << l;
  }
  // No tip, no completion, no marks.
  edit.setCaretXY({10, 14});
  Type(" x = endw");
  Press(Qt::Key_Space, Qt::ControlModifier);
  Type("notify(");
  EXPECT_EQ(edit.line(9), "  suspend(1); x = endwnotify(");
  EXPECT_FALSE(tipShown());
  edit.setCaretXY({7, 1});
  QApplication::processEvents();
  EXPECT_FALSE(marked(matchIndicator, 7, 1));
  // Attached again, the aids find their numbers again.
  colour(&moo);
  ASSERT_NE(mooAids(), nullptr);
  EXPECT_EQ(aids->foldMargin(), foldMargin);
  EXPECT_EQ(aids->matchIndicator(), matchIndicator);
}

TEST_F(MooAids, FoldLevelsFollowEditsAndLoads) {
  EXPECT_TRUE(level(1) & Sci::SC_FOLDLEVELHEADERFLAG);
  // An if takes two levels: its fold holds the whole block, each arm folds within it.
  EXPECT_EQ(level(3) & Sci::SC_FOLDLEVELNUMBERMASK, Sci::SC_FOLDLEVELBASE + 3);
  EXPECT_TRUE(level(5) & Sci::SC_FOLDLEVELHEADERFLAG);
  EXPECT_EQ(level(5) & Sci::SC_FOLDLEVELNUMBERMASK, Sci::SC_FOLDLEVELBASE + 1);
  EXPECT_FALSE(level(10) & Sci::SC_FOLDLEVELHEADERFLAG);
  // Typing an opener makes a header; the lines after it go one deeper.
  edit.setCaretXY({10, 3});
  Type("if (x) ");
  EXPECT_TRUE(level(10) & Sci::SC_FOLDLEVELHEADERFLAG);
  Press(Qt::Key_Return);
  EXPECT_EQ(level(11) & Sci::SC_FOLDLEVELNUMBERMASK, Sci::SC_FOLDLEVELBASE + 3);
  // A new text replaces the levels, nothing folded.
  send(Sci::SCI_FOLDALL, Sci::SC_FOLDACTION_CONTRACT);
  edit.setLines({"x;", "fork (0)", "  y;", "endfork"});
  EXPECT_FALSE(level(1) & Sci::SC_FOLDLEVELHEADERFLAG);
  EXPECT_TRUE(level(2) & Sci::SC_FOLDLEVELHEADERFLAG);
  EXPECT_EQ(level(3) & Sci::SC_FOLDLEVELNUMBERMASK, Sci::SC_FOLDLEVELBASE + 1);
  for (int l = 1; l <= 4; ++l) EXPECT_TRUE(visible(l)) << l;
  EXPECT_EQ(mooAids()->foldModel().lineCount(), 4);
}

// The fold model follows each edit from the line counts around it, without scanning the
// whole text again: after every kind of edit it must agree with a scan of the text as it
// now stands.
TEST_F(MooAids, FoldModelAgreesWithAFreshScanAfterEveryEdit) {
  struct Step {
    const char* what;
    std::function<void()> run;
  };
  const std::vector<Step> steps = {
      {"type an opener",
       [&] {
         edit.setCaretXY({1, 10});
         Type("if (y) ");
       }},
      {"new line", [&] { Press(Qt::Key_Return); }},
      {"insert lines with block words",
       [&] {
         edit.setCaretXY({1, 3});
         edit.replaceSelection("while (1)\n  x;\nendwhile\n");
       }},
      {"insert CR LF lines",
       [&] {
         edit.setCaretXY({1, 5});
         edit.replaceSelection("for x in (y)\r\n  z;\r\n");
       }},
      {"delete across lines",
       [&] {
         edit.setCaretXY({3, 2});
         edit.setSelectionEnd({2, 6});
         edit.replaceSelection("");
       }},
      {"replace lines by one",
       [&] {
         edit.setCaretXY({1, 1});
         edit.setSelectionEnd({1, 4});
         edit.replaceSelection("endif");
       }},
      {"backspace joins lines",
       [&] {
         edit.setCaretXY({1, 6});
         Press(Qt::Key_Backspace);
       }},
      {"undo", [&] { edit.undo(); }},
      {"undo again", [&] { edit.undo(); }},
      {"redo", [&] { edit.redo(); }},
      {"open a comment",
       [&] {
         edit.setCaretXY({2, 1});
         Type("/* ");
       }},
      {"close it a few lines on",
       [&] {
         edit.setCaretXY({4, 1});
         Type("*/ ");
       }},
      {"a star more: it closes nothing",
       [&] {
         edit.setCaretXY({4, 1});
         Type("*");
       }},
  };
  for (const Step& step : steps) {
    step.run();
    const mooaids::FoldModel& model = mooAids()->foldModel();
    const QByteArray text = edit.lines().join('\n');
    mooaids::FoldModel fresh;
    fresh.reset(std::string_view(text.constData(), size_t(text.size())));
    ASSERT_EQ(model.lineCount(), view()->physicalLineCount()) << step.what;
    ASSERT_EQ(model.lineCount(), fresh.lineCount()) << step.what;
    for (int l = 0; l < fresh.lineCount(); ++l) {
      EXPECT_EQ(model.level(l), fresh.level(l)) << step.what << ", line " << l + 1;
      EXPECT_EQ(model.isHeader(l), fresh.isHeader(l)) << step.what << ", line " << l + 1;
      EXPECT_EQ(model.entryState(l), fresh.entryState(l)) << step.what << ", line " << l + 1;
    }
  }
}

TEST_F(MooAids, FoldedLinesStayInTheTextAndUnfoldWhereTheCaretLands) {
  send(Sci::SCI_FOLDALL, Sci::SC_FOLDACTION_CONTRACT);
  ASSERT_FALSE(visible(3));
  ASSERT_FALSE(visible(10));
  // Saving, printing and the code check read lines(); searching reads text().
  EXPECT_EQ(edit.lines(), Verb);
  EXPECT_EQ(edit.text("\n"), Verb.join('\n') + '\n');
  // A search selects its find; the block around it opens.
  edit.setCaretXY({3, 5});
  edit.setSelectionEnd({3, 11});
  EXPECT_TRUE(WaitFor([&] { return visible(3); }));
  EXPECT_EQ(edit.selText(), "notify");
  EXPECT_FALSE(visible(10));
  // Typing in a folded block shows it.
  send(Sci::SCI_FOLDALL, Sci::SC_FOLDACTION_CONTRACT);
  ASSERT_FALSE(visible(10));
  edit.setCaretXY({10, 1});
  edit.replaceSelection("x");
  EXPECT_TRUE(WaitFor([&] { return visible(10); }));
}

TEST_F(MooAids, ClickingTheFoldMarginFoldsAndUnfolds) {
  int x = 0;
  for (int m = 0; m < aids->foldMargin(); ++m) x += int(send(Sci::SCI_GETMARGINWIDTHN, m));
  x += int(send(Sci::SCI_GETMARGINWIDTHN, aids->foldMargin())) / 2;
  auto yOf = [&](int line1) {
    return int(send(Sci::SCI_POINTYFROMPOSITION, 0, view()->lineStart(line1 - 1))) +
           int(send(Sci::SCI_TEXTHEIGHT, 1)) / 2;
  };
  const int y = yOf(2);
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, QPoint(x, y));
  EXPECT_TRUE(WaitFor([&] { return !visible(3); }));
  EXPECT_TRUE(visible(2));
  EXPECT_TRUE(visible(4));
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, QPoint(x, y));
  EXPECT_TRUE(WaitFor([&] { return visible(3); }));
  // The box on "if" folds the whole block, else arm and all, up to its endif.
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, QPoint(x, yOf(1)));
  EXPECT_TRUE(WaitFor([&] { return !visible(2); }));
  for (int l = 2; l <= 6; ++l) EXPECT_FALSE(visible(l)) << l;
  EXPECT_TRUE(visible(7));
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, QPoint(x, yOf(1)));
  EXPECT_TRUE(WaitFor([&] { return visible(6); }));
  for (int l = 2; l <= 6; ++l) EXPECT_TRUE(visible(l)) << l;
}

TEST_F(MooAids, CommentedOutBlocksNeitherFoldNorMark) {
  edit.setLines({"x = 1;", "/* for y in (x)", "  return y;", "*/", "return x;"});
  for (int l = 1; l <= 5; ++l) {
    EXPECT_FALSE(level(l) & Sci::SC_FOLDLEVELHEADERFLAG) << l;
    EXPECT_EQ(level(l) & Sci::SC_FOLDLEVELNUMBERMASK, Sci::SC_FOLDLEVELBASE) << l;
  }
  edit.setCaretXY({2, 5});
  QApplication::processEvents();
  EXPECT_FALSE(marked(aids->unmatchedIndicator(), 2, 4));
  // Closing the comment earlier brings the for back, and its missing endfor shows.
  edit.setCaretXY({2, 3});
  Type("*/");
  EXPECT_TRUE(level(2) & Sci::SC_FOLDLEVELHEADERFLAG);
  edit.setCaretXY({2, 7});
  EXPECT_TRUE(WaitFor([&] { return marked(aids->unmatchedIndicator(), 2, 6); }));
}

TEST_F(MooAids, BlockWordsOfTheCaretsBlockAreMarked) {
  edit.setCaretXY({5, 3});  // in "else"
  EXPECT_TRUE(WaitFor([&] { return marked(aids->matchIndicator(), 1, 1); }));
  EXPECT_TRUE(marked(aids->matchIndicator(), 5, 1));
  EXPECT_TRUE(marked(aids->matchIndicator(), 7, 1));
  EXPECT_FALSE(marked(aids->matchIndicator(), 2, 3));
  EXPECT_FALSE(marked(aids->matchIndicator(), 6, 11));  // "endif" in a string
  // The stray endwhile and the unclosed while are marked as such.
  edit.setCaretXY({8, 4});
  EXPECT_TRUE(WaitFor([&] { return marked(aids->unmatchedIndicator(), 8, 1); }));
  EXPECT_FALSE(marked(aids->matchIndicator(), 1, 1));
  edit.setCaretXY({9, 1});
  EXPECT_TRUE(WaitFor([&] { return marked(aids->unmatchedIndicator(), 9, 1); }));
  // Off a block word, nothing is marked.
  edit.setCaretXY({10, 5});
  EXPECT_TRUE(WaitFor([&] { return !marked(aids->unmatchedIndicator(), 9, 1); }));
}

TEST_F(MooAids, CallTipOpensAtTheParenAndClosesAtItsEnd) {
  edit.setCaretXY({10, 14});
  Type(" x = tostr(");
  EXPECT_TRUE(tipShown());
  Type("1, index(\"(\", ");
  EXPECT_TRUE(tipShown());  // now the tip of index()
  Type("y)");
  // index() closed: the caret is back in tostr()'s arguments, and so is its tip.
  EXPECT_TRUE(WaitFor([&] { return tipShown() && tipShownAtCaret(); }));
  Type(")");
  EXPECT_TRUE(WaitFor([&] { return !tipShown(); }));  // tostr() closed too
  Type("; length(");
  ASSERT_TRUE(tipShown());
  Press(Qt::Key_Escape);
  EXPECT_FALSE(tipShown());
  EXPECT_EQ(edit.line(9), "  suspend(1); x = tostr(1, index(\"(\", y)); length(");
  // A "(" in a string, after a verb name or after an unknown name opens nothing.
  Type("\"notify(");
  EXPECT_FALSE(tipShown());
  edit.setLines({""});
  Type("player:notify(");
  EXPECT_FALSE(tipShown());
  Type("foo(");
  EXPECT_FALSE(tipShown());
  // Nor does one in a comment.
  edit.setLines({"/*", ""});
  edit.setCaretXY({2, 1});
  Type("notify(");
  EXPECT_FALSE(tipShown());
}

TEST_F(MooAids, CallTipComesBackAfterANestedCallAndACompletion) {
  edit.setLines({"players = 1;", ""});
  edit.setCaretXY({2, 1});
  Type("notify(player, tostr(1, 2)");
  EXPECT_TRUE(WaitFor([&] { return tipShown() && tipShownAtCaret(); }));
  Type(", ");
  EXPECT_TRUE(tipShown());
  // The completion list takes the tip's place; the chosen word brings it back.
  Type("pla");
  Press(Qt::Key_Space, Qt::ControlModifier);
  ASSERT_TRUE(listShown());
  Press(Qt::Key_Return);
  EXPECT_FALSE(listShown());
  EXPECT_EQ(edit.line(1), "notify(player, tostr(1, 2), player");
  EXPECT_TRUE(WaitFor([&] { return tipShown(); }));
  // Escape sends the tip away for good: closing a nested call does not bring it back.
  Type(" + length(");
  ASSERT_TRUE(tipShown());
  Press(Qt::Key_Escape);
  Type("x)");
  QApplication::processEvents();
  EXPECT_FALSE(tipShown());
}

// The same keys give the same text and caret with and without the aids.
TEST_F(MooAids, KeysWhileATipShowsDoWhatTheyAlwaysDo) {
  struct Step {
    const char* text;
    Qt::Key key;
  };
  const QList<Step> script = {
      {"  x = notify(", Qt::Key_Return}, {"player, ", Qt::Key_Tab},
      {"notify(", Qt::Key_Tab},          {"a", Qt::Key_Return},
      {"y = max(", Qt::Key_Left},        {"", Qt::Key_Down},
      {"z = min(", Qt::Key_Up},          {"", Qt::Key_End},
      {"w = abs(", Qt::Key_Backspace},   {"", Qt::Key_Escape},
      {"v = abs(", Qt::Key_Home},        {"q", Qt::Key_Return},
  };
  auto run = [&](TSynCustomHighlighter* highlighter, bool expectTips) {
    colour(highlighter);
    edit.setLines({"if (a)", "endif"});
    edit.setCaretXY({1, 7});
    Press(Qt::Key_Return);
    for (const Step& s : script) {
      Type(s.text);
      if (expectTips && QByteArray(s.text).endsWith('(')) {
        EXPECT_TRUE(tipShown()) << s.text;
      }
      Press(s.key);
    }
    return std::make_pair(edit.lines(), edit.caretXY());
  };
  const auto withAids = run(&moo, true);
  const auto without = run(nullptr, false);
  EXPECT_EQ(withAids.first, without.first);
  EXPECT_EQ(withAids.second, without.second);
  EXPECT_EQ(withAids.first.at(1), "  x = notify(");
}

TEST_F(MooAids, CtrlSpaceCompletes) {
  edit.setLines({"myCounter = 1;", ""});
  edit.setCaretXY({2, 1});
  Type("endwh");
  Press(Qt::Key_Space, Qt::ControlModifier);
  EXPECT_EQ(edit.line(1), "endwhile");
  EXPECT_FALSE(listShown());
  Type(" MYC");
  Press(Qt::Key_Space, Qt::ControlModifier);
  EXPECT_EQ(edit.line(1), "endwhile myCounter");
  // Several candidates: a list, which Escape closes without a change.
  Type(" noti");
  Press(Qt::Key_Space, Qt::ControlModifier);
  ASSERT_TRUE(listShown());
  Press(Qt::Key_Escape);
  EXPECT_FALSE(listShown());
  EXPECT_EQ(edit.line(1), "endwhile myCounter noti");
  // Tab takes the chosen word, as Enter does.
  Type("fy_");
  Press(Qt::Key_Backspace);
  Press(Qt::Key_Space, Qt::ControlModifier);
  ASSERT_TRUE(listShown());
  Press(Qt::Key_Down);
  Press(Qt::Key_Tab);
  EXPECT_FALSE(listShown());
  EXPECT_EQ(edit.line(1), "endwhile myCounter notify_ansi");
  // No candidate: nothing happens.
  Type(" zzzq");
  Press(Qt::Key_Space, Qt::ControlModifier);
  EXPECT_FALSE(listShown());
  EXPECT_EQ(edit.line(1), "endwhile myCounter notify_ansi zzzq");
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
