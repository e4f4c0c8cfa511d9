// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeyBindings.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <iterator>

namespace {

// Turns a key press into an editor command through one fixed table. KeyOfEvent reduces the press
// to a combination in the table's terms, and FindKeyCommand normalizes that further and scans the
// list that DefaultKeyBindings builds on first use. The result is a command's enum value, or -1
// when nothing is bound. EditorCommandName stands apart from the lookup and indexes an array of
// names by the same enum values, so the enum and that array have to change together.
constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers Alt = Qt::AltModifier;

QKeyCombination K(Qt::KeyboardModifiers mods, Qt::Key key) { return QKeyCombination(mods, key); }

// A command may stand under several keys, as ecCopy does under Ctrl+Insert and Ctrl+C. A key
// repeated further down would have no effect, because the lookup stops at the first match.
QList<TSynEditKeyBinding> BuildBindings() {
  QList<TSynEditKeyBinding> t = {
      {ecUp, K(None, Qt::Key_Up)},
      {ecSelUp, K(Shift, Qt::Key_Up)},
      {ecScrollUp, K(Ctrl, Qt::Key_Up)},
      {ecDown, K(None, Qt::Key_Down)},
      {ecSelDown, K(Shift, Qt::Key_Down)},
      {ecScrollDown, K(Ctrl, Qt::Key_Down)},
      {ecLeft, K(None, Qt::Key_Left)},
      {ecSelLeft, K(Shift, Qt::Key_Left)},
      {ecWordLeft, K(Ctrl, Qt::Key_Left)},
      {ecSelWordLeft, K(Ctrl | Shift, Qt::Key_Left)},
      {ecRight, K(None, Qt::Key_Right)},
      {ecSelRight, K(Shift, Qt::Key_Right)},
      {ecWordRight, K(Ctrl, Qt::Key_Right)},
      {ecSelWordRight, K(Ctrl | Shift, Qt::Key_Right)},
      {ecPageDown, K(None, Qt::Key_PageDown)},
      {ecSelPageDown, K(Shift, Qt::Key_PageDown)},
      {ecPageBottom, K(Ctrl, Qt::Key_PageDown)},
      {ecSelPageBottom, K(Ctrl | Shift, Qt::Key_PageDown)},
      {ecPageUp, K(None, Qt::Key_PageUp)},
      {ecSelPageUp, K(Shift, Qt::Key_PageUp)},
      {ecPageTop, K(Ctrl, Qt::Key_PageUp)},
      {ecSelPageTop, K(Ctrl | Shift, Qt::Key_PageUp)},
      {ecLineStart, K(None, Qt::Key_Home)},
      {ecSelLineStart, K(Shift, Qt::Key_Home)},
      {ecEditorTop, K(Ctrl, Qt::Key_Home)},
      {ecSelEditorTop, K(Ctrl | Shift, Qt::Key_Home)},
      {ecLineEnd, K(None, Qt::Key_End)},
      {ecSelLineEnd, K(Shift, Qt::Key_End)},
      {ecEditorBottom, K(Ctrl, Qt::Key_End)},
      {ecSelEditorBottom, K(Ctrl | Shift, Qt::Key_End)},
      {ecToggleMode, K(None, Qt::Key_Insert)},
      {ecCopy, K(Ctrl, Qt::Key_Insert)},
      {ecCut, K(Shift, Qt::Key_Delete)},
      {ecPaste, K(Shift, Qt::Key_Insert)},
      {ecDeleteChar, K(None, Qt::Key_Delete)},
      {ecDeleteLastChar, K(None, Qt::Key_Backspace)},
      {ecDeleteLastChar, K(Shift, Qt::Key_Backspace)},
      {ecDeleteLastWord, K(Ctrl, Qt::Key_Backspace)},
      {ecUndo, K(Alt, Qt::Key_Backspace)},
      {ecRedo, K(Alt | Shift, Qt::Key_Backspace)},
      {ecLineBreak, K(None, Qt::Key_Return)},
      {ecLineBreak, K(Shift, Qt::Key_Return)},
      {ecTab, K(None, Qt::Key_Tab)},
      // Qt reports Shift+Tab as Backtab.
      {ecShiftTab, K(Shift, Qt::Key_Backtab)},
      {ecContextHelp, K(Ctrl, Qt::Key_F1)},
      {ecSelectAll, K(Ctrl, Qt::Key_A)},
      {ecCopy, K(Ctrl, Qt::Key_C)},
      {ecPaste, K(Ctrl, Qt::Key_V)},
      {ecCut, K(Ctrl, Qt::Key_X)},
      {ecBlockIndent, K(Ctrl | Shift, Qt::Key_I)},
      {ecBlockUnindent, K(Ctrl | Shift, Qt::Key_U)},
      {ecLineBreak, K(Ctrl, Qt::Key_M)},
      {ecInsertLine, K(Ctrl, Qt::Key_N)},
      {ecDeleteWord, K(Ctrl, Qt::Key_T)},
      {ecDeleteLine, K(Ctrl, Qt::Key_Y)},
      {ecDeleteEOL, K(Ctrl | Shift, Qt::Key_Y)},
      {ecUndo, K(Ctrl, Qt::Key_Z)},
      {ecRedo, K(Ctrl | Shift, Qt::Key_Z)},
  };
  // Relies on the ten marker commands and Qt::Key_0 to Qt::Key_9 both being consecutive: i = 3
  // pairs ecGotoMarker3 with Ctrl+3. An enumerator put between the markers would shift the pairs
  // after it.
  for (int i = 0; i <= 9; ++i) {
    t.append({TSynEditorCommand(ecGotoMarker0 + i), K(Ctrl, Qt::Key(Qt::Key_0 + i))});
  }
  // With Shift held, Qt may report the symbol on the key and not its digit, so these entries
  // depend on KeyOfEvent to restore the digit.
  for (int i = 0; i <= 9; ++i) {
    t.append({TSynEditorCommand(ecSetMarker0 + i), K(Ctrl | Shift, Qt::Key(Qt::Key_0 + i))});
  }
  t.append({ecNormalSelect, K(Ctrl | Shift, Qt::Key_N)});
  t.append({ecColumnSelect, K(Ctrl | Shift, Qt::Key_C)});
  t.append({ecLineSelect, K(Ctrl | Shift, Qt::Key_L)});
  t.append({ecMatchBracket, K(Ctrl | Shift, Qt::Key_B)});
  return t;
}

// The digit of a key in the digit row, told by its place on the keyboard, or -1.
int DigitRowKey(const QKeyEvent& event) {
  // Unsigned, so a value under 8 must be turned away before the subtraction below or it would wrap
  // to a huge number.
  quint32 code = event.nativeScanCode();
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"))) {
    // X and Wayland key codes are the kernel's key codes plus 8.
    if (code < 8) return -1;
    // X key code 10 becomes 2 and gives digit 1; code 19 becomes 11 and gives (11 - 1) % 10 = 0.
    code -= 8;
  } else if (platform != QLatin1String("windows")) {
    // On other platforms the numbering is not known here, and -1 makes KeyOfEvent keep the key Qt
    // reported.
    return -1;
  }
  // Kernel key codes, like PC scan codes, number the keys 1 to 9 and 0 from 2 to 11.
  if (code >= 2 && code <= 11) return int(code - 1) % 10;
  return -1;
}

}  // namespace

QKeyCombination KeyOfEvent(const QKeyEvent& event) {
  // Without Ctrl the table has no digit entries, so the press passes through as Qt reports it.
  if (event.modifiers() & Qt::ControlModifier) {
    const int digit = DigitRowKey(event);
    // The modifiers stay as they were: Ctrl+Shift with the 1 key becomes Ctrl+Shift+1 and finds
    // ecSetMarker1, while Ctrl+Alt+1 stays distinct and finds nothing.
    if (digit >= 0) return QKeyCombination(event.modifiers(), Qt::Key(Qt::Key_0 + digit));
  }
  return event.keyCombination();
}

const QList<TSynEditKeyBinding>& DefaultKeyBindings() {
  // Built once, on the first call; later calls hand out a reference to the same list.
  static const QList<TSynEditKeyBinding> bindings = BuildBindings();
  return bindings;
}

// The remaining modifiers must match exactly, so Ctrl+Alt+C does not find Ctrl+C. Callers have to
// compare with -1 and not test for zero, since ecUp has the value 0.
int FindKeyCommand(QKeyCombination key) {
  // The keypad's own modifier does not make a different key.
  key = QKeyCombination(key.keyboardModifiers() & ~Qt::KeypadModifier, key.key());
  // The keypad's Enter has a key code of its own in Qt, and the table lists only Return.
  if (key.key() == Qt::Key_Enter) key = QKeyCombination(key.keyboardModifiers(), Qt::Key_Return);
  for (const TSynEditKeyBinding& b : DefaultKeyBindings()) {
    if (b.Key == key) return b.Command;
  }
  return -1;
}

const char* EditorCommandName(TSynEditorCommand command) {
  // The order must be that of TSynEditorCommand, because the enum value is the index.
  static const char* const names[] = {
      "ecUp",
      "ecSelUp",
      "ecScrollUp",
      "ecDown",
      "ecSelDown",
      "ecScrollDown",
      "ecLeft",
      "ecSelLeft",
      "ecWordLeft",
      "ecSelWordLeft",
      "ecRight",
      "ecSelRight",
      "ecWordRight",
      "ecSelWordRight",
      "ecPageDown",
      "ecSelPageDown",
      "ecPageBottom",
      "ecSelPageBottom",
      "ecPageUp",
      "ecSelPageUp",
      "ecPageTop",
      "ecSelPageTop",
      "ecLineStart",
      "ecSelLineStart",
      "ecEditorTop",
      "ecSelEditorTop",
      "ecLineEnd",
      "ecSelLineEnd",
      "ecEditorBottom",
      "ecSelEditorBottom",
      "ecToggleMode",
      "ecCopy",
      "ecCut",
      "ecPaste",
      "ecDeleteChar",
      "ecDeleteLastChar",
      "ecDeleteLastWord",
      "ecUndo",
      "ecRedo",
      "ecLineBreak",
      "ecTab",
      "ecShiftTab",
      "ecContextHelp",
      "ecSelectAll",
      "ecBlockIndent",
      "ecBlockUnindent",
      "ecInsertLine",
      "ecDeleteWord",
      "ecDeleteLine",
      "ecDeleteEOL",
      "ecGotoMarker0",
      "ecGotoMarker1",
      "ecGotoMarker2",
      "ecGotoMarker3",
      "ecGotoMarker4",
      "ecGotoMarker5",
      "ecGotoMarker6",
      "ecGotoMarker7",
      "ecGotoMarker8",
      "ecGotoMarker9",
      "ecSetMarker0",
      "ecSetMarker1",
      "ecSetMarker2",
      "ecSetMarker3",
      "ecSetMarker4",
      "ecSetMarker5",
      "ecSetMarker6",
      "ecSetMarker7",
      "ecSetMarker8",
      "ecSetMarker9",
      "ecNormalSelect",
      "ecColumnSelect",
      "ecLineSelect",
      "ecMatchBracket",
  };
  // Catches a name missing or left over at compile time, but not two names that changed places.
  static_assert(std::size(names) == ecCommandCount, "one name per command");
  // Needs a real command: ecCommandCount or the -1 of FindKeyCommand would index outside the
  // array.
  return names[command];
}
