// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <Qsci/qscilexer.h>

#include "KeyBindings.h"
#include "SynEdit.h"
#include "SynEditView.h"
#include "FakeHighlighter.h"
#include "SynHighlighterLambdaMOO.h"

namespace {

// Puts known lines and a caret into an editor, drives it with key events or direct calls and
// compares lines, caret, undo states, styles or pictures with expected values, often from a table.
// The Editor fixture gives each of its tests a fresh, shown and focused editor; tests that loop
// over cases set the text anew for each. HeldLines reads the bytes the control stores, which tells
// blanks really removed from blanks merely left out when lines() hands the text over. The key
// table, the claimed numbers and the look after colouring are checked without the fixture. The
// main function at the end creates the QApplication that the widgets need before the tests run.
QKeyCombination K(Qt::KeyboardModifiers m, Qt::Key k) { return QKeyCombination(m, k); }

// The lines as QScintilla holds them, with nothing trimmed on the way out.
QList<QByteArray> HeldLines(const TSynEdit& edit) {
  const TSynEditView* v = edit.view();
  QList<QByteArray> out;
  for (int l = 0; l < v->physicalLineCount(); ++l) {
    QByteArray line;
    // Stops before the line break, so an empty line gives an empty array and stays in the list.
    for (long p = v->lineStart(l); p < v->lineEndPos(l); ++p) {
      line.append(char(const_cast<TSynEditView*>(v)->SendScintilla(QsciScintillaBase::SCI_GETCHARAT,
                                                                   static_cast<unsigned long>(p))));
    }
    out.append(line);
  }
  return out;
}

// A new editor for each test keeps overwrite mode, bookmarks and undo steps of one test out of the
// next.
class Editor : public ::testing::Test {
protected:
  void SetUp() override {
    edit.resize(600, 400);
    edit.show();
    QApplication::setActiveWindow(&edit);
    edit.setFocus();
  }
  // Keys go straight to the view inside the editor, the widget that holds the focus.
  void Press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(edit.view(), key, mods);
  }
  void Type(const char* text) { QTest::keyClicks(edit.view(), text); }
  TSynEdit edit;
};

}  // namespace

// Compares row by row, so the order counts as well as the content: a binding put in the middle
// shifts all rows after it, and the first failing index tells where. A command may stand there
// more than once, as ecLineBreak does with Return, Shift+Return and Ctrl+M.
TEST(KeyBindings, TableHoldsTheStandardBindingsInOrder) {
  const Qt::KeyboardModifiers N = Qt::NoModifier, S = Qt::ShiftModifier, C = Qt::ControlModifier,
                              A = Qt::AltModifier;
  struct Row {
    TSynEditorCommand command;
    QKeyCombination key;
  };
  QList<Row> expected = {
      {ecUp, K(N, Qt::Key_Up)},
      {ecSelUp, K(S, Qt::Key_Up)},
      {ecScrollUp, K(C, Qt::Key_Up)},
      {ecDown, K(N, Qt::Key_Down)},
      {ecSelDown, K(S, Qt::Key_Down)},
      {ecScrollDown, K(C, Qt::Key_Down)},
      {ecLeft, K(N, Qt::Key_Left)},
      {ecSelLeft, K(S, Qt::Key_Left)},
      {ecWordLeft, K(C, Qt::Key_Left)},
      {ecSelWordLeft, K(C | S, Qt::Key_Left)},
      {ecRight, K(N, Qt::Key_Right)},
      {ecSelRight, K(S, Qt::Key_Right)},
      {ecWordRight, K(C, Qt::Key_Right)},
      {ecSelWordRight, K(C | S, Qt::Key_Right)},
      {ecPageDown, K(N, Qt::Key_PageDown)},
      {ecSelPageDown, K(S, Qt::Key_PageDown)},
      {ecPageBottom, K(C, Qt::Key_PageDown)},
      {ecSelPageBottom, K(C | S, Qt::Key_PageDown)},
      {ecPageUp, K(N, Qt::Key_PageUp)},
      {ecSelPageUp, K(S, Qt::Key_PageUp)},
      {ecPageTop, K(C, Qt::Key_PageUp)},
      {ecSelPageTop, K(C | S, Qt::Key_PageUp)},
      {ecLineStart, K(N, Qt::Key_Home)},
      {ecSelLineStart, K(S, Qt::Key_Home)},
      {ecEditorTop, K(C, Qt::Key_Home)},
      {ecSelEditorTop, K(C | S, Qt::Key_Home)},
      {ecLineEnd, K(N, Qt::Key_End)},
      {ecSelLineEnd, K(S, Qt::Key_End)},
      {ecEditorBottom, K(C, Qt::Key_End)},
      {ecSelEditorBottom, K(C | S, Qt::Key_End)},
      {ecToggleMode, K(N, Qt::Key_Insert)},
      {ecCopy, K(C, Qt::Key_Insert)},
      {ecCut, K(S, Qt::Key_Delete)},
      {ecPaste, K(S, Qt::Key_Insert)},
      {ecDeleteChar, K(N, Qt::Key_Delete)},
      {ecDeleteLastChar, K(N, Qt::Key_Backspace)},
      {ecDeleteLastChar, K(S, Qt::Key_Backspace)},
      {ecDeleteLastWord, K(C, Qt::Key_Backspace)},
      {ecUndo, K(A, Qt::Key_Backspace)},
      {ecRedo, K(A | S, Qt::Key_Backspace)},
      {ecLineBreak, K(N, Qt::Key_Return)},
      {ecLineBreak, K(S, Qt::Key_Return)},
      {ecTab, K(N, Qt::Key_Tab)},
      {ecShiftTab, K(S, Qt::Key_Backtab)},
      {ecContextHelp, K(C, Qt::Key_F1)},
      {ecSelectAll, K(C, Qt::Key_A)},
      {ecCopy, K(C, Qt::Key_C)},
      {ecPaste, K(C, Qt::Key_V)},
      {ecCut, K(C, Qt::Key_X)},
      {ecBlockIndent, K(C | S, Qt::Key_I)},
      {ecBlockUnindent, K(C | S, Qt::Key_U)},
      {ecLineBreak, K(C, Qt::Key_M)},
      {ecInsertLine, K(C, Qt::Key_N)},
      {ecDeleteWord, K(C, Qt::Key_T)},
      {ecDeleteLine, K(C, Qt::Key_Y)},
      {ecDeleteEOL, K(C | S, Qt::Key_Y)},
      {ecUndo, K(C, Qt::Key_Z)},
      {ecRedo, K(C | S, Qt::Key_Z)},
  };
  // Rests on the ten commands and the ten digit keys being numbered in sequence: i = 3 pairs
  // ecGotoMarker0 + 3 with Ctrl+3. The loop after it does the same for setting a bookmark, with
  // Shift added.
  for (int i = 0; i <= 9; ++i) {
    expected.append({TSynEditorCommand(ecGotoMarker0 + i), K(C, Qt::Key(Qt::Key_0 + i))});
  }
  for (int i = 0; i <= 9; ++i) {
    expected.append({TSynEditorCommand(ecSetMarker0 + i), K(C | S, Qt::Key(Qt::Key_0 + i))});
  }
  expected.append({ecNormalSelect, K(C | S, Qt::Key_N)});
  expected.append({ecColumnSelect, K(C | S, Qt::Key_C)});
  expected.append({ecLineSelect, K(C | S, Qt::Key_L)});
  expected.append({ecMatchBracket, K(C | S, Qt::Key_B)});

  const QList<TSynEditKeyBinding>& table = DefaultKeyBindings();
  // Both sizes are asserted so that the loop can't index past either list: 58 rows written out, 20
  // for the bookmarks and 4 for selection modes and brackets.
  ASSERT_EQ(table.size(), 82);
  ASSERT_EQ(expected.size(), 82);
  for (int i = 0; i < 82; ++i) {
    SCOPED_TRACE(i);
    // Compared by name so that a failure prints the two commands in words instead of as numbers.
    EXPECT_STREQ(EditorCommandName(table[i].Command), EditorCommandName(expected[i].command));
    EXPECT_EQ(table[i].Key, expected[i].key);
  }
}

// Features take their margins, markers and indicators by name: the next free number the
// first time, the same one after, never one of the control's own, none once all are gone.
TEST(EditorClaims, NumbersAreHandedOutByName) {
  // Claim points to one of the three claiming methods, so the same checks run for each; Free lists
  // the numbers it has to give, in order.
  struct TKind {
    const char* Name;
    int (TSynEditClaims::*Claim)(const QString&);
    QList<int> Free;
  };
  QList<int> markers;
  for (int m = 10; m < 24; ++m) markers.append(m);  // not the bookmarks, edits or folds
  QList<int> indicators;
  for (int i = 8; i < 32; ++i) indicators.append(i);  // not the lexers' or input methods'
  const TKind kinds[] = {
      {"margins", &TSynEditClaims::margin, {2, 3, 4}},
      {"markers", &TSynEditClaims::marker, markers},
      {"indicators", &TSynEditClaims::indicator, indicators},
  };
  for (const TKind& k : kinds) {
    SCOPED_TRACE(k.Name);
    TSynEditClaims claims;
    QList<int> given;
    for (qsizetype n = 0; n < k.Free.size(); ++n)
      given.append((claims.*k.Claim)(QStringLiteral("feature %1").arg(n)));
    EXPECT_EQ(given, k.Free);
    // By now every number has been given out. A known name must still get its own, the second one
    // here (marker 11, for instance), while a new name gets -1.
    EXPECT_EQ((claims.*k.Claim)(QStringLiteral("feature 1")), k.Free[1]);
    EXPECT_EQ((claims.*k.Claim)(QStringLiteral("one too many")), -1);
  }
  // Each kind counts on its own.
  TSynEditClaims claims;
  // The same name in three kinds gets the first number of each, so neither the names nor the
  // counts are shared between kinds.
  EXPECT_EQ(claims.marker(QStringLiteral("x")), 10);
  EXPECT_EQ(claims.indicator(QStringLiteral("x")), 8);
  EXPECT_EQ(claims.margin(QStringLiteral("x")), 2);
}

TEST_F(Editor, TabInsertsBlanksToTheNextStopAndShiftTabTakesThemBack) {
  struct Case {
    const char* name;
    QByteArray line;
    int column;
    Qt::Key key;
    QByteArray after;
    int caretAfter;
  };
  // Stops are two columns apart: 1, 3, 5. From column 2 a tab adds one blank, from column 1 two;
  // Shift+Tab from column 4 takes one back, from column 5 two. Where a letter stands before the
  // caret nothing is removed. Past the line's end only the caret moves, and the line gets no
  // blanks.
  const QList<Case> cases = {
      {"tab at column 1", "x", 1, Qt::Key_Tab, "  x", 3},
      {"tab at column 2", "ax", 2, Qt::Key_Tab, "a x", 3},
      {"tab beyond the line end", "a", 4, Qt::Key_Tab, "a", 5},
      {"shift-tab back to the stop", "    x", 5, Qt::Key_Backtab, "  x", 3},
      {"shift-tab from an odd column", "   x", 4, Qt::Key_Backtab, "  x", 3},
      {"shift-tab removes only blanks", "ab x", 3, Qt::Key_Backtab, "ab x", 3},
      {"shift-tab in virtual space", "a", 6, Qt::Key_Backtab, "a", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edit.setLines({c.line});
    edit.setCaretXY({1, c.column});
    // Shift+Tab has a key code of its own in Qt, Key_Backtab, and comes with Shift held, which is
    // also how the binding table lists it.
    Press(c.key, c.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    EXPECT_EQ(edit.lines(), QList<QByteArray>{c.after});
    EXPECT_EQ(edit.caretXY(), (TBufferCoord{1, c.caretAfter}));
  }
  // Tab has to be used up by the editor; Qt would otherwise take it as a move of the focus to
  // another widget.
  EXPECT_TRUE(edit.view()->hasFocus());
}

TEST_F(Editor, ChangedLinesLoseTrailingBlanksOthersKeepThem) {
  edit.setLines({"keep  ", "edit"});
  edit.setCaretXY({2, 5});
  Type("  ");
  Press(Qt::Key_Up);
  EXPECT_EQ(edit.lines(), (QList<QByteArray>{"keep  ", "edit"}));
  EXPECT_EQ(edit.text("\n"), "keep  \nedit\n");
  // Blanks between words stay; a tab at the end stays too.
  edit.setCaretXY({2, 5});
  // With nothing selected the text goes in at the caret: "edit" becomes "edit x\t  ", and only the
  // two blanks after the tab are dropped.
  edit.replaceSelection(" x\t  ");
  // Lines count from 0 here and from 1 in TBufferCoord, so this is the line that {2, 5} named.
  EXPECT_EQ(edit.line(1), "edit x\t");
}

TEST_F(Editor, ChangedLinesHoldNoTrailingBlanksAndTheCaretKeepsItsColumn) {
  const Qt::KeyboardModifiers N = Qt::NoModifier, C = Qt::ControlModifier, S = Qt::ShiftModifier;
  struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char* text;  // typed instead of the key when set
  };
  // The caret may stand beyond the held text: a blank typed after "abc" leaves three bytes in the
  // line but the caret in column 5.
  struct Case {
    const char* name;
    QList<QByteArray> lines;
    TBufferCoord from;
    QList<Step> steps;
    QList<QByteArray> held;
    TBufferCoord caret;
  };
  // A trimmed blank comes back once something follows it: " d" after "abc" gives "abc d". End,
  // however, goes to the end of the held text, so after "abc " it lands in column 4 and Delete
  // joins the lines as "abcnext", with no blank between them.
  const QList<Case> cases = {
      {"blank typed at the end", {"abc"}, {1, 4}, {{Qt::Key_Space, N, " "}}, {"abc"}, {1, 5}},
      {"then End goes to the text's end",
       {"abc"},
       {1, 4},
       {{Qt::Key_Space, N, " "}, {Qt::Key_End, N, nullptr}},
       {"abc"},
       {1, 4}},
      {"a word after the blank", {"abc"}, {1, 4}, {{Qt::Key_Space, N, " d"}}, {"abc d"}, {1, 6}},
      {"backspace leaves a blank last",
       {"ab c"},
       {1, 5},
       {{Qt::Key_Backspace, N, nullptr}},
       {"ab"},
       {1, 4}},
      {"delete word leaves blanks last",
       {"ab  cd"},
       {1, 5},
       {{Qt::Key_T, C, nullptr}},
       {"ab"},
       {1, 5}},
      {"enter after an indented line",
       {"  ab"},
       {1, 5},
       {{Qt::Key_Return, N, nullptr}},
       {"  ab", ""},
       {2, 3}},
      {"enter after a blank",
       {"ab cd"},
       {1, 4},
       {{Qt::Key_Return, N, nullptr}},
       {"ab", "cd"},
       {2, 1}},
      {"delete after End joins at the text's end",
       {"", "next"},
       {1, 1},
       {{Qt::Key_Space, N, "abc "}, {Qt::Key_End, N, nullptr}, {Qt::Key_Delete, N, nullptr}},
       {"abcnext"},
       {1, 4}},
      {"block indent of an empty line",
       {"a", ""},
       {2, 1},
       {{Qt::Key_I, C | S, nullptr}},
       {"a", ""},
       {2, 3}},
      {"lines never edited keep their blanks",
       {"keep  ", "x"},
       {2, 2},
       {{Qt::Key_Space, N, " "}},
       {"keep  ", "x"},
       {2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edit.setLines(c.lines);
    edit.setCaretXY(c.from);
    for (const Step& step : c.steps) {
      if (step.text)
        Type(step.text);
      else
        Press(step.key, step.mods);
    }
    // The stored bytes and the lines given out are held to the same value: it isn't enough that
    // blanks are hidden on the way out.
    EXPECT_EQ(HeldLines(edit), c.held);
    EXPECT_EQ(edit.lines(), c.held);
    EXPECT_EQ(edit.caretXY(), c.caret);
  }
}

TEST_F(Editor, UndoTakesAnEditAndItsTrimmedBlanksInOneStep) {
  edit.setLines({"ab cd"});
  edit.setCaretXY({1, 6});
  // The first Backspace gives "ab c", the second "ab ", which is trimmed to "ab". One undo must
  // bring back "ab cd": both deletions and the trim form a single step.
  Press(Qt::Key_Backspace);
  Press(Qt::Key_Backspace);
  EXPECT_EQ(HeldLines(edit), QList<QByteArray>{"ab"});
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(HeldLines(edit), QList<QByteArray>{"ab cd"});
  Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(HeldLines(edit), QList<QByteArray>{"ab"});
  // Redo stops after the trim: a later step stays undone.
  edit.setLines({"x"});
  edit.setCaretXY({1, 2});
  Type("y z");
  Press(Qt::Key_Backspace);
  EXPECT_EQ(HeldLines(edit), QList<QByteArray>{"xy"});
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(HeldLines(edit), QList<QByteArray>{"xy z"});
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(HeldLines(edit), QList<QByteArray>{"x"});
  // Two undos are open at this point. A redo that ran on into the second would end at "xy"; it has
  // to stop at "xy z".
  Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(HeldLines(edit), QList<QByteArray>{"xy z"});
}

// Two lines typed after an indented one: each Ctrl+Z takes back what the user saw come (a
// run of typing, a line break with its indent) and lands on a text the user saw; no step
// only takes back an indent or trimmed blanks. Ctrl+Shift+Z brings the steps back in turn.
TEST_F(Editor, EveryUndoStepTakesBackSomethingSeen) {
  edit.setLines({"  abc", "zz"});
  edit.setCaretXY({1, 6});
  Press(Qt::Key_Return);
  Type("x = 1;");
  Press(Qt::Key_Return);
  Type("y = 2;");
  // The index is the number of undos done. After the first, the third line is empty, not two
  // blanks: the indent that Enter gave it went with the text typed there. The second undo then
  // takes the line break itself.
  const QList<QList<QByteArray>> seen = {
      {"  abc", "  x = 1;", "  y = 2;", "zz"},
      {"  abc", "  x = 1;", "", "zz"},
      {"  abc", "  x = 1;", "zz"},
      {"  abc", "", "zz"},
      {"  abc", "zz"},
  };
  EXPECT_EQ(HeldLines(edit), seen[0]);
  for (int step = 1; step < seen.size(); ++step) {
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(HeldLines(edit), seen[step]) << "after undo " << step;
  }
  // Starts one short of the oldest state, where the undo loop ended, and goes back to the text as
  // it was typed.
  for (int step = int(seen.size()) - 2; step >= 0; --step) {
    Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(HeldLines(edit), seen[step]) << "redone up to " << step;
  }
}

// A line and column to the byte position and the virtual space beyond the line's end: the
// one reckoning behind the caret's placing, bookmarks, page edges and kept selections.
TEST_F(Editor, ColumnsPastTheLineEndAreVirtualSpace) {
  // Line0 and Column both count from 0, unlike the caret's coordinates. Pos is a byte position in
  // the whole text, and Virtual the number of columns beyond the line's end.
  struct TCase {
    const char* Name;
    int Line0;
    long Column;
    long Pos;
    long Virtual;
  };
  // Lines start at bytes 0, 4 and 5 (a break is one byte inside the control).
  edit.setLines({"abc", "", "  xyz"});
  const TCase cases[] = {
      {"within a line", 0, 1, 1, 0},
      {"at the line's end", 0, 3, 3, 0},
      {"past the end", 0, 5, 3, 2},
      {"an empty line", 1, 2, 4, 2},
      {"the last line's start", 2, 0, 5, 0},
      {"past the last line's end", 2, 9, 10, 4},
      {"a column before the line: its start", 2, -3, 5, 0},
      {"below the last line: the last", 7, 1, 6, 0},
      {"above the first line: the first", -1, 2, 2, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TSynEditView::TVirtualPos p = edit.view()->positionAt(c.Line0, c.Column);
    EXPECT_EQ(p.Pos, c.Pos);
    EXPECT_EQ(p.Virtual, c.Virtual);
  }
  // The caret put there by the program, and a bookmark's column, come back as they went.
  edit.setCaretXY({2, 4});
  EXPECT_EQ(edit.caretXY(), (TBufferCoord{2, 4}));
  // The caret stands three columns beyond the end of an empty line when the bookmark is set. It is
  // moved away before the jump, so the jump itself has to restore both the line and the virtual
  // columns.
  edit.view()->ExecuteCommand(TSynEditorCommand(ecSetMarker0 + 3));
  edit.setCaretXY({3, 1});
  edit.view()->ExecuteCommand(TSynEditorCommand(ecGotoMarker0 + 3));
  EXPECT_EQ(edit.caretXY(), (TBufferCoord{2, 4}));
}

TEST_F(Editor, TypingBeyondTheLineEndFillsWithBlanks) {
  edit.setLines({"ab"});
  edit.setCaretXY({1, 6});
  EXPECT_EQ(edit.caretXY(), (TBufferCoord{1, 6}));
  // "ab" ends before column 3. The x belongs in column 6, so columns 3 to 5 are filled with three
  // blanks.
  Type("x");
  EXPECT_EQ(edit.lines(), QList<QByteArray>{"ab   x"});
}

TEST_F(Editor, ChangeEventOnlyForUserEdits) {
  int changes = 0;
  QObject::connect(&edit, &TSynEdit::changed, [&] { ++changes; });
  edit.setLines({"a", "b"});
  edit.clearLines();
  EXPECT_EQ(changes, 0);
  Type("q");
  // Only growth is checked, as one key may send the signal more than once.
  EXPECT_GT(changes, 0);
  const int afterTyping = changes;
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_GT(changes, afterTyping);
  // Undoing the only typed letter has to lead back to a document with no lines, which is not the
  // same as one empty line.
  EXPECT_EQ(edit.lineCount(), 0);
}

TEST_F(Editor, LinesRoundTripEveryByteAndEmptyDocuments) {
  QByteArray all;
  for (int b = 1; b < 256; ++b) {
    // The two break characters are left out because they would split the line; byte 0 is not
    // tried.
    if (b != '\n' && b != '\r') all.append(char(b));
  }
  edit.setLines({all, "", "x"});
  EXPECT_EQ(edit.lines(), (QList<QByteArray>{all, "", "x"}));
  // One empty line and no line at all both hold no bytes, yet one gives a line break as text and
  // the other nothing. The number of lines therefore has to be kept apart from the text.
  edit.setText({}, 1);
  EXPECT_EQ(edit.lineCount(), 1);
  EXPECT_EQ(edit.text("\r\n"), "\r\n");
  edit.clearLines();
  EXPECT_EQ(edit.lineCount(), 0);
  EXPECT_EQ(edit.text("\r\n"), "");
}

// The recovery copy is taken in two steps (a block copy now, the lines put together
// later on another thread): it must give exactly the bytes the text gave when it was
// taken, whatever happens to the document after.
TEST_F(Editor, TextCopyGivesTheTextAsItWasWhenTaken) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
  };
  const QList<Case> cases = {
      {"edited and unedited lines with end blanks",
       [&] {
         edit.setLines({"keep  ", "edit", "", "tail \t "});
         edit.setCaretXY({2, 5});
         Type("  x  ");
         QTest::keyClick(edit.view(), Qt::Key_Down);
       }},
      {"one empty line", [&] { edit.setText({}, 1); }},
      {"no lines", [&] { edit.clearLines(); }},
  };
  for (const Case& c : cases) {
    c.setUp();
    // The expected texts are read right after the copy, before the document changes, and the copy
    // is asked only afterwards. Both loops go through the line breaks in the same order, which is
    // what lets i match them up.
    const TSynEdit::TTextCopy copy = edit.textCopy();
    QList<QByteArray> expected;
    for (const QByteArray& lineBreak : {QByteArray("\n"), QByteArray("\r\n"), QByteArray("\r")})
      expected.append(edit.text(lineBreak));
    edit.setCaretXY({1, 1});
    edit.replaceSelection("changed after\n");
    int i = 0;
    for (const QByteArray& lineBreak : {QByteArray("\n"), QByteArray("\r\n"), QByteArray("\r")})
      EXPECT_EQ(copy.text(lineBreak), expected[i++]) << c.name;
  }
}

TEST_F(Editor, SelectionAndReplaceWorkInLinesAndColumns) {
  edit.setLines({"abc", "def"});
  edit.setCaretXY({1, 3});
  // Moving the selection's end leaves the caret at the start, {1, 3}. The selected text joins its
  // lines with \r\n.
  edit.setSelectionEnd({2, 2});
  EXPECT_EQ(edit.caretXY(), (TBufferCoord{1, 3}));
  EXPECT_EQ(edit.selText(), "c\r\nd");
  edit.replaceSelection("X\r\nY");
  EXPECT_EQ(edit.lines(), (QList<QByteArray>{"abX", "Yef"}));
  EXPECT_EQ(edit.caretXY(), (TBufferCoord{2, 2}));
  EXPECT_FALSE(edit.selAvail());
  // The end of a selection beyond a line end is held at the line end.
  edit.setCaretXY({1, 1});
  // "abX" has three characters, so column 40 is brought back to column 4, just after the last one;
  // a selection takes in no virtual space here.
  edit.setSelectionEnd({1, 40});
  EXPECT_EQ(edit.blockEnd(), (TBufferCoord{1, 4}));
  // One undo step takes back a replacement.
  edit.replaceSelection("");
  edit.undo();
  EXPECT_EQ(edit.lines(), (QList<QByteArray>{"abX", "Yef"}));
}

TEST_F(Editor, CommandsMoveAndDeleteAsNamed) {
  struct Case {
    const char* name;
    QList<QByteArray> lines;
    TBufferCoord from;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    QList<QByteArray> after;
    TBufferCoord caret;
  };
  const Qt::KeyboardModifiers N = Qt::NoModifier, C = Qt::ControlModifier,
                              CS = Qt::ControlModifier | Qt::ShiftModifier;
  // Deleting the word before the caret in "foo bar" leaves "foo ", held as "foo", with the caret
  // still in column 5. Deleting from column 1 takes "foo" and its blank. Block indent without a
  // selection moves only the caret's line. Bracket matching skips the inner pair: from column 1 of
  // "(a[b])" it goes to column 6.
  const QList<Case> cases = {
      {"word right", {"foo bar"}, {1, 1}, Qt::Key_Right, C, {"foo bar"}, {1, 5}},
      {"word left", {"foo bar"}, {1, 7}, Qt::Key_Left, C, {"foo bar"}, {1, 5}},
      {"editor bottom", {"a", "bc"}, {1, 1}, Qt::Key_End, C, {"a", "bc"}, {2, 3}},
      {"editor top", {"a", "bc"}, {2, 2}, Qt::Key_Home, C, {"a", "bc"}, {1, 1}},
      {"line end", {"abc"}, {1, 1}, Qt::Key_End, N, {"abc"}, {1, 4}},
      {"delete word", {"foo bar"}, {1, 1}, Qt::Key_T, C, {"bar"}, {1, 1}},
      {"delete line", {"a", "b"}, {1, 1}, Qt::Key_Y, C, {"b"}, {1, 1}},
      {"delete to line end", {"abcd"}, {1, 3}, Qt::Key_Y, CS, {"ab"}, {1, 3}},
      {"delete last word", {"foo bar"}, {1, 8}, Qt::Key_Backspace, C, {"foo"}, {1, 5}},
      {"block indent", {"a", "b"}, {1, 1}, Qt::Key_I, CS, {"  a", "b"}, {1, 3}},
      {"block unindent", {"   a"}, {1, 4}, Qt::Key_U, CS, {" a"}, {1, 2}},
      {"match bracket", {"(a[b])"}, {1, 1}, Qt::Key_B, CS, {"(a[b])"}, {1, 6}},
      {"line break keeps indent", {"  ab"}, {1, 4}, Qt::Key_Return, N, {"  a", "  b"}, {2, 3}},
      {"context help does nothing", {"a"}, {1, 1}, Qt::Key_F1, C, {"a"}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edit.setLines(c.lines);
    edit.setCaretXY(c.from);
    Press(c.key, c.mods);
    EXPECT_EQ(edit.lines(), c.after);
    EXPECT_EQ(edit.caretXY(), c.caret);
  }
}

TEST_F(Editor, BookmarksReturnToLineAndColumn) {
  edit.setLines({"one", "two", "three"});
  edit.setCaretXY({2, 3});
  Press(Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
  // Moved to another line first, so that staying put can't pass for a jump to the bookmark.
  edit.setCaretXY({3, 1});
  Press(Qt::Key_3, Qt::ControlModifier);
  EXPECT_EQ(edit.caretXY(), (TBufferCoord{2, 3}));
}

TEST_F(Editor, InsertKeyTogglesOverwrite) {
  edit.setLines({"abc"});
  edit.setCaretXY({1, 1});
  Press(Qt::Key_Insert);
  // The mode only shows in typing: X replaces the a. Inserted, it would give "Xabc".
  Type("X");
  EXPECT_EQ(edit.lines(), QList<QByteArray>{"Xbc"});
}

TEST_F(Editor, ScrollBarDragShowsTheTopLine) {
  QList<QByteArray> many;
  for (int i = 0; i < 500; ++i) many.append(QByteArray::number(i));
  edit.setLines(many);
  QScrollBar* bar = edit.view()->verticalScrollBar();
  // The signals are sent by hand, without a mouse. The slider's value counts lines from 0 and the
  // hint from 1, so 41 is shown as 42; letting go clears the hint.
  emit bar->sliderMoved(41);
  EXPECT_EQ(edit.scrollHint(), QStringLiteral("Top Line: 42"));
  emit bar->sliderReleased();
  EXPECT_TRUE(edit.scrollHint().isEmpty());
}

TEST(EditorLook, ColouringSwitchedOffLooksLikeTextNeverColoured) {
  TSynLambdaMOOSyn highlighter;
  const QList<QByteArray> text = {"if (x) return \"s\"; endif", "  #12:verb(E_PERM)", "plain"};
  // Declared after the highlighter, so both editors are gone before it is destroyed.
  TSynEdit was, never;
  auto picture = [](TSynEdit& e) {
    // The caret blinks; it is left out of the picture.
    e.view()->SendScintilla(QsciScintillaBase::SCI_SETCARETSTYLE, 0L);
    return e.view()->grab().toImage();
  };
  for (TSynEdit* e : {&was, &never}) {
    e->resize(600, 400);
    e->show();
    e->setLines(text);
  }
  was.setHighlighter(&highlighter);
  was.setFontName(QStringLiteral("Courier New"));
  const QImage coloured = picture(was);
  was.setHighlighter(nullptr);
  was.setFontName(QStringLiteral("Courier"));
  // Makes sure that switching off changes the picture at all; otherwise the comparison below would
  // prove little. That one also needs "Courier" to look like the face an editor starts with, as
  // never is given no font.
  EXPECT_NE(picture(was), coloured);
  EXPECT_EQ(picture(was), picture(never));
}

TEST_F(Editor, ColouringStylesTokensByTheirAttributes) {
  TSynLambdaMOOSyn highlighter;
  edit.setLines({"if (x) return \"s\"; endif"});
  edit.setHighlighter(&highlighter);
  TSynEditView* v = edit.view();
  // Colours from the start to the end of the text (-1) at once, so the styles can be read without
  // waiting for a paint.
  v->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
  auto styleAt = [v](long pos) {
    return int(v->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, pos));
  };
  // Goes from the byte's style number to that style's colour. Scintilla keeps red in the lowest
  // byte and blue in the third, so pure blue is read as 0xFF0000.
  auto foreAt = [v, &styleAt](long pos) {
    const long bgr = v->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, long(styleAt(pos)));
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
  };
  EXPECT_EQ(foreAt(0), QColor(0, 0, 255));                         // "if": reserved word
  EXPECT_EQ(foreAt(14), QColor(0, 128, 0));                        // the string
  EXPECT_EQ(foreAt(4), v->palette().color(QPalette::WindowText));  // x: no colour of its own
  // A changed attribute shows at once.
  highlighter.KeyAttri()->SetForeground(0x800080);
  // Read without colouring the text again: the change has to reach the style that the bytes
  // already carry.
  EXPECT_EQ(foreAt(0), QColor(0x80, 0, 0x80));
  // The fixture's editor outlives this test's highlighter, so it has to let go of it before the
  // function ends.
  edit.setHighlighter(nullptr);
  EXPECT_EQ(edit.highlighter(), nullptr);
}

TEST_F(Editor, TheLexerTakesItsLanguageFromTheHighlighter) {
  FakeHighlighter fake;
  edit.setHighlighter(&fake);
  ASSERT_NE(edit.view()->lexer(), nullptr);
  EXPECT_STREQ(edit.view()->lexer()->language(), "Fake");
  TSynLambdaMOOSyn moo;
  // Set over the first highlighter without clearing it in between: the lexer's language has to
  // follow the switch.
  edit.setHighlighter(&moo);
  EXPECT_STREQ(edit.view()->lexer()->language(), "LambdaMOO");
  edit.setHighlighter(nullptr);
}

TEST_F(Editor, ColouringFollowsWhatIsShown) {
  TSynLambdaMOOSyn highlighter;
  const QByteArray line = "if (x) return \"s\"; endif";
  edit.setLines(QList<QByteArray>(5000, line));
  edit.setHighlighter(&highlighter);
  TSynEditView* v = edit.view();
  // Painting, which asks for colours, needs a window on screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
  auto styleAtLine = [v](int line0) {
    return int(v->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, v->lineStart(line0)));
  };
  // Paints at once, where update() would only ask for a paint later, so the styles can be read on
  // the next line.
  v->viewport()->repaint();
  const int keyword = styleAtLine(0);
  EXPECT_NE(keyword, 0);

  // A jump to the end colours the lines shown there and none of those it jumped over.
  Press(Qt::Key_End, Qt::ControlModifier);
  v->viewport()->repaint();
  EXPECT_EQ(styleAtLine(4999), keyword);
  EXPECT_EQ(styleAtLine(2500), 0);

  // What is typed there is coloured; so are lines above once they are shown.
  Press(Qt::Key_End);
  Type(" if");
  ASSERT_EQ(edit.line(4999), line + " if");
  v->viewport()->repaint();
  // The last byte of the line is the f of the "if" just typed, so it must have the keyword's
  // style.
  const long end = v->lineEndPos(4999);
  EXPECT_EQ(v->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, end - 1), keyword);
  v->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 2500L);
  v->viewport()->repaint();
  EXPECT_EQ(styleAtLine(2500), keyword);
  edit.setHighlighter(nullptr);
}

TEST_F(Editor, LongTokensLookTheSameThroughout) {
  // A string long enough to be measured word by word.
  TSynLambdaMOOSyn highlighter;
  const QByteArray text = "x = \"one two three four five six seven eight nine ten\";";
  edit.setLines({text});
  edit.setHighlighter(&highlighter);
  TSynEditView* v = edit.view();
  v->viewport()->repaint();
  // Collects what a style looks like, not its number, so neighbouring parts of the string may have
  // different style numbers as long as they look the same. Index 2 of the list is the weight.
  auto look = [v](long pos) {
    const long s = v->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, pos);
    auto get = [v, s](unsigned int message) { return v->SendScintilla(message, s); };
    return QList<long>{
        get(QsciScintillaBase::SCI_STYLEGETFORE),      get(QsciScintillaBase::SCI_STYLEGETBACK),
        get(QsciScintillaBase::SCI_STYLEGETWEIGHT),    get(QsciScintillaBase::SCI_STYLEGETITALIC),
        get(QsciScintillaBase::SCI_STYLEGETUNDERLINE), get(QsciScintillaBase::SCI_STYLEGETSIZE)};
  };
  const long first = text.indexOf('"');
  const long last = text.lastIndexOf('"');
  // Runs from the opening quote to the closing one, both included, and compares each byte with the
  // first.
  for (long pos = first; pos <= last; ++pos) {
    SCOPED_TRACE(pos);
    EXPECT_EQ(look(pos), look(first));
  }
  // A changed attribute reaches the whole string.
  const long plainWeight = look(first)[2];
  highlighter.StringAttri()->SetStyle(fsBold);
  for (long pos = first; pos <= last; ++pos) EXPECT_EQ(look(pos), look(first));
  // The loop before would pass just as well if nothing had changed, so the weight has to differ
  // from the one noted earlier.
  EXPECT_NE(look(first)[2], plainWeight);
  edit.setHighlighter(nullptr);
}

int main(int argc, char** argv) {
  // Has to come before the QApplication, which picks its platform when it is created. Without a
  // choice from outside the tests run with no display; a value already set is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
