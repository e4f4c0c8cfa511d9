// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The editor's standard key bindings: one table mapping keys to editor commands, looked up
// in order (the first match wins).

#include <QKeyCombination>
#include <QList>

class QKeyEvent;

enum TSynEditorCommand {
  ecUp,
  ecSelUp,
  ecScrollUp,
  ecDown,
  ecSelDown,
  ecScrollDown,
  ecLeft,
  ecSelLeft,
  ecWordLeft,
  ecSelWordLeft,
  ecRight,
  ecSelRight,
  ecWordRight,
  ecSelWordRight,
  ecPageDown,
  ecSelPageDown,
  ecPageBottom,
  ecSelPageBottom,
  ecPageUp,
  ecSelPageUp,
  ecPageTop,
  ecSelPageTop,
  ecLineStart,
  ecSelLineStart,
  ecEditorTop,
  ecSelEditorTop,
  ecLineEnd,
  ecSelLineEnd,
  ecEditorBottom,
  ecSelEditorBottom,
  ecToggleMode,
  ecCopy,
  ecCut,
  ecPaste,
  ecDeleteChar,
  ecDeleteLastChar,
  ecDeleteLastWord,
  ecUndo,
  ecRedo,
  ecLineBreak,
  ecTab,
  ecShiftTab,
  ecContextHelp,
  ecSelectAll,
  ecBlockIndent,
  ecBlockUnindent,
  ecInsertLine,
  ecDeleteWord,
  ecDeleteLine,
  ecDeleteEOL,
  ecGotoMarker0,
  ecGotoMarker1,
  ecGotoMarker2,
  ecGotoMarker3,
  ecGotoMarker4,
  ecGotoMarker5,
  ecGotoMarker6,
  ecGotoMarker7,
  ecGotoMarker8,
  ecGotoMarker9,
  ecSetMarker0,
  ecSetMarker1,
  ecSetMarker2,
  ecSetMarker3,
  ecSetMarker4,
  ecSetMarker5,
  ecSetMarker6,
  ecSetMarker7,
  ecSetMarker8,
  ecSetMarker9,
  ecNormalSelect,
  ecColumnSelect,
  ecLineSelect,
  ecMatchBracket,
  ecCommandCount,
};

struct TSynEditKeyBinding {
  TSynEditorCommand Command;
  QKeyCombination Key;
};

// The 82 bindings in their fixed order.
const QList<TSynEditKeyBinding>& DefaultKeyBindings();

// The command bound to `key`, or -1.
int FindKeyCommand(QKeyCombination key);

// The key combination that a key press stands for in the table. With Ctrl held, a key of
// the digit row counts as its digit whatever symbol the keyboard layout gives it: Shift
// makes "!" of the 1 on a US keyboard, and a French one gives "&" even without Shift.
QKeyCombination KeyOfEvent(const QKeyEvent& event);

// The name of a command as the key table shows it ("ecUp").
const char* EditorCommandName(TSynEditorCommand command);
