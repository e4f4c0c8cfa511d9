// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The document as the search window sees it: every line followed by CR LF, the last line
// too, addressed by 1-based character offsets. Lines hold no line-break characters.

#include <QByteArray>
#include <QList>

#include <vector>

// A place in the document, both parts counted from 1. `Char` may lie beyond the end of
// its line: the caret is allowed there.
struct TTextPosition {
  int Line = 1;
  int Char = 1;
  friend bool operator==(const TTextPosition&, const TTextPosition&) = default;
};

class TDocumentText {
public:
  TDocumentText() = default;
  // `text` is every line followed by CR LF.
  explicit TDocumentText(QByteArray text);
  static TDocumentText fromLines(const QList<QByteArray>& lines);

  const QByteArray& text() const { return FText; }
  qsizetype size() const { return FText.size(); }
  int lineCount() const { return int(FLineStarts.size()); }
  // 1-based offset of the first character of `line` (1-based).
  qsizetype lineStart(int line) const { return FLineStarts[size_t(line - 1)] + 1; }
  qsizetype lineLength(int line) const;

  // The position's column plus (length + 2) for every line above it; a column beyond the
  // line's end counts in full and so may point into a following line.
  qsizetype offsetOf(TTextPosition pos) const;
  // The position on the first line whose text with its CR LF reaches `offset`; the CR
  // names the end of its line. Offsets past the text continue the last line's columns.
  TTextPosition positionOf(qsizetype offset) const;

  // The editor has no position after the last line's CR LF, so an occurrence must end
  // before it: the highest offset an occurrence may cover.
  qsizetype lastMatchableOffset() const { return FText.isEmpty() ? 0 : FText.size() - 2; }

private:
  QByteArray FText;
  std::vector<qsizetype> FLineStarts;  // 0-based index of each line's first character
};
