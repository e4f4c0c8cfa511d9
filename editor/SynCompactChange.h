// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A change of many places of the text at once (every occurrence of a word replaced), kept
// for undo and redo in little memory: each changed place as its distance from the one
// before, with the bytes it removed and inserted named by a flag when they are the change's
// usual ones (the search text, the replacement) and stored only when they are not (blanks
// trimmed with them). Pure logic over bytes: TSynEditView makes the edits.

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class TSynCompactChange {
public:
  // One changed place: `Removed` in the text before the change at `OldPos`, `Inserted` in
  // the text after it at `NewPos`.
  struct TOp {
    long OldPos = 0;
    long NewPos = 0;
    QByteArrayView Removed;
    QByteArrayView Inserted;
  };

  // Parts of a text handed over one by one, each its begin and end (0-based, half-open):
  // a TRanges calls the sink it is given with each part in turn.
  using TRangeSink = std::function<void(qsizetype, qsizetype)>;
  using TRanges = std::function<void(const TRangeSink&)>;

  // Each of `ranges` of `text` (lines joined by LF; ascending, apart) replaced by
  // `replacement`, as edits do it: every line an insertion touches loses the blanks at its
  // end, and the caret ends after the last insertion, at its column even where the trim
  // left the line shorter. `edited(line)` tells which lines (from 0) of `text` were marked
  // as edited, so that undo gives their marks back. Only the ranges of one group of lines
  // are held at a time, never a list of them all.
  static TSynCompactChange replacing(QByteArrayView text, const TRanges& ranges,
                                     QByteArrayView replacement,
                                     const std::function<bool(int)>& edited);

  bool isEmpty() const { return FCount == 0; }
  long count() const { return FCount; }
  // Where the last changed place ends in the text before the change and after it, and how
  // many lines the change adds (removes, when negative).
  long endBefore() const { return FLastNewEnd - FGrowth; }
  long endAfter() const { return FLastNewEnd; }
  long linesAdded() const { return FLinesAdded; }
  // The changed places in order.
  void forEach(const std::function<void(const TOp&)>& f) const;
  // Lines (from 0) of the text before the change, within the places it removed, that were
  // marked as edited; ascending.
  const std::vector<int>& editedBefore() const { return FEditedBefore; }

  // The caret after the change (a position and the virtual space beyond it) and after undo.
  long CaretPos = 0;
  long CaretVirtual = 0;
  long UndoCaretPos = 0;

  // Bytes held, for the benchmarks' and tests' sake.
  qsizetype memoryUsed() const;

private:
  void append(long oldPos, long newPos, QByteArrayView removed, QByteArrayView inserted);

  QByteArray FUsualRemoved;
  QByteArray FUsualInserted;
  std::vector<std::uint8_t> FCode;
  QByteArray FPool;
  std::vector<int> FEditedBefore;
  long FCount = 0;
  long FLastNewEnd = 0;
  long FGrowth = 0;  // bytes inserted minus bytes removed
  long FLinesAdded = 0;
};
