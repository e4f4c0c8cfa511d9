// SPDX-License-Identifier: GPL-3.0-or-later
// The editor as an assistive tool reads it through Qt's accessibility interfaces: text,
// boundaries, caret, selection and the character at a point, in characters of the 8-bit
// text; and the insertions and deletions it is told of, which must rebuild the text
// exactly. QScintilla's own bridge, which counts from the document's start, never hears an
// edit.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <functional>

#include "SynEdit.h"
#include "SynEditAccessible.h"
#include "SynEditView.h"

namespace {

using Sci = QsciScintillaBase;

// Reads a shown editor through the interface Qt hands out for its view and compares the answers
// with offsets worked out by hand. The fixture gives each test an editor of its own and installs
// Record as the sink for accessibility events; Record appends the insertions and removals to the
// vector that gTold points at. The replay test applies these to a shadow string, step by step, and
// compares it with the text the interface then gives. Another test plays the same keys with
// listening off and on and compares the lines.
struct TToldEdit {
  QAccessible::Event Type;
  int Pos;
  QString Text;
};

// The text events of the editor while a tool listens (without a display Qt itself would
// drop them: no platform listens).
std::vector<TToldEdit>* gTold = nullptr;
// The sink is a plain function without a context, so it finds the running test's list through
// gTold and does nothing while that is null. The event's type decides the cast. Other types are
// passed over: a change told in another way would be lost here and show up as a mismatch in the
// replay.
void Record(QAccessibleEvent* event) {
  if (!gTold) return;
  if (event->type() == QAccessible::TextInserted) {
    auto* e = static_cast<QAccessibleTextInsertEvent*>(event);
    gTold->push_back({e->type(), e->changePosition(), e->textInserted()});
  } else if (event->type() == QAccessible::TextRemoved) {
    auto* e = static_cast<QAccessibleTextRemoveEvent*>(event);
    gTold->push_back({e->type(), e->changePosition(), e->textRemoved()});
  }
}

class Accessible : public ::testing::Test {
protected:
  void SetUp() override {
    edit.resize(600, 400);
    edit.show();
    QApplication::setActiveWindow(&edit);
    edit.setFocus();
    TSynEditAccessibleEvents::setSink(&Record);
    gTold = &told;
  }
  // Members are destroyed in reverse order, told before edit, so gTold and the sink are cleared
  // first: an event sent while the editor is torn down would otherwise be written to a dead
  // vector. Listening is a setting of the whole process and is switched off for the next test.
  void TearDown() override {
    gTold = nullptr;
    TSynEditAccessibleEvents::setSink(nullptr);
    QAccessible::setActive(false);
  }
  // Asked of the view, not of the editor around it. Qt owns the interface it returns, so callers
  // don't delete it.
  QAccessibleInterface* iface() { return QAccessible::queryAccessibleInterface(edit.view()); }
  QAccessibleTextInterface* text() { return iface()->textInterface(); }
  void Press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(edit.view(), key, mods);
  }
  void Type(const char* keys) { QTest::keyClicks(edit.view(), keys); }
  QString all() { return text()->text(0, text()->characterCount()); }

  TSynEdit edit;
  std::vector<TToldEdit> told;
};

}  // namespace

TEST_F(Accessible, AnswersTextAndSpansInCharactersOfTheEightBitText) {
  // \xe9 is one byte and one character, drawn as é.
  edit.setLines({"ab cd",
                 "\xe9"
                 "f",
                 "", "xyz"});
  QAccessibleTextInterface* t = text();
  ASSERT_NE(t, nullptr);
  ASSERT_NE(iface()->editableTextInterface(), nullptr);
  EXPECT_EQ(iface()->role(), QAccessible::EditableText);
  EXPECT_TRUE(iface()->state().multiLine);
  // One character for each break and none after the last line: 5 + 1 + 2 + 1 + 0 + 1 + 3 = 13. So
  // é is at 6, the empty line's break at 9, and 13 is the offset just past the end.
  const QString whole = QStringLiteral("ab cd\n\u00e9f\n\nxyz");
  EXPECT_EQ(t->characterCount(), whole.size());
  EXPECT_EQ(all(), whole);
  EXPECT_EQ(t->text(6, 8), QStringLiteral("\u00e9f"));

  // An empty At, Before or After means that no such unit is expected; the offsets that come back
  // are then not compared.
  struct Row {
    const char* Name;
    int Offset;
    QAccessible::TextBoundaryType Type;
    QString At, Before, After;
  };
  const QString none;
  const Row rows[] = {
      {"char inside a line", 1, QAccessible::CharBoundary, "b", "a", " "},
      {"the 8-bit character", 6, QAccessible::CharBoundary, "\u00e9", "\n", "f"},
      {"char at the end", 13, QAccessible::CharBoundary, none, "z", none},
      {"word at its start", 3, QAccessible::WordBoundary, "cd", " ", "\n"},
      {"blank between words", 2, QAccessible::WordBoundary, " ", "ab", "cd"},
      {"word of 8-bit letters", 7, QAccessible::WordBoundary, "\u00e9f", "\n", "\n\n"},
      {"line with its break", 4, QAccessible::LineBoundary, "ab cd\n", none, "\u00e9f\n"},
      {"an empty line", 9, QAccessible::LineBoundary, "\n", "\u00e9f\n", "xyz"},
      {"the last line, from its end", 13, QAccessible::LineBoundary, "xyz", "\n", none},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    // If the first call left the pair at -2, mid(-2, 0) would be empty and the check below would
    // fail for a non-empty text. The end is exclusive: "cd" has to come back as 3 and 5.
    int s = -2, e = -2;
    EXPECT_EQ(t->textAtOffset(r.Offset, r.Type, &s, &e), r.At);
    if (!r.At.isEmpty()) {
      EXPECT_EQ(whole.mid(s, e - s), r.At);
    }
    EXPECT_EQ(t->textBeforeOffset(r.Offset, r.Type, &s, &e), r.Before);
    if (!r.Before.isEmpty()) {
      EXPECT_EQ(whole.mid(s, e - s), r.Before);
    }
    EXPECT_EQ(t->textAfterOffset(r.Offset, r.Type, &s, &e), r.After);
    if (!r.After.isEmpty()) {
      EXPECT_EQ(whole.mid(s, e - s), r.After);
    }
  }
}

TEST_F(Accessible, CaretSelectionAndTheCharacterAtAPoint) {
  // The literal is split because a hex escape takes in each hex digit that follows: "\xe9f" would
  // be read as a single escape. Offsets: "abc" is 0 to 2, the break 3, d 4, é 5, f 6.
  edit.setLines({"abc",
                 "d\xe9"
                 "f"});
  QAccessibleTextInterface* t = text();
  edit.setCaretXY({2, 3});
  EXPECT_EQ(t->cursorPosition(), 6);
  EXPECT_EQ(t->selectionCount(), 0);
  // Beyond the line end the caret stands at the line's last character for a listener.
  edit.setCaretXY({1, 9});
  EXPECT_EQ(t->cursorPosition(), 3);

  edit.setCaretXY({1, 2});
  edit.setSelectionEnd({2, 2});
  int s = 0, e = 0;
  ASSERT_EQ(t->selectionCount(), 1);
  t->selection(0, &s, &e);
  EXPECT_EQ(std::pair(s, e), std::pair(1, 5));

  t->setSelection(0, 4, 6);
  EXPECT_EQ(edit.selText(), QByteArray("d\xe9"));
  t->setCursorPosition(7);
  EXPECT_EQ(edit.caretXY(), (TBufferCoord{2, 4}));
  EXPECT_EQ(t->selectionCount(), 0);

  // The middle of each character's box names that character.
  QApplication::processEvents();
  // Goes from offset to box and back to offset. Offset 3, the line break, is not tried. The width
  // is asserted first, since the middle of an empty box names no character.
  for (int offset : {0, 2, 4, 5, 6}) {
    SCOPED_TRACE(offset);
    const QRect box = t->characterRect(offset);
    ASSERT_GT(box.width(), 0);
    EXPECT_EQ(t->offsetAtPoint(box.center()), offset);
  }
}

TEST_F(Accessible, ToldEditsRebuildTheTextAndQScintillasBridgeHearsNone) {
  edit.setLines({"if (x)", "  return 1;", "endif"});
  QAccessible::setActive(true);
  ASSERT_NE(text(), nullptr);
  // Scintilla sends only the notices whose bits are in its event mask. Both bits for finished
  // edits must be off once the interface exists, and again after all the steps below.
  const long after = Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT;
  EXPECT_EQ(edit.view()->SendScintilla(Sci::SCI_GETMODEVENTMASK) & after, 0);

  QString shadow = all();
  // Applies the told edits in order, each position counting in the text as the edits before it
  // left it. A removal's text is compared before it is taken out, so a wrong position shows even
  // where the length is right. The list is emptied for the next step; the shadow is not reset
  // after a mismatch, so one bad step can make later ones fail too.
  auto replay = [&] {
    for (const TToldEdit& e : told) {
      if (e.Type == QAccessible::TextInserted) {
        shadow.insert(e.Pos, e.Text);
      } else {
        EXPECT_EQ(shadow.mid(e.Pos, e.Text.size()), e.Text);
        shadow.remove(e.Pos, e.Text.size());
      }
    }
    told.clear();
    return shadow == all();
  };

  struct Step {
    const char* Name;
    std::function<void()> Run;
  };
  const Step steps[] = {
      {"typing at a line's end",
       [&] {
         edit.setCaretXY({2, 12});
         Type("2");
       }},
      {"an 8-bit character",
       [&] {
         QTest::sendKeyEvent(QTest::Click, edit.view(), Qt::Key_Eacute, QString(QChar(0xe9)),
                             Qt::NoModifier);
       }},
      {"Enter with indent", [&] { Press(Qt::Key_Return); }},
      {"a blank, then leaving the line trims it",
       [&] {
         Type("a ");
         Press(Qt::Key_Up);
       }},
      {"Backspace", [&] { Press(Qt::Key_Backspace); }},
      {"deleting a line", [&] { Press(Qt::Key_Y, Qt::ControlModifier); }},
      {"Tab and Shift+Tab",
       [&] {
         Press(Qt::Key_Home);
         Press(Qt::Key_Tab);
         Press(Qt::Key_Backtab);
       }},
      {"cut and paste",
       [&] {
         edit.setCaretXY({1, 1});
         edit.setSelectionEnd({1, 4});
         edit.cut();
         edit.setCaretXY({3, 1});
         edit.paste();
       }},
      {"undo",
       [&] {
         edit.undo();
         edit.undo();
       }},
      {"redo", [&] { edit.redo(); }},
      {"replacing the selection",
       [&] {
         edit.setCaretXY({1, 1});
         edit.setSelectionEnd({2, 3});
         // The given \r\n has to be told as the single character that all() shows for a break.
         edit.replaceSelection("x\r\ny");
       }},
      {"an edit through the interface",
       [&] { iface()->editableTextInterface()->replaceText(0, 1, QStringLiteral("Z\u00e9")); }},
      // A command that edits many places is told as one change, not a notice a place: a
      // screen reader that gets more than some hundred notices at once drops what comes
      // next, such as the command's result.
      {"one command's edits at many places",
       [&] {
         edit.setCaretXY({1, 1});
         for (int i = 0; i < 30; ++i) Type("ab\r");
         // The typing above was told key by key. Dropping those notices and taking the shadow
         // afresh leaves only the block's own notices to be counted.
         told.clear();
         shadow = all();
         edit.beginUndoBlock();
         // Each replacement makes the text one byte longer. Going from the end to the start keeps
         // the positions still to come valid.
         for (long pos = long(edit.storedLength()) - 4; pos > 0; pos -= 7)
           edit.replaceStored(pos, pos + 1, "XY");
         edit.endUndoBlock();
         EXPECT_EQ(told.size(), 2u);
       }},
      {"its undo",
       [&] {
         // The replay after the step before emptied the list, so the two notices counted here
         // belong to the undo alone.
         edit.undo();
         EXPECT_EQ(told.size(), 2u);
       }},
      {"its redo",
       [&] {
         edit.redo();
         EXPECT_EQ(told.size(), 2u);
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.Name);
    step.Run();
    // Lets work that a step left to the event loop finish before the texts are compared.
    QApplication::processEvents();
    EXPECT_TRUE(replay()) << qPrintable(shadow) << " / " << qPrintable(all());
  }
  EXPECT_EQ(edit.view()->SendScintilla(Sci::SCI_GETMODEVENTMASK) & after, 0);
}

TEST_F(Accessible, TheSameKeysGiveTheSameTextWithAToolListeningOrNot) {
  auto play = [this](bool listening) {
    QAccessible::setActive(listening);
    edit.setLines({"x = 1;", "  y = 2;", ""});
    edit.setCaretXY({2, 9});
    Type("  ");
    Press(Qt::Key_Return);
    Type("z = {1, 2};\t");
    Press(Qt::Key_Tab);
    Press(Qt::Key_Left, Qt::ShiftModifier);
    Press(Qt::Key_Left, Qt::ShiftModifier);
    Type("q");
    Press(Qt::Key_Backspace, Qt::ControlModifier);
    Press(Qt::Key_Z, Qt::ControlModifier);
    Press(Qt::Key_Up);
    Press(Qt::Key_End);
    Type(" ");
    Press(Qt::Key_Down);
    Press(Qt::Key_Y, Qt::ControlModifier | Qt::ShiftModifier);
    return edit.lines();
  };
  const QList<QByteArray> quiet = play(false);
  const QList<QByteArray> heard = play(true);
  EXPECT_EQ(quiet, heard);
  // Had nothing been told, equal texts would prove nothing about a tool that listens.
  EXPECT_FALSE(told.empty());
}

TEST_F(Accessible, NameSaysWhatTheEditorHolds) {
  edit.setAccessibleTitle(QStringLiteral("Code van v.moo"));
  EXPECT_EQ(iface()->text(QAccessible::Name), QStringLiteral("Code van v.moo"));
}
