// SPDX-License-Identifier: GPL-3.0-or-later
// The edit notices: the one Scintilla sends before each edit, the settling of the edit
// once it is done (edit marks, gutter, change event, the attached features told), and a
// whole text loaded without notices. QScintilla's own accessibility bridge never hears an
// edit: TSynEditAccessible tells assistive tools instead.

#include <algorithm>

#include "SynCompactChange.h"
#include "SynEditFeature.h"
#include "SynEditView.h"
#include "SynEditViewInternal.h"

using namespace SynEditViewInternal;

// QScintilla's accessibility bridge converts every position it reports into a character
// offset by counting the characters from the start of the document: at the end of a
// large document that costs far more than an edit. It hears the notifications Scintilla
// sends after an edit, and the view never asks for those: the editor learns of each edit
// from the one sent before it (SC_MOD_BEFOREINSERT, SC_MOD_BEFOREDELETE) and settles it once
// the edit is done, and assistive tools are told by TSynEditAccessible, in its place.
void TSynEditView::applyEventMask() {
  // Before an edit, and when undo or redo reaches a step the editor marked itself.
  constexpr long Own = SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE | SC_MOD_CONTAINER;
  constexpr long After = SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT;
  // Other bits (QScintilla's folding adds its own) stay as they are.
  SendScintilla(SCI_SETMODEVENTMASK, (query(SCI_GETMODEVENTMASK) & ~After) | Own);
}

void TSynEditView::onModified(int position, int modificationType, const char*, int length, int, int,
                              int, int, int token, int) {
  if (modificationType & SC_MOD_CONTAINER) {
    if (token == TrimUndoToken) FStepWasTrim = true;
    if (token == CompactUndoToken) FStepWasCompact = true;
    return;
  }
  if (FLoading || !(modificationType & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE))) return;
  // An edit is announced only once the one before it is complete.
  settleEdit();
  if (FApplyingCompact)
    FPendingMarks.reset();
  else
    FPendingMarks = TPendingEdit{position, modificationType & SC_MOD_BEFOREINSERT ? length : 0,
                               bool(modificationType & (SC_PERFORMED_UNDO | SC_PERFORMED_REDO))};
  FChangePending = true;
  for (TSynEditFeature* f : FFeatures)
    f->editAnnounced(position, length, modificationType & SC_MOD_BEFOREINSERT);
}

void TSynEditView::settleEdit() {
  settleMarks();
  if (!FChangePending) return;
  FChangePending = false;
  updateGutterWidth();
  for (TSynEditFeature* f : FFeatures) f->editSettled();
  emit userChanged();
}

void TSynEditView::loadText(QByteArray text) {
  FLoading = true;
  FPendingMarks.reset();
  FChangePending = false;
  // Without modification events QScintilla does not turn the whole text into a QString
  // for its change notifications: loading a large file stays fast.
  const long mask = query(SCI_GETMODEVENTMASK);
  SendScintilla(SCI_SETMODEVENTMASK, 0L);
  SendScintilla(SCI_SETUNDOCOLLECTION, 0L);
  SendScintilla(SCI_CLEARALL);
  // Room for a large text and for typing after it, reserved at once: the buffer is not
  // grown (and copied) step by step while the text goes in, and the first keystrokes after
  // the load do not copy the whole document into a larger one. A small text grows as
  // Scintilla sees fit; fresh room would only cost its start-up time.
  constexpr qsizetype LargeForRoom = 1 << 20;
  if (text.size() >= LargeForRoom) {
    const qsizetype room = std::min<qsizetype>(text.size() / 16, 256 * 1024) + 65536;
    SendScintilla(SCI_ALLOCATE, long(text.size() + room));
  }
  SendScintilla(SCI_APPENDTEXT, long(text.size()), text.constData());
  const long length = long(text.size());
  text = QByteArray();
  SendScintilla(SCI_EMPTYUNDOBUFFER);
  FCompactSteps.clear();
  FCompactDone = 0;
  SendScintilla(SCI_SETUNDOCOLLECTION, 1L);
  SendScintilla(SCI_SETMODEVENTMASK, mask);
  clearEdited();
  updateBookmarkMargin();
  FDirtyFrom = FDirtyTo = -1;
  // Scintilla makes its table of line marks as long as the last line marked; an edit at
  // the end of a large document would make it on the first keystroke.
  const long lastLine = query(SCI_GETLINECOUNT) - 1;
  SendScintilla(SCI_MARKERADD, lastLine, long(EditedMarker));
  SendScintilla(SCI_MARKERDELETE, lastLine, long(EditedMarker));
  SendScintilla(SCI_SETSAVEPOINT);
  // Scintilla keeps the measured widths of short runs of one style and lays a line out
  // from them. A long line of distinct tokens (a generated list literal) holds far more
  // runs than the 1,024 it keeps by default, and would be measured anew on every key. The
  // larger table costs a megabyte, made at once: small verbs keep the default.
  constexpr long LargeText = 256 * 1024;
  SendScintilla(SCI_SETPOSITIONCACHE, length >= LargeText ? 65536L : 1024L);
  // Placing the caret lays its line out; coloured first, the line is laid out once, with
  // the widths of its coloured runs, instead of once more when it is painted.
  if (FLexer) SendScintilla(SCI_COLOURISE, 0L, -1L);
  SendScintilla(SCI_GOTOPOS, 0L);
  updateGutterWidth();
  presetScrollWidth();
  for (TSynEditFeature* f : FFeatures) f->textLoaded();
  FLoading = false;
}
