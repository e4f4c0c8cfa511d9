// SPDX-License-Identifier: GPL-3.0-or-later
#include "BodyText.h"

#include <QFontMetricsF>

// Turns the raw bytes of a document into rows that can be drawn. Lines go through expandTabs first
// if their tabs are to become blanks, since scanLines does not expand them; scanLines then cuts
// each line into runs, characterAdvances measures the characters in the font of their run, and
// wrapLine uses those widths to split the line. Runs and rows are both index ranges into the same
// text, so the text must not change between these steps.
QByteArray expandTabs(const QByteArray& line, int tabWidth) {
  if (!line.contains('\t')) return line;
  if (tabWidth < 1) tabWidth = 1;
  QByteArray out;
  out.reserve(line.size() + 8);
  for (char c : line) {
    // A tab yields at least one blank: with width 4, six columns filled gives 4 - 6 % 4 = 2
    // blanks, and eight filled gives a full 4.
    if (c == '\t')
      out.append(tabWidth - out.size() % tabWidth, ' ');
    else
      out.append(c);
  }
  return out;
}

namespace {

// Starts from a copy of the plain format, so a colour the attribute lacks keeps the plain one.
TTextFormat tokenFormat(const TSynHighlighterAttributes* attr, const TTextFormat& plain,
                        bool colors) {
  TTextFormat f = plain;
  if (!attr) return f;
  f.Style = attr->Style();
  if (colors) {
    if (const TColor fg = attr->Foreground()) f.Foreground = QColor::fromRgb(*fg);
    if (const TColor bg = attr->Background()) f.Background = QColor::fromRgb(*bg);
  }
  return f;
}

}  // namespace

std::vector<TBodyLine> scanLines(const QList<QByteArray>& lines, TSynCustomHighlighter* highlighter,
                                 const TTextFormat& plain, bool colors) {
  std::vector<TBodyLine> out;
  out.reserve(lines.size());
  std::uintptr_t state = 0;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QByteArray& bytes = lines[i];
    // Latin-1 maps each byte to one character, so the highlighter's byte offsets also serve as
    // indices into Text.
    TBodyLine line{QString::fromLatin1(bytes), {}};
    const int length = int(line.Text.size());
    if (!highlighter) {
      line.Runs.push_back({0, length, plain});
      out.push_back(std::move(line));
      continue;
    }
    // Lines must be scanned in order, because a construct left open on one line reaches the next
    // only through this state.
    if (i == 0)
      highlighter->ResetLineState();
    else
      highlighter->SetLineState(state);
    highlighter->StartLine(bytes.constData(), std::int32_t(i));
    int pos = 0;
    for (; !highlighter->AtLineEnd() && pos < length; highlighter->NextToken()) {
      // Clipping to pos and length keeps runs from overlapping or passing the end; gaps between
      // tokens get plain runs, so the runs cover the whole line.
      const int start = std::max(int(highlighter->TokenStart()), pos);
      const int end = std::min(int(highlighter->TokenStart() + highlighter->TokenLength()), length);
      if (end <= start) continue;
      if (start > pos) line.Runs.push_back({pos, start - pos, plain});
      line.Runs.push_back(
          {start, end - start, tokenFormat(highlighter->TokenAttribute(), plain, colors)});
      pos = end;
    }
    // Finish the line so that the state it ends in is the one the editor would store.
    while (!highlighter->AtLineEnd()) highlighter->NextToken();
    if (pos < length) line.Runs.push_back({pos, length - pos, plain});
    state = highlighter->LineState();
    out.push_back(std::move(line));
  }
  return out;
}

TBodyFonts::TBodyFonts(const QFont& base, const QPaintDevice* device) {
  // The loop index is itself the set of style bits, which lets a style select its variant
  // directly.
  for (int style = 0; style < 16; ++style) {
    QFont f(base, device);
    f.setBold(style & fsBold);
    f.setItalic(style & fsItalic);
    f.setUnderline(style & fsUnderline);
    f.setStrikeOut(style & fsStrikeOut);
    FVariants[style].Font = f;
    FVariants[style].Metrics.emplace(f, device);
  }
}

std::vector<double> characterAdvances(const TBodyLine& line, const TBodyFonts& fonts) {
  // Characters outside every run would keep width 0.
  std::vector<double> adv(line.Text.size(), 0.0);
  for (const auto& run : line.Runs) {
    const QFontMetricsF& fm = fonts.metrics(run.Format.Style);
    for (int i = run.Start; i < run.Start + run.Length; ++i)
      adv[i] = fm.horizontalAdvance(line.Text[i]);
  }
  return adv;
}

std::vector<TRowSpan> wrapLine(const QString& text, const std::vector<double>& advances,
                               double width) {
  const int length = int(advances.size());
  std::vector<TRowSpan> rows;
  int start = 0;
  while (start < length || rows.empty()) {
    // The first character is taken even if it is too wide, so each pass advances and the loop
    // ends.
    double x = 0;
    int end = start;
    while (end < length && (end == start || x + advances[end] <= width)) x += advances[end++];
    // With unit widths and width 4, "ab cde" stops before "d", goes back to the blank and gives
    // "ab " and "cde". If the next character is a blank, the row already ends at a word and that
    // blank opens the next row.
    if (end < length && text[end] != QLatin1Char(' ')) {
      for (int b = end - 1; b > start; --b) {
        if (text[b] == QLatin1Char(' ')) {
          end = b + 1;
          break;
        }
      }
    }
    rows.push_back({start, end - start});
    start = end;
  }
  return rows;
}
