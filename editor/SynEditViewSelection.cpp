// SPDX-License-Identifier: GPL-3.0-or-later
// Selection modes and virtual space: the caret and both ends of a selection may stand
// beyond a line's end; the selecting keys extend a stream, a block of columns or a run of
// whole lines, as the chosen mode says.

#include <algorithm>
#include <utility>

#include "SynEditView.h"
#include "SynEditViewInternal.h"

// Converts between document positions and line-and-column pairs whose columns may lie past a
// line's end, and builds the selecting and paging commands on that. A column is the byte offset in
// the line plus the virtual space, so both parts travel together. selectionColumns takes a
// snapshot in this form and restoreSelection turns it back into a position and a remainder of
// virtual space; placeCaret is the same restore with both ends equal. The selecting commands read
// the old ends first, because moving the caret overwrites them.
long TSynEditView::columnOf(long pos, long virtualSpace) const {
  return pos - lineStart(lineOfPos(pos)) + virtualSpace;
}

// For a block, the ends come from the rectangular selection, since the main selection covers just
// one line of it. Lines and columns are stored instead of positions, so restoreSelection can fit
// them to lines whose length has changed.
TSynEditView::TSelectionColumns TSynEditView::selectionColumns() const {
  TSelectionColumns s;
  s.Rectangular = query(SCI_GETSELECTIONMODE) == SC_SEL_RECTANGLE;
  long anchor, anchorVirt, caret, caretVirt;
  if (s.Rectangular) {
    anchor = query(SCI_GETRECTANGULARSELECTIONANCHOR);
    anchorVirt = query(SCI_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE);
    caret = query(SCI_GETRECTANGULARSELECTIONCARET);
    caretVirt = query(SCI_GETRECTANGULARSELECTIONCARETVIRTUALSPACE);
  } else {
    anchor = anchorPos();
    anchorVirt = anchorVirtualSpace();
    caret = caretPos();
    caretVirt = caretVirtualSpace();
  }
  s.AnchorLine = lineOfPos(anchor);
  s.AnchorColumn = columnOf(anchor, anchorVirt);
  s.CaretLine = lineOfPos(caret);
  s.CaretColumn = columnOf(caret, caretVirt);
  return s;
}

TSynEditView::TVirtualPos TSynEditView::positionAt(int line0, long column) const {
  const int line = std::clamp(line0, 0, physicalLineCount() - 1);
  const long start = lineStart(line);
  const long length = lineEndPos(line) - start;
  column = std::max(0L, column);
  if (column <= length) return {start + column, 0};
  return {start + length, column - length};
}

void TSynEditView::restoreSelection(const TSelectionColumns& s) {
  const auto [anchor, anchorVirt] = positionAt(s.AnchorLine, s.AnchorColumn);
  const auto [caret, caretVirt] = positionAt(s.CaretLine, s.CaretColumn);
  if (s.Rectangular) {
    SendScintilla(SCI_SETRECTANGULARSELECTIONANCHOR, anchor);
    SendScintilla(SCI_SETRECTANGULARSELECTIONANCHORVIRTUALSPACE, anchorVirt);
    SendScintilla(SCI_SETRECTANGULARSELECTIONCARET, caret);
    SendScintilla(SCI_SETRECTANGULARSELECTIONCARETVIRTUALSPACE, caretVirt);
  } else {
    SendScintilla(SCI_SETSELECTION, caret, anchor);
    const long sel = SendScintilla(SCI_GETMAINSELECTION);
    SendScintilla(SCI_SETSELECTIONNCARETVIRTUALSPACE, sel, caretVirt);
    SendScintilla(SCI_SETSELECTIONNANCHORVIRTUALSPACE, sel, anchorVirt);
  }
}

void TSynEditView::placeCaret(int line0, long column) {
  restoreSelection({false, line0, column, line0, column});
  SendScintilla(SCI_SCROLLCARET);
}

// Virtual space is compared only between the two ends, so an empty selection standing beyond the
// line's end counts as well. Several selections, or a non-empty one, give false.
bool TSynEditView::caretAtTextEnd() const {
  if (query(SCI_GETSELECTIONS) != 1 || caretPos() != anchorPos() ||
      caretVirtualSpace() != anchorVirtualSpace()) {
    return false;
  }
  return caretPos() == lineEndPos(lineOfPos(caretPos()));
}

void TSynEditView::setSelectionMode(int mode) {
  // Kept apart from Scintilla's own mode because extendSelectionInMode chooses the new selection's
  // shape from it.
  FSelectionMode = mode;
  SendScintilla(SCI_SETSELECTIONMODE, long(mode));
  // Setting a mode also makes QScintilla extend the selection with every plain movement;
  // here only the selecting keys (with Shift) select, as in the normal mode.
  SendScintilla(SCI_CANCEL);
}

void TSynEditView::extendSelectionInMode(TSynEditorCommand movement) {
  // The anchor stays; the caret makes the plain movement; the selection between them is
  // a block of columns or a run of whole lines.
  const bool rectangular = query(SCI_GETSELECTIONMODE) == SC_SEL_RECTANGLE;
  const long anchor = rectangular ? query(SCI_GETRECTANGULARSELECTIONANCHOR) : anchorPos();
  const long anchorVirt =
      rectangular ? query(SCI_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE) : anchorVirtualSpace();
  const long caret = rectangular ? query(SCI_GETRECTANGULARSELECTIONCARET) : caretPos();
  const long caretVirt =
      rectangular ? query(SCI_GETRECTANGULARSELECTIONCARETVIRTUALSPACE) : caretVirtualSpace();
  SendScintilla(SCI_SETEMPTYSELECTION, caret);
  SendScintilla(SCI_SETSELECTIONNCARETVIRTUALSPACE, query(SCI_GETMAINSELECTION), caretVirt);
  SendScintilla(SCI_SETSELECTIONNANCHORVIRTUALSPACE, query(SCI_GETMAINSELECTION), caretVirt);
  ExecuteCommand(movement);
  const long newCaret = caretPos();
  const long newCaretVirt = caretVirtualSpace();
  if (FSelectionMode == SC_SEL_RECTANGLE) {
    SendScintilla(SCI_SETRECTANGULARSELECTIONANCHOR, anchor);
    SendScintilla(SCI_SETRECTANGULARSELECTIONANCHORVIRTUALSPACE, anchorVirt);
    SendScintilla(SCI_SETRECTANGULARSELECTIONCARET, newCaret);
    SendScintilla(SCI_SETRECTANGULARSELECTIONCARETVIRTUALSPACE, newCaretVirt);
  } else {
    SendScintilla(SCI_SETSELECTIONMODE, long(SC_SEL_LINES));
    SendScintilla(SCI_CANCEL);
    SendScintilla(SCI_SETANCHOR, anchor);
    SendScintilla(SCI_SETCURRENTPOS, newCaret);
  }
  SendScintilla(SCI_SCROLLCARET);
}

void TSynEditView::moveToPageEdge(bool bottom, bool extend) {
  const long first = SendScintilla(SCI_DOCLINEFROMVISIBLE, SendScintilla(SCI_GETFIRSTVISIBLELINE));
  long target = first;
  if (bottom) target = first + std::max(0L, SendScintilla(SCI_LINESONSCREEN) - 1);
  target = std::min(target, long(physicalLineCount() - 1));
  const long pos = caretPos();
  const auto [newPos, newVirt] = positionAt(int(target), columnOf(pos, caretVirtualSpace()));
  const long sel = SendScintilla(SCI_GETMAINSELECTION);
  if (extend) {
    SendScintilla(SCI_SETSELECTIONNCARET, sel, newPos);
  } else {
    SendScintilla(SCI_SETSELECTION, newPos, newPos);
    SendScintilla(SCI_SETSELECTIONNANCHORVIRTUALSPACE, sel, newVirt);
  }
  SendScintilla(SCI_SETSELECTIONNCARETVIRTUALSPACE, sel, newVirt);
  SendScintilla(SCI_SCROLLCARET);
}
