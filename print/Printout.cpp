// SPDX-License-Identifier: GPL-3.0-or-later
#include "Printout.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

// Places each body row of a document on a page while constructing, and paints single pages from
// that fixed plan afterwards. Fonts, page geometry and section lines come first, then the left
// edge of the text and the advance of each character; paginate() needs all of these to turn lines
// into rows. paintPage() is const and changes no member, so pages can be painted in any order and
// repeatedly. Painting reuses the stored positions and advances, so the painter has to draw at the
// resolution of the device given here.
TPrintout::TPrintout(TPrintoutSettings settings, std::vector<TBodyLine> lines, const QSizeF& paper,
                     const QPaintDevice* device)
    : FSettings(std::move(settings)),
      FLines(std::move(lines)),
      FFonts(FSettings.BodyFont, device),
      FGeometry(TPageGeometry::compute(paper, device->logicalDpiX(), device->logicalDpiY(),
                                       FSettings.Margins)),
      FHeaderLines(layoutHeaderLines(FSettings.Header, FGeometry, device)),
      FFooterLines(layoutFooterLines(FSettings.Footer, FGeometry, device)) {
  // The number column is as wide as the last line's number, which has the most digits: for 120
  // lines, the width of "120: ". With numbers in the margin the text stays at the column's left
  // edge and the numbers end there.
  FTextLeft = FGeometry.ColumnLeft;
  if (FSettings.LineNumbers && !FSettings.LineNumbersInMargin)
    FTextLeft += FFonts.metrics(0).horizontalAdvance(lineNumberText(int(FLines.size()) - 1));
  FAdvances.reserve(FLines.size());
  // Entry i belongs to FLines[i]. paginate() and paintRow() both index the two lists alike.
  for (const auto& line : FLines) FAdvances.push_back(characterAdvances(line, FFonts));
  paginate();
}

// Takes an index from 0 and gives a number from 1: index 0 becomes "1: ". The blank counts in the
// measured width and keeps the number clear of the text.
QString TPrintout::lineNumberText(int line) const {
  return QString::number(line + 1) + QStringLiteral(": ");
}

void TPrintout::paginate() {
  const double width = FGeometry.ColumnRight - FTextLeft;
  const double rowHeight = FFonts.rowHeight();
  // One page exists from the start, so a document without lines still prints a page with its
  // header and footer.
  FPages.assign(1, {});
  double y = FGeometry.BodyTop;
  for (int i = 0; i < int(FLines.size()); ++i) {
    // Without wrapping a line is a single row of its full length, and paintPage() cuts it by
    // clipping.
    const auto rows = FSettings.Wrap ? wrapLine(FLines[i].Text, FAdvances[i], width)
                                     : std::vector<TRowSpan>{{0, int(FLines[i].Text.size())}};
    for (std::size_t r = 0; r < rows.size(); ++r) {
      // A row that would reach below the bottom limit goes to the next page; so does a
      // line whose first row would.
      if (y + rowHeight > FGeometry.BodyBottom && !FPages.back().empty()) {
        // With a body from 100 to 350 and rows of 100, rows at 100 and 200 fit; a third would
        // reach 400 and starts a new page at 100. A row taller than the whole body stays on its
        // empty page, which avoids a blank page before it.
        FPages.emplace_back();
        y = FGeometry.BodyTop;
      }
      FPages.back().push_back({i, rows[r], r == 0, y});
      y += rowHeight;
    }
  }
}

void TPrintout::paintPage(QPainter& painter, int index) const {
  painter.save();
  painter.fillRect(FGeometry.column(), FSettings.PageColor);

  // A copy, because the job's macros are shared by all pages and only the page numbers differ.
  TMacroValues values = FSettings.Macros;
  values.PageNumber = index + 1;
  values.PageCount = pageCount();
  paintSection(painter, FSettings.Header, FHeaderLines, FGeometry.HeaderRule, values);
  paintSection(painter, FSettings.Footer, FFooterLines, FGeometry.FooterRule, values);

  // Unwrapped lines are cut at the column's right edge; the numbers left of it stay.
  if (!FSettings.Wrap)
    painter.setClipRect(QRectF(0, 0, FGeometry.ColumnRight, FGeometry.Paper.height()));
  for (const auto& row : FPages[index]) paintRow(painter, row);
  painter.restore();
}

void TPrintout::paintSection(QPainter& painter, const THeaderFooter& section,
                             const std::vector<TSectionLine>& lines, double rule,
                             const TMacroValues& values) const {
  painter.setPen(QPen(section.LineColor, FGeometry.RuleWidth));
  painter.drawLine(QPointF(FGeometry.ColumnLeft, rule), QPointF(FGeometry.ColumnRight, rule));

  for (const auto& item : section.items()) {
    const QString text = expandMacros(item.Text, values);
    // Tested after the macros are expanded, so an item whose macros leave nothing but blanks is
    // skipped too. Empty text also passes the test.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c == QLatin1Char(' '); }))
      continue;
    const double width = QFontMetricsF(item.Font.Font, painter.device()).horizontalAdvance(text);
    double x = FGeometry.HFLeft;
    if (item.Alignment == THFAlignment::Right)
      x = FGeometry.HFRight - width;
    else if (item.Alignment == THFAlignment::Center)
      x = (FGeometry.HFLeft + FGeometry.HFRight - width) / 2;
    painter.setFont(item.Font.Font);
    painter.setPen(item.Font.Color);
    // Line numbers count from 1, and lower values land on the first line. The list must hold an
    // entry for the highest number in use.
    painter.drawText(QPointF(x, lines[std::max(item.LineNumber, 1) - 1].Baseline), text);
  }
}

void TPrintout::paintRow(QPainter& painter, const TBodyRow& row) const {
  const double baseline = row.Top + FFonts.ascent();
  if (FSettings.LineNumbers && row.First) {
    // Right-aligned against the text: a shorter number starts further right, so the colons line
    // up.
    const QString number = lineNumberText(row.Line);
    painter.setFont(FFonts.font(0));
    painter.setPen(Qt::black);
    painter.drawText(QPointF(FTextLeft - FFonts.metrics(0).horizontalAdvance(number), baseline),
                     number);
  }

  const TBodyLine& line = FLines[row.Line];
  const std::vector<double>& advances = FAdvances[row.Line];
  const int rowEnd = row.Span.Start + row.Span.Length;
  double x = FTextLeft;
  for (const auto& run : line.Runs) {
    // Run and row are both ranges in the whole line; only their overlap is drawn. A run over 5 to
    // 12 in a row over 8 to 20 gives 8 to 12, and a run outside the row is skipped without moving
    // x.
    const int start = std::max(run.Start, row.Span.Start);
    const int end = std::min(run.Start + run.Length, rowEnd);
    if (end <= start) continue;
    double width = 0;
    for (int i = start; i < end; ++i) width += advances[i];
    if (run.Format.Background != FSettings.PageColor)
      painter.fillRect(QRectF(x, row.Top, width, FFonts.rowHeight()), run.Format.Background);
    painter.setFont(FFonts.font(run.Format.Style));
    painter.setPen(run.Format.Foreground);
    painter.drawText(QPointF(x, baseline), line.Text.mid(start, end - start));
    x += width;
  }
}
