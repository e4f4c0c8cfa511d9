// SPDX-License-Identifier: GPL-3.0-or-later
// The command table: what each command of the key bindings does, as Scintilla messages
// or the view's own steps (tab blanks, block indent, bookmarks).

#include <QByteArray>

#include <algorithm>

#include "SynEditView.h"

namespace {

// The plain movement of each command that extends the selection.
TSynEditorCommand MovementOf(TSynEditorCommand command) {
  switch (command) {
    case ecSelUp: return ecUp;
    case ecSelDown: return ecDown;
    case ecSelLeft: return ecLeft;
    case ecSelWordLeft: return ecWordLeft;
    case ecSelRight: return ecRight;
    case ecSelWordRight: return ecWordRight;
    case ecSelPageDown: return ecPageDown;
    case ecSelPageBottom: return ecPageBottom;
    case ecSelPageUp: return ecPageUp;
    case ecSelPageTop: return ecPageTop;
    case ecSelLineStart: return ecLineStart;
    case ecSelEditorTop: return ecEditorTop;
    case ecSelLineEnd: return ecLineEnd;
    case ecSelEditorBottom: return ecEditorBottom;
    // A command that comes back unchanged is not a selecting one; ExecuteCommand tells the two
    // kinds apart by that comparison, so a new selecting command needs its own case above to
    // follow the selection mode.
    default: return command;
  }
}

}  // namespace

void TSynEditView::ExecuteCommand(TSynEditorCommand command) {
  const TSynEditorCommand movement = MovementOf(command);
  if (movement != command && FSelectionMode != SC_SEL_STREAM) {
    extendSelectionInMode(movement);
    return;
  }
  switch (command) {
    case ecUp: SendScintilla(SCI_LINEUP); break;
    case ecSelUp: SendScintilla(SCI_LINEUPEXTEND); break;
    case ecScrollUp: SendScintilla(SCI_LINESCROLLUP); break;
    case ecDown: SendScintilla(SCI_LINEDOWN); break;
    case ecSelDown: SendScintilla(SCI_LINEDOWNEXTEND); break;
    case ecScrollDown: SendScintilla(SCI_LINESCROLLDOWN); break;
    case ecLeft: SendScintilla(SCI_CHARLEFT); break;
    case ecSelLeft: SendScintilla(SCI_CHARLEFTEXTEND); break;
    case ecWordLeft: SendScintilla(SCI_WORDLEFT); break;
    case ecSelWordLeft: SendScintilla(SCI_WORDLEFTEXTEND); break;
    case ecRight: SendScintilla(SCI_CHARRIGHT); break;
    case ecSelRight: SendScintilla(SCI_CHARRIGHTEXTEND); break;
    case ecWordRight: SendScintilla(SCI_WORDRIGHT); break;
    case ecSelWordRight: SendScintilla(SCI_WORDRIGHTEXTEND); break;
    case ecPageDown: SendScintilla(SCI_PAGEDOWN); break;
    case ecSelPageDown: SendScintilla(SCI_PAGEDOWNEXTEND); break;
    case ecPageBottom: moveToPageEdge(true, false); break;
    case ecSelPageBottom: moveToPageEdge(true, true); break;
    case ecPageUp: SendScintilla(SCI_PAGEUP); break;
    case ecSelPageUp: SendScintilla(SCI_PAGEUPEXTEND); break;
    case ecPageTop: moveToPageEdge(false, false); break;
    case ecSelPageTop: moveToPageEdge(false, true); break;
    case ecLineStart: SendScintilla(SCI_HOME); break;
    case ecSelLineStart: SendScintilla(SCI_HOMEEXTEND); break;
    case ecEditorTop: SendScintilla(SCI_DOCUMENTSTART); break;
    case ecSelEditorTop: SendScintilla(SCI_DOCUMENTSTARTEXTEND); break;
    case ecLineEnd: SendScintilla(SCI_LINEEND); break;
    case ecSelLineEnd: SendScintilla(SCI_LINEENDEXTEND); break;
    case ecEditorBottom: SendScintilla(SCI_DOCUMENTEND); break;
    case ecSelEditorBottom: SendScintilla(SCI_DOCUMENTENDEXTEND); break;
    case ecToggleMode: SendScintilla(SCI_EDITTOGGLEOVERTYPE); break;
    case ecCopy: copy(); break;
    case ecCut: cut(); break;
    case ecPaste: paste(); break;
    case ecDeleteChar: SendScintilla(SCI_CLEAR); break;
    case ecDeleteLastChar: SendScintilla(SCI_DELETEBACK); break;
    case ecDeleteLastWord: SendScintilla(SCI_DELWORDLEFT); break;
    case ecUndo: undoStep(); break;
    case ecRedo: redoStep(); break;
    case ecLineBreak:
      // The new line's automatic indent is part of the line break, not an undo step of
      // its own.
      SendScintilla(SCI_BEGINUNDOACTION);
      SendScintilla(SCI_NEWLINE);
      SendScintilla(SCI_ENDUNDOACTION);
      break;
    case ecTab: insertTabBlanks(); break;
    case ecShiftTab: removeTabBlanks(); break;
    case ecContextHelp: break;
    case ecSelectAll: selectAll(true); break;
    case ecBlockIndent: blockIndent(true); break;
    case ecBlockUnindent: blockIndent(false); break;
    case ecInsertLine: {
      // Splits the line at the caret; the caret stays where it is.
      const long pos = caretPos();
      SendScintilla(SCI_INSERTTEXT, pos, "\n");
      SendScintilla(SCI_GOTOPOS, pos);
      break;
    }
    case ecDeleteWord: SendScintilla(SCI_DELWORDRIGHT); break;
    case ecDeleteLine: SendScintilla(SCI_LINEDELETE); break;
    case ecDeleteEOL: SendScintilla(SCI_DELLINERIGHT); break;
    case ecNormalSelect: setSelectionMode(SC_SEL_STREAM); break;
    case ecColumnSelect: setSelectionMode(SC_SEL_RECTANGLE); break;
    case ecLineSelect: setSelectionMode(SC_SEL_LINES); break;
    case ecMatchBracket: {
      // The caret goes onto the bracket that matches the one at (or just before) it.
      long pos = caretPos();
      long match = SendScintilla(SCI_BRACEMATCH, pos, 0L);
      if (match < 0 && pos > 0) match = SendScintilla(SCI_BRACEMATCH, pos - 1, 0L);
      if (match >= 0) SendScintilla(SCI_GOTOPOS, match);
      break;
    }
    default:
      if (command >= ecGotoMarker0 && command <= ecGotoMarker9) {
        gotoMarker(command - ecGotoMarker0);
      } else if (command >= ecSetMarker0 && command <= ecSetMarker9) {
        setMarker(command - ecSetMarker0);
      }
      break;
  }
  settleEdit();
}

void TSynEditView::insertTabBlanks() {
  // Blanks up to the next tab stop; the caret may stand beyond the line end.
  const int tab = tabWidth();
  if (caretAtTextEnd()) {
    // Blanks at the end of the text would be trimmed: only the caret moves.
    const long column = columnOf(caretPos(), caretVirtualSpace());
    placeCaret(lineOfPos(caretPos()), column + tab - column % tab);
    return;
  }
  SendScintilla(SCI_BEGINUNDOACTION);
  if (hasSelectedText()) removeSelectedText();
  const long pos = caretPos();
  const long column = columnOf(pos, caretVirtualSpace());
  const long blanks = tab - column % tab;
  const QByteArray text(int(caretVirtualSpace() + blanks), ' ');
  SendScintilla(SCI_SETEMPTYSELECTION, pos);
  SendScintilla(SCI_REPLACESEL, uintptr_t(0), text.constData());
  SendScintilla(SCI_ENDUNDOACTION);
}

void TSynEditView::removeTabBlanks() {
  // Removes the blanks before the caret back to the previous tab stop.
  if (hasSelectedText()) return;
  const long pos = caretPos();
  const int line = lineOfPos(pos);
  const long start = lineStart(line);
  const long virt = caretVirtualSpace();
  const long column = pos - start + virt;
  if (column == 0) return;
  const int tab = tabWidth();
  // Subtracting 1 first makes a caret on a stop go back a whole tab: with a width of 4, column 10
  // gives 8 and column 8 gives 4.
  const long target = ((column - 1) / tab) * tab;
  // The text stays untouched here, so there is no undo step. On a line of 5 characters with the
  // caret at column 10 and a stop at 8, the virtual space shrinks from 5 to 3; caret and anchor
  // get the same value to keep the selection empty.
  if (virt > 0 && pos - start <= target) {
    // Only virtual space lies between the stop and the caret.
    SendScintilla(SCI_SETSELECTIONNCARETVIRTUALSPACE, SendScintilla(SCI_GETMAINSELECTION),
                  target - (pos - start));
    SendScintilla(SCI_SETSELECTIONNANCHORVIRTUALSPACE, SendScintilla(SCI_GETMAINSELECTION),
                  target - (pos - start));
    return;
  }
  // The scan back ends at the stop or at the first character that is not a blank, so fewer blanks
  // than a full tab may go.
  long from = pos;
  while (from - start > target && SendScintilla(SCI_GETCHARAT, from - 1) == ' ') --from;
  // With virtual space left the steps below still run, even with nothing to delete: the caret then
  // returns to the line end.
  if (from == pos && virt == 0) return;
  SendScintilla(SCI_BEGINUNDOACTION);
  SendScintilla(SCI_SETEMPTYSELECTION, pos);
  if (from < pos) SendScintilla(SCI_DELETERANGE, from, pos - from);
  SendScintilla(SCI_GOTOPOS, from);
  SendScintilla(SCI_ENDUNDOACTION);
}

void TSynEditView::blockIndent(bool indent) {
  int lineFrom, indexFrom, lineTo, indexTo;
  if (hasSelectedText()) {
    getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    if (indexTo == 0 && lineTo > lineFrom) --lineTo;
  } else {
    getCursorPosition(&lineFrom, &indexFrom);
    lineTo = lineFrom;
  }
  const int tab = tabWidth();
  const bool moveCaret = !hasSelectedText();
  long caretShift = 0;
  SendScintilla(SCI_BEGINUNDOACTION);
  for (int l = lineFrom; l <= lineTo; ++l) {
    // Looked up anew for each line, because the change to the line before has shifted all later
    // positions.
    const long start = lineStart(l);
    if (indent) {
      SendScintilla(SCI_INSERTTEXT, start, QByteArray(tab, ' ').constData());
      caretShift = tab;
    } else {
      // Takes at most one tab width: a line with 2 leading blanks and a width of 4 loses just
      // those 2, and one with none is left alone.
      long n = 0;
      while (n < tab && SendScintilla(SCI_GETCHARAT, start + n) == ' ') ++n;
      if (n > 0) SendScintilla(SCI_DELETERANGE, start, n);
    }
  }
  SendScintilla(SCI_ENDUNDOACTION);
  // Without a selection the caret moves with the text of its line (deletions before it
  // already move it).
  if (moveCaret && indent) SendScintilla(SCI_GOTOPOS, lineStart(lineFrom) + indexFrom + caretShift);
}

void TSynEditView::setMarker(int n) {
  const long pos = caretPos();
  const int line = lineOfPos(pos);
  const bool hadHere = SendScintilla(SCI_MARKERGET, long(line)) & (1L << n);
  SendScintilla(SCI_MARKERDELETEALL, long(n));
  // Setting a bookmark on the line that holds it takes it away.
  if (!hadHere) {
    drawBookmarkSigns();
    SendScintilla(SCI_MARKERADD, long(line), long(n));
    FBookmarkColumns[n] = pos - lineStart(line) + caretVirtualSpace();
  }
  updateBookmarkMargin();
}

void TSynEditView::gotoMarker(int n) {
  const long line = SendScintilla(SCI_MARKERNEXT, 0L, long(1L << n));
  if (line < 0) return;
  placeCaret(int(line), FBookmarkColumns[n]);
}
