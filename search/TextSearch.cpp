// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextSearch.h"

#include <algorithm>
#include <cstring>

namespace {

// First occurrence of `needle` in data[from, end), as an index; -1 when there is none.
qsizetype findIn(const char* data, qsizetype from, qsizetype end, QByteArrayView needle) {
  if (end - from < needle.size()) return -1;
  const qsizetype i = QByteArrayView(data + from, end - from).indexOf(needle);
  return i < 0 ? -1 : from + i;
}

// Blanks at the end of data[from, to), given `before` blanks ending just before `from`.
qsizetype trailingBlanks(const char* data, qsizetype from, qsizetype to, qsizetype before) {
  qsizetype i = to;
  while (i > from && data[i - 1] == ' ') --i;
  return i == from ? before + (to - from) : to - i;
}

// An occurrence in the original text, 0-based and half-open.
struct TMatch {
  qsizetype Begin = -1;
  qsizetype End = -1;
};

// Replays replacing one occurrence at a time over the original text. Only the line the
// last replacement ended on differs from the original beyond the caret: once touched, its
// trailing blanks are hidden, which the search has to skip.
//
// The text breaks its lines with CR LF (the search window's view, every line followed by
// a break) or with LF (the editor's stored text, no break after the last line); needle and
// replacement break theirs the same way. The caret's columns beyond a line's end count as
// in the CR LF view, where a break takes two.
class TReplaceAllPlanner {
public:
  TReplaceAllPlanner(QByteArrayView text, qsizetype limit, bool crLf, QByteArrayView needle,
                     QByteArray replacement)
      : FData(text.data()),
        FSize(text.size()),
        FLimit(limit),
        FEol(crLf ? '\r' : '\n'),
        FNeedle(needle),
        FRepl(std::move(replacement)) {}
  virtual ~TReplaceAllPlanner() = default;

protected:
  // Every occurrence as it is replaced, in the original text, in order.
  virtual void addOccurrence(TMatch m) = 0;

  void runSearch() {
    if (FNeedle.isEmpty()) return;
    for (;;) {
      TMatch m = nextMatch();
      if (m.Begin < 0) break;
      // Found at the trimmed end of the touched line: the selection starts where the
      // hidden blanks begin, so they go with the occurrence.
      if (m.Begin == FLineCr && FHiddenFrom >= 0) m.Begin = FHiddenFrom;
      addOccurrence(m);
      FBlanks = trailingBlanks(FData, FCopied, m.Begin, FBlanks);
      FBlanks = trailingBlanks(FRepl.constData(), 0, FRepl.size(), FBlanks);
      FCopied = m.End;
      moveOnFrom(m.End);
    }
  }

private:
  TMatch plainMatch(qsizetype from) const {
    const qsizetype i = findIn(FData, from, FLimit, FNeedle);
    return i < 0 ? TMatch{} : TMatch{i, i + FNeedle.size()};
  }

  TMatch nextMatch() const {
    if (FHoleBegin < 0) return plainMatch(FFrom);
    const qsizetype n = FNeedle.size();
    // Before the hidden blanks, then across them (text on both sides), then after them.
    TMatch best;
    if (const qsizetype i = findIn(FData, FFrom, FHoleBegin, FNeedle); i >= 0) best = {i, i + n};
    const qsizetype a = std::max(FFrom, FHoleBegin - n + 1);
    if (a < FHoleBegin) {
      const qsizetype before = FHoleBegin - a;
      QByteArray seam(FData + a, before);
      seam.append(FData + FHoleEnd, std::min(n - 1, FSize - FHoleEnd));
      const qsizetype i = seam.indexOf(FNeedle);
      if (i >= 0 && (best.Begin < 0 || a + i < best.Begin)) {
        const qsizetype end = i + n <= before ? a + i + n : FHoleEnd + (i + n - before);
        best = {a + i, end};
      }
    }
    if (best.Begin >= 0) return best.End <= FLimit ? best : TMatch{};
    return plainMatch(FHoleEnd);
  }

  // Where the next search starts once an occurrence ending at `end` has been replaced.
  void moveOnFrom(qsizetype end) {
    if (end > FLineCr) {
      const void* cr = std::memchr(FData + end, FEol, size_t(FSize - end));
      FLineCr = cr ? static_cast<const char*>(cr) - FData : FSize;
      FLineTrimEnd = FLineCr;
      while (FLineTrimEnd > 0 && FData[FLineTrimEnd - 1] == ' ') --FLineTrimEnd;
    }
    if (end < FLineTrimEnd) {
      // Text remains after the caret; only the line's trailing blanks disappear.
      FFrom = end;
      FHoleBegin = FLineTrimEnd < FLineCr ? FLineTrimEnd : -1;
      FHoleEnd = FLineTrimEnd < FLineCr ? FLineCr : -1;
      FHiddenFrom = FLineTrimEnd;
    } else {
      // Only blanks remain: the line ends at its last non-blank and a caret that stands
      // further right counts on into the following lines.
      FHoleBegin = FHoleEnd = -1;
      FFrom = beyond(FLineCr, FBlanks);
      FHiddenFrom = FBlanks == 0 ? end : -1;
    }
  }

  // Where a caret `columns` to the right of the line break at `eol` points to. In the
  // CR LF view that is eol + columns; an LF counts as the two characters it stands for
  // there (a search that starts on the LF of a CR LF finds what one from the next line
  // finds: no needle starts with a lone LF).
  qsizetype beyond(qsizetype eol, qsizetype columns) const {
    if (FEol == '\r') return eol + columns;
    qsizetype p = eol;
    while (columns > 0 && p < FSize) {
      columns -= FData[p] == '\n' ? 2 : 1;
      ++p;
    }
    return p + std::max<qsizetype>(columns, 0);
  }

protected:
  const char* FData;
  qsizetype FSize;
  const QByteArray& replacement() const { return FRepl; }

private:
  qsizetype FLimit;  // no occurrence may reach past this index (the final CR LF)
  char FEol;         // the character that ends a line: CR or LF
  QByteArrayView FNeedle;
  QByteArray FRepl;

  // Search state: where the next search starts, and the touched line's blanks it skips.
  qsizetype FFrom = 0;
  qsizetype FHoleBegin = -1;
  qsizetype FHoleEnd = -1;
  qsizetype FHiddenFrom = -1;  // where the touched line's hidden end begins, if it matters
  qsizetype FLineCr = -1;      // CR of the line the last occurrence ended on
  qsizetype FLineTrimEnd = -1;
  qsizetype FCopied = 0;  // original text up to here is accounted for in FBlanks
  qsizetype FBlanks = 0;  // blanks just before the caret on its line
};

// The plan for the search window's CR LF view: occurrences gathered into few edits.
class TEditPlanner : public TReplaceAllPlanner {
public:
  TEditPlanner(const TDocumentText& doc, QByteArrayView needle, QByteArray replacement)
      : TReplaceAllPlanner(doc.text(), doc.lastMatchableOffset(), true, needle,
                           std::move(replacement)),
        FDoc(doc) {}

  TReplaceAllPlan run() {
    runSearch();
    closeEdit();
    return std::move(FPlan);
  }

private:
  // Whether a whole line between data[from] and data[to] ends in a blank: one edit over
  // it would trim a line that one-at-a-time replacing leaves alone.
  bool blankEndedLineBetween(qsizetype from, qsizetype to) const {
    qsizetype p = from;
    while (p < to) {
      const void* lf = std::memchr(FData + p, '\n', size_t(to - p));
      if (!lf) return false;
      const qsizetype lineStart = static_cast<const char*>(lf) - FData + 1;
      if (lineStart >= to) return false;
      const void* cr = std::memchr(FData + lineStart, '\r', size_t(to - lineStart));
      if (!cr) return false;
      const qsizetype lineCr = static_cast<const char*>(cr) - FData;
      if (lineCr + 2 > to) return false;
      if (lineCr > lineStart && FData[lineCr - 1] == ' ') return true;
      p = lineCr + 1;
    }
    return false;
  }

  void addOccurrence(TMatch m) override {
    if (FOpen && blankEndedLineBetween(FEditEnd, m.Begin)) closeEdit();
    if (!FOpen) {
      FOpen = true;
      FEditBegin = m.Begin;
      FEditText = replacement();
    } else {
      FEditText.append(FData + FEditEnd, m.Begin - FEditEnd);
      FEditText += replacement();
    }
    FEditEnd = m.End;
    ++FPlan.Count;
  }

  void closeEdit() {
    if (!FOpen) return;
    TTextPosition begin = FDoc.positionOf(FEditBegin + 1);
    TTextPosition end = FDoc.positionOf(FEditEnd + 1);
    begin.Line += FLineShift;
    end.Line += FLineShift;
    // Both texts break lines with CR LF only.
    const auto removed = std::count(FData + FEditBegin, FData + FEditEnd, '\n');
    const auto added = std::count(FEditText.cbegin(), FEditText.cend(), '\n');
    FLineShift += int(added - removed);
    FPlan.Edits.append({begin, end, std::move(FEditText)});
    FEditText = QByteArray();
    FOpen = false;
  }

  const TDocumentText& FDoc;
  // The edit being built.
  bool FOpen = false;
  qsizetype FEditBegin = 0;
  qsizetype FEditEnd = 0;
  QByteArray FEditText;
  int FLineShift = 0;  // lines added by the edits made before this one
  TReplaceAllPlan FPlan;
};

// The occurrences in the editor's stored text, each on its own, handed on as found.
class TRangePlanner : public TReplaceAllPlanner {
public:
  TRangePlanner(QByteArrayView lfText, QByteArrayView needle, QByteArray replacement,
                const std::function<void(qsizetype, qsizetype)>& found)
      : TReplaceAllPlanner(lfText, lfText.size(), false, needle, std::move(replacement)),
        FFound(found) {}

  void run() { runSearch(); }

private:
  void addOccurrence(TMatch m) override { FFound(m.Begin, m.End); }
  const std::function<void(qsizetype, qsizetype)>& FFound;
};

}  // namespace

qsizetype findNext(const TDocumentText& doc, QByteArrayView needle, qsizetype from) {
  if (needle.isEmpty()) return 0;
  const qsizetype start = std::max<qsizetype>(from, 1) - 1;
  const qsizetype i = findIn(doc.text().constData(), start, doc.lastMatchableOffset(), needle);
  return i < 0 ? 0 : i + 1;
}

TReplaceAllPlan planReplaceAll(const TDocumentText& doc, QByteArrayView needle,
                               QByteArrayView replacement) {
  return TEditPlanner(doc, needle, withCrLfBreaks(replacement)).run();
}

void findReplaceAllRanges(QByteArrayView lfText, QByteArrayView needle, QByteArrayView replacement,
                          const std::function<void(qsizetype, qsizetype)>& found) {
  TRangePlanner(lfText, withLfBreaks(needle), withLfBreaks(replacement), found).run();
}

QByteArray withLfBreaks(QByteArrayView text) {
  QByteArray out = withCrLfBreaks(text);
  out.replace("\r\n", "\n");
  return out;
}

QByteArray withCrLfBreaks(QByteArrayView text) {
  QByteArray out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      out += "\r\n";
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  return out;
}
