// SPDX-License-Identifier: GPL-3.0-or-later
#include "SynCompactChange.h"

#include <algorithm>
#include <cstring>

namespace {

enum : std::uint8_t { UsualRemoved = 1, UsualInserted = 2 };

void putNumber(std::vector<std::uint8_t>& code, unsigned long n) {
  while (n >= 0x80) {
    code.push_back(std::uint8_t(n | 0x80));
    n >>= 7;
  }
  code.push_back(std::uint8_t(n));
}

unsigned long takeNumber(const std::uint8_t*& p) {
  unsigned long n = 0;
  for (int shift = 0;; shift += 7) {
    const std::uint8_t b = *p++;
    n |= static_cast<unsigned long>(b & 0x7f) << shift;
    if (!(b & 0x80)) return n;
  }
}

long lineEndAt(QByteArrayView text, long from) {
  const void* lf = std::memchr(text.data() + from, '\n', size_t(text.size() - from));
  return lf ? long(static_cast<const char*>(lf) - text.data()) : long(text.size());
}

long lineStartAt(QByteArrayView text, long pos) {
  while (pos > 0 && text[pos - 1] != '\n') --pos;
  return pos;
}

// A piece of a line group's new text: original bytes from `OrigPos`, or inserted ones.
struct TPiece {
  bool Original = false;
  long OrigPos = 0;
  long OutPos = 0;
  long Length = 0;
};

}  // namespace

TSynCompactChange TSynCompactChange::replacing(QByteArrayView text, const TRanges& ranges,
                                               QByteArrayView replacement,
                                               const std::function<bool(int)>& edited) {
  TSynCompactChange change;
  change.FUsualInserted = replacement.toByteArray();
  long shift = 0;  // new text minus old before the current group
  int line = 0;    // the line of `counted` in the old text
  long counted = 0;
  auto lineOf = [&](long pos) {
    line += int(std::count(text.data() + counted, text.data() + pos, '\n'));
    counted = pos;
    return line;
  };
  QByteArray out;
  std::vector<TPiece> pieces;
  std::vector<long> ends;  // ends of touched lines in `out`
  std::vector<std::pair<long, long>> cuts;
  QByteArray inserted;  // the bytes of the place being gathered
  // A group: whole lines from the line of one occurrence to the end of the line where
  // the last one ends that has no further occurrence beginning on it. The ranges come one
  // by one; only the current group's are held.
  std::vector<std::pair<qsizetype, qsizetype>> group;
  long groupEnd = -1;
  auto makeGroup = [&](bool lastGroup) {
    const long groupStart = lineStartAt(text, long(group.front().first));
    out.resize(0);
    pieces.clear();
    ends.clear();
    cuts.clear();
    const long groupShift = shift;
    long prev = groupStart;
    long caretOut = 0;
    auto addOriginal = [&](long from, long to) {
      if (to <= from) return;
      pieces.push_back({true, from, long(out.size()), to - from});
      out.append(text.data() + from, to - from);
    };
    for (const auto& [begin, end] : group) {
      addOriginal(prev, long(begin));
      const long at = long(out.size());
      pieces.push_back({false, 0, at, long(replacement.size())});
      out.append(replacement.data(), replacement.size());
      caretOut = long(out.size());
      for (long p = at; p < caretOut; ++p)
        if (out.at(p) == '\n') ends.push_back(p);
      prev = long(end);
      // The end of the line the insertion ends on (pieces after it are appended later).
      ends.push_back(-1 - caretOut);
    }
    addOriginal(prev, groupEnd);
    // Ends given as "first break at or after" are found now that the group is whole.
    for (long& e : ends) {
      if (e < 0) {
        const long from = -1 - e;
        const void* lf = std::memchr(out.constData() + from, '\n', size_t(out.size() - from));
        e = lf ? long(static_cast<const char*>(lf) - out.constData()) : long(out.size());
      }
    }
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    for (long e : ends) {
      long b = e;
      while (b > 0 && out.at(b - 1) == ' ') --b;
      if (b < e) cuts.push_back({b, e});
    }
    // What stays of the pieces after the cuts: original bytes in place, or inserted ones.
    // The places between the original bytes that stay are the change's places.
    long origAt = groupStart;  // original text up to here is accounted for
    long newAt = groupStart + shift;
    auto flush = [&](long origTo) {
      if (origTo == origAt && inserted.isEmpty()) return;
      const QByteArrayView removed(text.data() + origAt, origTo - origAt);
      const int first = lineOf(origAt);
      const int lastLine = first + int(removed.count('\n'));
      for (int l = first; l <= lastLine; ++l) {
        if (edited(l) && (change.FEditedBefore.empty() || change.FEditedBefore.back() < l))
          change.FEditedBefore.push_back(l);
      }
      change.append(origAt, newAt, removed, inserted);
      newAt += long(inserted.size());
      shift += long(inserted.size()) - (origTo - origAt);
      origAt = origTo;
      inserted.resize(0);
    };
    size_t c = 0;
    for (const TPiece& piece : pieces) {
      long from = piece.OutPos;
      const long to = piece.OutPos + piece.Length;
      while (from < to) {
        while (c < cuts.size() && cuts[c].second <= from) ++c;
        long keepTo = to;
        if (c < cuts.size() && cuts[c].first <= from) {
          from = std::min(to, cuts[c].second);  // cut away
          continue;
        }
        if (c < cuts.size()) keepTo = std::min(keepTo, cuts[c].first);
        if (piece.Original) {
          const long orig = piece.OrigPos + (from - piece.OutPos);
          flush(orig);
          origAt = orig + (keepTo - from);
          newAt += keepTo - from;
        } else {
          inserted.append(out.constData() + from, keepTo - from);
        }
        from = keepTo;
      }
    }
    flush(groupEnd);
    // Where the caret ends: after the last insertion, at its column (virtual space where
    // the trim took the blanks it stood behind).
    if (lastGroup) {
      long lineEnd = caretOut;
      while (lineEnd < long(out.size()) && out.at(lineEnd) != '\n') ++lineEnd;
      long trimmedEnd = lineEnd;
      while (trimmedEnd > 0 && out.at(trimmedEnd - 1) == ' ') --trimmedEnd;
      const long caret = std::min(caretOut, trimmedEnd);
      long removedBefore = 0;
      for (const auto& cut : cuts)
        if (cut.first < caret) removedBefore += std::min(cut.second, caret) - cut.first;
      change.CaretPos = groupStart + groupShift + caret - removedBefore;
      change.CaretVirtual = caretOut - caret;
    }
  };
  ranges([&](qsizetype begin, qsizetype end) {
    if (group.empty()) {
      change.FUsualRemoved = text.sliced(begin, end - begin).toByteArray();
    } else if (begin > groupEnd) {
      makeGroup(false);
      group.clear();
    }
    group.emplace_back(begin, end);
    groupEnd = std::max(groupEnd, lineEndAt(text, long(end)));
  });
  if (!group.empty()) makeGroup(true);
  return change;
}

void TSynCompactChange::append(long oldPos, long newPos, QByteArrayView removed,
                               QByteArrayView inserted) {
  // Undo leaves the caret after the first place it gives back, as undoing a replacement does.
  if (FCount == 0) UndoCaretPos = oldPos + long(removed.size());
  std::uint8_t flags = 0;
  if (removed == FUsualRemoved) flags |= UsualRemoved;
  if (inserted == FUsualInserted) flags |= UsualInserted;
  putNumber(FCode, static_cast<unsigned long>(newPos - FLastNewEnd));
  FCode.push_back(flags);
  if (!(flags & UsualRemoved)) {
    putNumber(FCode, static_cast<unsigned long>(removed.size()));
    FPool.append(removed.data(), removed.size());
  }
  if (!(flags & UsualInserted)) {
    putNumber(FCode, static_cast<unsigned long>(inserted.size()));
    FPool.append(inserted.data(), inserted.size());
  }
  FLastNewEnd = newPos + long(inserted.size());
  FGrowth += long(inserted.size()) - long(removed.size());
  FLinesAdded += long(inserted.count('\n')) - long(removed.count('\n'));
  ++FCount;
}

void TSynCompactChange::forEach(const std::function<void(const TOp&)>& f) const {
  const std::uint8_t* p = FCode.data();
  const char* pool = FPool.constData();
  long newEnd = 0;
  long shift = 0;
  for (long k = 0; k < FCount; ++k) {
    TOp op;
    op.NewPos = newEnd + long(takeNumber(p));
    const std::uint8_t flags = *p++;
    if (flags & UsualRemoved) {
      op.Removed = FUsualRemoved;
    } else {
      const auto len = qsizetype(takeNumber(p));
      op.Removed = QByteArrayView(pool, len);
      pool += len;
    }
    if (flags & UsualInserted) {
      op.Inserted = FUsualInserted;
    } else {
      const auto len = qsizetype(takeNumber(p));
      op.Inserted = QByteArrayView(pool, len);
      pool += len;
    }
    op.OldPos = op.NewPos - shift;
    f(op);
    newEnd = op.NewPos + long(op.Inserted.size());
    shift += long(op.Inserted.size()) - long(op.Removed.size());
  }
}

qsizetype TSynCompactChange::memoryUsed() const {
  return qsizetype(FCode.capacity() + FEditedBefore.capacity() * sizeof(int)) + FPool.capacity() +
         FUsualRemoved.capacity() + FUsualInserted.capacity();
}
