// SPDX-License-Identifier: GPL-3.0-or-later
// Lines changed by editing carry an invisible marker. When an event is over, the blanks an
// edit left at the ends of those lines are trimmed, as an undo step of its own that undo
// and redo take together with the edit before it.

#include <QList>

#include <algorithm>
#include <utility>

#include "SynCompactChange.h"
#include "SynEditView.h"
#include "SynEditViewInternal.h"

using namespace SynEditViewInternal;

void TSynEditView::settleMarks() {
  if (!FPendingMarks) return;
  const TPendingEdit edit = *FPendingMarks;
  FPendingMarks.reset();
  // The line where the edit began and every line its inserted text now covers. Markers
  // move with their lines by themselves.
  const int line = lineOfPos(edit.Pos);
  const int last = lineOfPos(edit.Pos + edit.Inserted);
  markEdited(line, last);
  // Undo and redo bring back text as it was after a whole step: nothing to trim there.
  if (edit.UndoRedo) return;
  if (FDirtyFrom < 0) {
    FDirtyFrom = line;
    FDirtyTo = last;
  } else {
    // Lines inserted above changed lines push them down.
    if (last > line && line <= FDirtyTo) FDirtyTo += last - line;
    FDirtyFrom = std::min(FDirtyFrom, line);
    FDirtyTo = std::max(FDirtyTo, last);
  }
}

bool TSynEditView::lineEdited(int line0) {
  settleMarks();
  return query(SCI_MARKERGET, static_cast<unsigned long>(line0)) & (1L << EditedMarker);
}

int TSynEditView::nextEditedLine(int line0) {
  settleMarks();
  return int(query(SCI_MARKERNEXT, static_cast<unsigned long>(line0), 1L << EditedMarker));
}

void TSynEditView::markEdited(int fromLine0, int toLine0) {
  for (int l = fromLine0; l <= toLine0; ++l) {
    if (!(query(SCI_MARKERGET, static_cast<unsigned long>(l)) & (1L << EditedMarker))) {
      SendScintilla(SCI_MARKERADD, long(l), long(EditedMarker));
    }
  }
}

void TSynEditView::clearEdited() { SendScintilla(SCI_MARKERDELETEALL, -1L); }

void TSynEditView::trimEditedLines() {
  // The edit just made is settled first (its lines join those to trim), and so are the
  // trim's own deletions before this returns.
  settleEdit();
  if (FDirtyFrom < 0) return;
  const int from = FDirtyFrom;
  const int to = std::min(FDirtyTo, physicalLineCount() - 1);
  FDirtyFrom = FDirtyTo = -1;
  QList<std::pair<long, long>> cuts;  // position and length of the blanks of each line
  for (int l = from; l <= to; ++l) {
    if (!lineEdited(l)) continue;
    const long start = lineStart(l);
    const long end = lineEndPos(l);
    long p = end;
    while (p > start && query(SCI_GETCHARAT, static_cast<unsigned long>(p - 1)) == ' ') --p;
    if (p < end) cuts.append({p, end - p});
  }
  if (cuts.isEmpty()) return;
  const TSelectionColumns keep = selectionColumns();
  // The trim is an undo step of its own, marked so that undo and redo take it together
  // with the edit before it.
  beginChangeBatch();
  SendScintilla(SCI_BEGINUNDOACTION);
  SendScintilla(SCI_ADDUNDOACTION, TrimUndoToken, 0L);
  for (auto it = cuts.crbegin(); it != cuts.crend(); ++it) {
    SendScintilla(SCI_DELETERANGE, it->first, it->second);
  }
  SendScintilla(SCI_ENDUNDOACTION);
  settleEdit();
  endChangeBatch();
  FDirtyFrom = FDirtyTo = -1;
  restoreSelection(keep);
}

void TSynEditView::beginChangeBatch() {
  if (FChangeBatchDepth++ == 0) emit changeBatchBegun();
}

void TSynEditView::endChangeBatch() {
  if (FChangeBatchDepth > 0 && --FChangeBatchDepth == 0) emit changeBatchEnded();
}

void TSynEditView::undoStep() {
  // One step may take back a command's many edits.
  beginChangeBatch();
  FStepWasTrim = false;
  FStepWasCompact = false;
  SendScintilla(SCI_UNDO);
  if (FStepWasTrim) SendScintilla(SCI_UNDO);
  if (FStepWasCompact && FCompactDone > 0) {
    --FCompactDone;
    applyCompact(*FCompactSteps[FCompactDone], false);
  }
  settleEdit();
  FDirtyFrom = FDirtyTo = -1;
  endChangeBatch();
}

void TSynEditView::redoStep() {
  beginChangeBatch();
  redoSteps();
  endChangeBatch();
}

void TSynEditView::redoSteps() {
  FStepWasCompact = false;
  SendScintilla(SCI_REDO);
  if (FStepWasCompact && FCompactDone < FCompactSteps.size()) {
    applyCompact(*FCompactSteps[FCompactDone], true);
    ++FCompactDone;
  }
  settleEdit();
  FDirtyFrom = FDirtyTo = -1;
  if (!SendScintilla(SCI_CANREDO)) return;
  // The history does not tell what the next step is: redo it, and take it back unless it
  // is the trim that followed this edit.
  const TSelectionColumns keep = selectionColumns();
  FStepWasTrim = false;
  SendScintilla(SCI_REDO);
  if (!FStepWasTrim) {
    SendScintilla(SCI_UNDO);
    restoreSelection(keep);
  }
  settleEdit();
  FDirtyFrom = FDirtyTo = -1;
}

void TSynEditView::cut() {
  QsciScintilla::cut();
  settleEdit();
}

void TSynEditView::paste() {
  QsciScintilla::paste();
  settleEdit();
}
