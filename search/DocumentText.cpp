// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocumentText.h"

#include <algorithm>
#include <cstring>

// Converts between line and column positions and 1-based offsets with a table of line starts. The
// constructor fills the table in one pass, and the text is not changed afterwards, so the two stay
// in step.
TDocumentText::TDocumentText(QByteArray text) : FText(std::move(text)) {
  // Each line ends in CR LF and holds no LF itself, so every LF closes a line.
  const char* data = FText.constData();
  const qsizetype n = FText.size();
  qsizetype start = 0;
  while (start < n) {
    FLineStarts.push_back(start);
    const void* lf = std::memchr(data + start, '\n', size_t(n - start));
    if (!lf) break;
    start = static_cast<const char*>(lf) - data + 1;
  }
}

TDocumentText TDocumentText::fromLines(const QList<QByteArray>& lines) {
  qsizetype total = 0;
  for (const QByteArray& line : lines) total += line.size() + 2;
  QByteArray text;
  text.reserve(total);
  for (const QByteArray& line : lines) {
    text += line;
    text += "\r\n";
  }
  return TDocumentText(std::move(text));
}

qsizetype TDocumentText::lineLength(int line) const {
  const qsizetype start = FLineStarts[size_t(line - 1)];
  const qsizetype next = line < lineCount() ? FLineStarts[size_t(line)] : FText.size();
  // The 2 is the CR LF: a sole line "ab" gives 4 - 0 - 2 = 2.
  return next - start - 2;
}

qsizetype TDocumentText::offsetOf(TTextPosition pos) const {
  const int line = std::max(pos.Line, 1);
  // A line below the last counts from the end of the text.
  const qsizetype above = line <= lineCount() ? FLineStarts[size_t(line - 1)] : FText.size();
  return above + pos.Char;
}

TTextPosition TDocumentText::positionOf(qsizetype offset) const {
  if (FLineStarts.empty() || offset < 1) return {1, int(std::max<qsizetype>(offset, 1))};
  // The last line starting at or before the offset's character.
  const auto it = std::upper_bound(FLineStarts.begin(), FLineStarts.end(), offset - 1);
  const auto line = int(it - FLineStarts.begin());
  return {line, int(offset - FLineStarts[size_t(line - 1)])};
}
