#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include "KeyBindings.h"
#include "SynEdit.h"
#include "SynEditView.h"
#include "SynHighlighterLambdaMOO.h"

namespace {

QKeyCombination K(Qt::KeyboardModifiers m, Qt::Key k) { return QKeyCombination(m, k); }

class Editor : public ::testing::Test {
protected:
  void SetUp() override {
    edit.resize(600, 400);
    edit.show();
    QApplication::setActiveWindow(&edit);
    edit.setFocus();
  }
  void Press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(edit.view(), key, mods);
  }
  void Type(const char* text) { QTest::keyClicks(edit.view(), text); }
  TSynEdit edit;
};

}  // namespace

TEST(KeyBindings, TableHoldsTheStandardBindingsInOrder) {
  const Qt::KeyboardModifiers N = Qt::NoModifier, S = Qt::ShiftModifier, C = Qt::ControlModifier,
                              A = Qt::AltModifier;
  struct Row {
    TSynEditorCommand command;
    QKeyCombination key;
  };
  QList<Row> expected = {
      {ecUp, K(N, Qt::Key_Up)}, {ecSelUp, K(S, Qt::Key_Up)}, {ecScrollUp, K(C, Qt::Key_Up)},
      {ecDown, K(N, Qt::Key_Down)}, {ecSelDown, K(S, Qt::Key_Down)},
      {ecScrollDown, K(C, Qt::Key_Down)},
      {ecLeft, K(N, Qt::Key_Left)}, {ecSelLeft, K(S, Qt::Key_Left)},
      {ecWordLeft, K(C, Qt::Key_Left)}, {ecSelWordLeft, K(C | S, Qt::Key_Left)},
      {ecRight, K(N, Qt::Key_Right)}, {ecSelRight, K(S, Qt::Key_Right)},
      {ecWordRight, K(C, Qt::Key_Right)}, {ecSelWordRight, K(C | S, Qt::Key_Right)},
      {ecPageDown, K(N, Qt::Key_PageDown)}, {ecSelPageDown, K(S, Qt::Key_PageDown)},
      {ecPageBottom, K(C, Qt::Key_PageDown)}, {ecSelPageBottom, K(C | S, Qt::Key_PageDown)},
      {ecPageUp, K(N, Qt::Key_PageUp)}, {ecSelPageUp, K(S, Qt::Key_PageUp)},
      {ecPageTop, K(C, Qt::Key_PageUp)}, {ecSelPageTop, K(C | S, Qt::Key_PageUp)},
      {ecLineStart, K(N, Qt::Key_Home)}, {ecSelLineStart, K(S, Qt::Key_Home)},
      {ecEditorTop, K(C, Qt::Key_Home)}, {ecSelEditorTop, K(C | S, Qt::Key_Home)},
      {ecLineEnd, K(N, Qt::Key_End)}, {ecSelLineEnd, K(S, Qt::Key_End)},
      {ecEditorBottom, K(C, Qt::Key_End)}, {ecSelEditorBottom, K(C | S, Qt::Key_End)},
      {ecToggleMode, K(N, Qt::Key_Insert)}, {ecCopy, K(C, Qt::Key_Insert)},
      {ecCut, K(S, Qt::Key_Delete)}, {ecPaste, K(S, Qt::Key_Insert)},
      {ecDeleteChar, K(N, Qt::Key_Delete)}, {ecDeleteLastChar, K(N, Qt::Key_Backspace)},
      {ecDeleteLastChar, K(S, Qt::Key_Backspace)}, {ecDeleteLastWord, K(C, Qt::Key_Backspace)},
      {ecUndo, K(A, Qt::Key_Backspace)}, {ecRedo, K(A | S, Qt::Key_Backspace)},
      {ecLineBreak, K(N, Qt::Key_Return)}, {ecLineBreak, K(S, Qt::Key_Return)},
      {ecTab, K(N, Qt::Key_Tab)}, {ecShiftTab, K(S, Qt::Key_Backtab)},
      {ecContextHelp, K(C, Qt::Key_F1)}, {ecSelectAll, K(C, Qt::Key_A)},
      {ecCopy, K(C, Qt::Key_C)}, {ecPaste, K(C, Qt::Key_V)}, {ecCut, K(C, Qt::Key_X)},
      {ecBlockIndent, K(C | S, Qt::Key_I)}, {ecBlockUnindent, K(C | S, Qt::Key_U)},
      {ecLineBreak, K(C, Qt::Key_M)}, {ecInsertLine, K(C, Qt::Key_N)},
      {ecDeleteWord, K(C, Qt::Key_T)}, {ecDeleteLine, K(C, Qt::Key_Y)},
      {ecDeleteEOL, K(C | S, Qt::Key_Y)}, {ecUndo, K(C, Qt::Key_Z)},
      {ecRedo, K(C | S, Qt::Key_Z)},
  };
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
  ASSERT_EQ(table.size(), 82);
  ASSERT_EQ(expected.size(), 82);
  for (int i = 0; i < 82; ++i) {
    SCOPED_TRACE(i);
    EXPECT_STREQ(EditorCommandName(table[i].Command), EditorCommandName(expected[i].command));
    EXPECT_EQ(table[i].Key, expected[i].key);
  }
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
    Press(c.key, c.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    EXPECT_EQ(edit.lines(), QList<QByteArray>{c.after});
    EXPECT_EQ(edit.caretXY(), (TBufferCoord{1, c.caretAfter}));
  }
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
  edit.replaceSelection(" x\t  ");
  EXPECT_EQ(edit.line(1), "edit x\t");
}

TEST_F(Editor, TypingBeyondTheLineEndFillsWithBlanks) {
  edit.setLines({"ab"});
  edit.setCaretXY({1, 6});
  EXPECT_EQ(edit.caretXY(), (TBufferCoord{1, 6}));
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
  EXPECT_GT(changes, 0);
  const int afterTyping = changes;
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_GT(changes, afterTyping);
  EXPECT_EQ(edit.lineCount(), 0);
}

TEST_F(Editor, LinesRoundTripEveryByteAndEmptyDocuments) {
  QByteArray all;
  for (int b = 1; b < 256; ++b) {
    if (b != '\n' && b != '\r') all.append(char(b));
  }
  edit.setLines({all, "", "x"});
  EXPECT_EQ(edit.lines(), (QList<QByteArray>{all, "", "x"}));
  edit.setText({}, 1);
  EXPECT_EQ(edit.lineCount(), 1);
  EXPECT_EQ(edit.text("\r\n"), "\r\n");
  edit.clearLines();
  EXPECT_EQ(edit.lineCount(), 0);
  EXPECT_EQ(edit.text("\r\n"), "");
}

TEST_F(Editor, SelectionAndReplaceWorkInLinesAndColumns) {
  edit.setLines({"abc", "def"});
  edit.setCaretXY({1, 3});
  edit.setSelectionEnd({2, 2});
  EXPECT_EQ(edit.caretXY(), (TBufferCoord{1, 3}));
  EXPECT_EQ(edit.selText(), "c\r\nd");
  edit.replaceSelection("X\r\nY");
  EXPECT_EQ(edit.lines(), (QList<QByteArray>{"abX", "Yef"}));
  EXPECT_EQ(edit.caretXY(), (TBufferCoord{2, 2}));
  EXPECT_FALSE(edit.selAvail());
  // The end of a selection beyond a line end is held at the line end.
  edit.setCaretXY({1, 1});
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
  edit.setCaretXY({3, 1});
  Press(Qt::Key_3, Qt::ControlModifier);
  EXPECT_EQ(edit.caretXY(), (TBufferCoord{2, 3}));
}

TEST_F(Editor, InsertKeyTogglesOverwrite) {
  edit.setLines({"abc"});
  edit.setCaretXY({1, 1});
  Press(Qt::Key_Insert);
  Type("X");
  EXPECT_EQ(edit.lines(), QList<QByteArray>{"Xbc"});
}

TEST_F(Editor, ScrollBarDragShowsTheTopLine) {
  QList<QByteArray> many;
  for (int i = 0; i < 500; ++i) many.append(QByteArray::number(i));
  edit.setLines(many);
  QScrollBar* bar = edit.view()->verticalScrollBar();
  emit bar->sliderMoved(41);
  EXPECT_EQ(edit.scrollHint(), QStringLiteral("Top Line: 42"));
  emit bar->sliderReleased();
  EXPECT_TRUE(edit.scrollHint().isEmpty());
}

TEST_F(Editor, ColouringStylesTokensByTheirAttributes) {
  TSynLambdaMOOSyn highlighter;
  edit.setLines({"if (x) return \"s\"; endif"});
  edit.setHighlighter(&highlighter);
  TSynEditView* v = edit.view();
  v->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
  auto styleAt = [v](long pos) { return int(v->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, pos)); };
  auto foreAt = [v, &styleAt](long pos) {
    const long bgr = v->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, long(styleAt(pos)));
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
  };
  EXPECT_EQ(foreAt(0), QColor(0, 0, 255));    // "if": reserved word
  EXPECT_EQ(foreAt(14), QColor(0, 128, 0));   // the string
  EXPECT_EQ(foreAt(4), v->palette().color(QPalette::WindowText));  // x: no colour of its own
  // A changed attribute shows at once.
  highlighter.KeyAttri()->SetForeground(0x800080);
  EXPECT_EQ(foreAt(0), QColor(0x80, 0, 0x80));
  edit.setHighlighter(nullptr);
  EXPECT_EQ(edit.highlighter(), nullptr);
}

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
