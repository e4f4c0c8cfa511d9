// SPDX-License-Identifier: GPL-3.0-or-later
// Changes of many places at once (Alles vervangen) made without Scintilla's undo history,
// which would keep every removed and inserted byte and a record per place: the change is
// made in chunks of about a megabyte, each one edit the features and assistive tools hear
// of, and the undo history holds one step of our own, a TSynCompactChange. When undo or
// redo reaches that step, the change is taken back or made again once Scintilla's own
// undo has returned (it refuses edits while it notifies).

#include <algorithm>

#include "SynCompactChange.h"
#include "SynEditView.h"
#include "SynEditViewInternal.h"

using namespace SynEditViewInternal;

namespace {

// Old text replaced by new text per chunk, at most about this much at a time.
constexpr long ChunkBytes = 1 << 20;

}  // namespace

// A line's markers set to `bits` at most once each (lines that Scintilla joins keep every
// marker of each, so a marker may stand on a line more than once).
void TSynEditView::setLineMarks(int line, long bits, long mask) {
  if (mask == -1L && bits == 0) {
    SendScintilla(SCI_MARKERDELETE, long(line), -1L);  // all at once, however many
    return;
  }
  const long now = query(SCI_MARKERGET, static_cast<unsigned long>(line));
  for (int m = 0; m < 32; ++m) {
    const long bit = 1L << m;
    if (!(mask & bit)) continue;
    if ((bits & bit) && !(now & bit)) SendScintilla(SCI_MARKERADD, long(line), long(m));
    if (!(bits & bit) && (now & bit)) {
      while (query(SCI_MARKERGET, static_cast<unsigned long>(line)) & bit)
        SendScintilla(SCI_MARKERDELETE, long(line), long(m));
    }
  }
}

bool TSynEditView::lineEndsInBlank(int line) {
  const long end = lineEndPos(line);
  return end > lineStart(line) && query(SCI_GETCHARAT, static_cast<unsigned long>(end - 1)) == ' ';
}

bool TSynEditView::storedBlanksHidden() {
  settleMarks();
  for (int l = nextEditedLine(0); l >= 0; l = nextEditedLine(l + 1))
    if (lineEndsInBlank(l)) return true;
  return false;
}

void TSynEditView::replaceRanges(
    const std::function<void(const std::function<void(qsizetype, qsizetype)>&)>& ranges,
    QByteArrayView replacement) {
  settleEdit();
  trimEditedLines();
  const long length = query(SCI_GETLENGTH);
  const auto* text = reinterpret_cast<const char*>(SendScintilla(SCI_GETCHARACTERPOINTER));
  auto change = std::make_unique<TSynCompactChange>(TSynCompactChange::replacing(
      QByteArrayView(text, length), ranges, replacement, [this](int line) {
        return bool(query(SCI_MARKERGET, static_cast<unsigned long>(line)) & (1L << EditedMarker));
      }));
  if (change->isEmpty()) return;
  // The step on the history first: it is what leaves the save point.
  SendScintilla(SCI_BEGINUNDOACTION);
  SendScintilla(SCI_ADDUNDOACTION, CompactUndoToken, 0L);
  SendScintilla(SCI_ENDUNDOACTION);
  FCompactSteps.resize(FCompactDone);
  FCompactSteps.push_back(std::move(change));
  ++FCompactDone;
  // Its chunks reach assistive tools as one change.
  beginChangeBatch();
  applyCompact(*FCompactSteps.back(), true);
  endChangeBatch();
}

void TSynEditView::applyCompact(const TSynCompactChange& change, bool forward) {
  FApplyingCompact = true;
  SendScintilla(SCI_SETUNDOCOLLECTION, 0L);
  // Scintilla holds the lexer's line states up to the last line it set one for, and
  // stretches that table to each line an edit inserts beyond it, copying it a little
  // longer each time. A chunk takes out and puts back every line it spans: the table is
  // made as long as the change needs at once, not copied chunk by chunk on its way down.
  const long states = query(SCI_GETMAXLINESTATE);
  if (states > 0) {
    const long reach = long(lineOfPos(forward ? change.endBefore() : change.endAfter())) +
                       std::max(0L, forward ? change.linesAdded() : -change.linesAdded());
    if (reach >= states) SendScintilla(SCI_SETLINESTATE, reach, query(SCI_GETLINESTATE, reach));
  }
  std::vector<TSynCompactChange::TOp> chunk;
  long span = 0;
  long shift = 0;  // forward: new minus old so far; backward: old minus new
  QByteArray bytes;
  const std::vector<int>& editedBefore = change.editedBefore();
  auto edited = editedBefore.begin();
  auto flush = [&] {
    if (chunk.empty()) return;
    // Where each place lies in the text as it is now, and what it holds and gets.
    auto now = [&](const TSynCompactChange::TOp& op) {
      return (forward ? op.OldPos : op.NewPos) + shift;
    };
    auto from = [&](const TSynCompactChange::TOp& op) {
      return forward ? op.Removed : op.Inserted;
    };
    auto to = [&](const TSynCompactChange::TOp& op) { return forward ? op.Inserted : op.Removed; };
    const long begin = now(chunk.front());
    const long end = now(chunk.back()) + long(from(chunk.back()).size());
    bytes.resize(0);  // the room stays for the next chunk
    for (size_t k = 0; k < chunk.size(); ++k) {
      bytes.append(to(chunk[k]));
      if (k + 1 < chunk.size()) {
        const long a = now(chunk[k]) + long(from(chunk[k]).size());
        const long b = now(chunk[k + 1]);
        bytes.append(reinterpret_cast<const char*>(SendScintilla(SCI_GETRANGEPOINTER, a, b - a)),
                     b - a);
      }
    }
    // The marks of the chunk's lines stay on their lines; those of the lines a place takes
    // away go to its first line, as they would with an edit of that place alone.
    const int firstLine = lineOfPos(begin);
    const int lastLine = lineOfPos(end);
    std::vector<std::pair<int, long>> marks;
    size_t k = 0;
    int delta = 0;  // lines added by the places above the line
    for (long l = SendScintilla(SCI_MARKERNEXT, firstLine, -1L); l >= 0 && l <= lastLine;
         l = SendScintilla(SCI_MARKERNEXT, l + 1, -1L)) {
      int target = int(l) + delta;
      bool onPlace = false;
      while (k < chunk.size()) {
        const int opFirst = lineOfPos(now(chunk[k]));
        const int opLast = lineOfPos(now(chunk[k]) + long(from(chunk[k]).size()));
        if (opLast < l) {
          delta += int(to(chunk[k]).count('\n')) - (opLast - opFirst);
          target = int(l) + delta;
          ++k;
          continue;
        }
        if (opFirst < l) target = opFirst + delta;
        onPlace = opFirst <= l;
        break;
      }
      long bits = query(SCI_MARKERGET, static_cast<unsigned long>(l));
      // Undo gives the places' lines their edited marks as they were, below.
      if (!forward && onPlace) bits &= ~(1L << EditedMarker);
      if (bits == 0) continue;
      if (!marks.empty() && marks.back().first == target)
        marks.back().second |= bits;
      else
        marks.push_back({target, bits});
    }
    SendScintilla(SCI_SETTARGETRANGE, begin, end);
    SendScintilla(SCI_REPLACETARGET, long(bytes.size()), bytes.constData());
    // Only the first line holds markers now: those of every line the chunk took away.
    setLineMarks(firstLine, 0, -1L);
    for (const auto& [line, bits] : marks) setLineMarks(line, bits, -1L);
    // Lines the change touched are edited lines; undo marks those that were.
    long grown = 0;
    for (const TSynCompactChange::TOp& op : chunk) {
      const long at = (forward ? op.NewPos : op.OldPos);
      const long len = long(to(op).size());
      const int a = lineOfPos(at);
      const int b = lineOfPos(at + len);
      if (forward) {
        // The change trimmed every line it touched, so the edited mark these lines would
        // get from an edit hides nothing on them; and a line can come to end in a blank
        // again only by an edit, which marks it, or by undo of this step, which gives the
        // marks back itself. Only a line that still ends in a blank is marked (none, as the
        // record is made): a mark is a heap block of Scintilla's per line.
        for (int l = a; l <= b; ++l)
          if (lineEndsInBlank(l)) markEdited(l, l);
      } else {
        for (int l = a; l <= b; ++l) {
          while (edited != editedBefore.end() && *edited < l) ++edited;
          const bool was = edited != editedBefore.end() && *edited == l;
          setLineMarks(l, was ? 1L << EditedMarker : 0, 1L << EditedMarker);
        }
      }
      grown += len - long(from(op).size());
    }
    shift += grown;
    settleEdit();
    chunk.clear();
    span = 0;
  };
  change.forEach([&](const TSynCompactChange::TOp& op) {
    if (!chunk.empty()) {
      const long gap = (forward ? op.OldPos - chunk.back().OldPos : op.NewPos - chunk.back().NewPos);
      span += gap;
      if (span > ChunkBytes) flush();
    }
    chunk.push_back(op);
  });
  flush();
  SendScintilla(SCI_SETUNDOCOLLECTION, 1L);
  FApplyingCompact = false;
  FDirtyFrom = FDirtyTo = -1;
  const long caret = forward ? change.CaretPos : change.UndoCaretPos;
  SendScintilla(SCI_SETEMPTYSELECTION, caret);
  const long virt = forward ? change.CaretVirtual : 0;
  const long sel = query(SCI_GETMAINSELECTION);
  SendScintilla(SCI_SETSELECTIONNCARETVIRTUALSPACE, sel, virt);
  SendScintilla(SCI_SETSELECTIONNANCHORVIRTUALSPACE, sel, virt);
  SendScintilla(SCI_SCROLLCARET);
}
