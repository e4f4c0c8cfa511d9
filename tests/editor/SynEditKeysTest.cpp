// SPDX-License-Identifier: GPL-3.0-or-later
// Keys with Ctrl and Alt held, in the shape each platform delivers them: Qt on Windows
// reports AltGr as Ctrl+Alt with the character as the event's text (Windows itself sends
// AltGr as left Ctrl + right Alt), X and Wine send the character without Ctrl.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>

#include "SynEdit.h"
#include "SynEditView.h"

TEST(EditorKeys, PrintableTextWithCtrlAltIsTypedUnlessABindingTakesIt) {
  const Qt::KeyboardModifiers CtrlAlt = Qt::ControlModifier | Qt::AltModifier;
  struct Case {
    const char* name;
    Qt::Key key;
    QString text;
    Qt::KeyboardModifiers mods;
    QByteArray lineAfter;  // the line "ab", the caret at its end
  };
  const QList<Case> cases = {
      {"AltGr @ as Windows sends it", Qt::Key_At, "@", CtrlAlt, "ab@"},
      {"AltGr { as Windows sends it", Qt::Key_BraceLeft, "{", CtrlAlt, "ab{"},
      {"AltGr with Shift", Qt::Key_Bar, "|", CtrlAlt | Qt::ShiftModifier, "ab|"},
      {"AltGr on the keypad", Qt::Key_Backslash, "\\", CtrlAlt | Qt::KeypadModifier, "ab\\"},
      {"AltGr as X and Wine send it", Qt::Key_AsciiTilde, "~", Qt::GroupSwitchModifier, "ab~"},
      {"Ctrl+Alt with a control character", Qt::Key_A, "\x01", CtrlAlt, "ab"},
      {"Ctrl+Alt without text", Qt::Key_Q, "", CtrlAlt, "ab"},
      {"Ctrl alone with printable text", Qt::Key_Q, "q", Qt::ControlModifier, "ab"},
      {"Alt alone with printable text", Qt::Key_Q, "q", Qt::AltModifier, "ab"},
      {"Ctrl+Alt+Meta", Qt::Key_At, "@", CtrlAlt | Qt::MetaModifier, "ab"},
      {"a menu item's Ctrl+Alt shortcut", Qt::Key_E, "\u20ac", CtrlAlt, "ab"},
      {"the editor's Alt binding", Qt::Key_Backspace, "x", Qt::AltModifier, "ab"},
  };
  TSynEdit edit;
  // A menu item of the window with a Ctrl+Alt shortcut takes its key, even where the
  // keyboard has a character on it.
  QAction euroAction(&edit);
  euroAction.setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E));
  edit.addAction(&euroAction);
  int actionRuns = 0;
  QObject::connect(&euroAction, &QAction::triggered, [&] { ++actionRuns; });
  edit.resize(600, 400);
  edit.show();
  QApplication::setActiveWindow(&edit);
  edit.setFocus();
  for (const Case& c : cases) {
    edit.setLines({"ab"});
    edit.setCaretXY({1, 3});
    actionRuns = 0;
    QTest::sendKeyEvent(QTest::KeyAction::Click, edit.view(), c.key, c.text, c.mods);
    EXPECT_EQ(edit.lines(), QList<QByteArray>{c.lineAfter}) << c.name;
    EXPECT_EQ(actionRuns, c.key == Qt::Key_E ? 1 : 0) << c.name;
  }
}
