// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageGeometry.h"

#include "HeaderFooter.h"

#include <QFontMetricsF>

#include <algorithm>

// Turns millimetre margins into pixel positions and stacks header and footer lines around their
// rules. The layout functions need the result of compute: stackLines places the lines downward
// from 0, then shift moves them as a block to their place beside the rule.
TPageGeometry TPageGeometry::compute(const QSizeF& paper, double dpiX, double dpiY,
                                     const TPageMargins& m) {
  // An inch is 25.4 mm: at 600 dpi, 25 mm becomes 25 * 600 / 25.4, about 590.6 pixels.
  auto x = [dpiX](double mm) { return mm * dpiX / 25.4; };
  auto y = [dpiY](double mm) { return mm * dpiY / 25.4; };
  TPageGeometry g;
  g.Paper = paper;
  g.ColumnLeft = x(m.Left);
  // Right and bottom margins are subtracted from the paper's size, which must therefore be in
  // device pixels already.
  g.ColumnRight = paper.width() - x(m.Right);
  g.BodyTop = y(m.Top);
  g.BodyBottom = paper.height() - y(m.Bottom);
  g.HeaderRule = y(m.Header);
  g.FooterRule = paper.height() - y(m.Footer);
  g.HFLeft = g.ColumnLeft + x(m.LeftHFTextIndent);
  g.HFRight = g.ColumnRight - x(m.RightHFTextIndent);
  g.HFInternalMargin = y(m.HFInternalMargin);
  g.RuleWidth = y(0.1);
  return g;
}

namespace {

// Heights and baselines of the section's lines, the first line's top at 0.
std::vector<TSectionLine> stackLines(const THeaderFooter& section, const QPaintDevice* device) {
  std::vector<TSectionLine> lines(section.lineCount());
  std::vector<double> ascents(lines.size(), 0.0);
  std::vector<bool> used(lines.size(), false);
  // Keeps the largest height and ascent seen on a line, so items in different fonts share one
  // baseline.
  auto measure = [&](std::size_t i, const QFont& font) {
    const QFontMetricsF fm(font, device);
    // The text height of "W": the font's ascent plus descent (in whole pixels on Windows,
    // where GDI measures it).
    lines[i].Height = std::max(lines[i].Height, fm.boundingRect(QStringLiteral("W")).height());
    ascents[i] = std::max(ascents[i], fm.ascent());
    used[i] = true;
  };
  for (const auto& item : section.items())
    measure(std::max(item.LineNumber, 1) - 1, item.Font.Font);
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (!used[i]) measure(i, section.DefaultFont.Font);

  double top = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    lines[i].Top = top;
    lines[i].Baseline = top + ascents[i];
    top += lines[i].Height;
  }
  return lines;
}

void shift(std::vector<TSectionLine>& lines, double dy) {
  for (auto& l : lines) {
    l.Top += dy;
    l.Baseline += dy;
  }
}

}  // namespace

std::vector<TSectionLine> layoutHeaderLines(const THeaderFooter& header, const TPageGeometry& page,
                                            const QPaintDevice* device) {
  auto lines = stackLines(header, device);
  double total = 0;
  for (const auto& l : lines) total += l.Height;
  // With the rule at 472, two lines of 40 and a margin of 12, the first top is 472 - 80 - 12 = 380
  // and the last line ends at 460.
  shift(lines, page.HeaderRule - total - page.HFInternalMargin);
  return lines;
}

std::vector<TSectionLine> layoutFooterLines(const THeaderFooter& footer, const TPageGeometry& page,
                                            const QPaintDevice* device) {
  auto lines = stackLines(footer, device);
  shift(lines, page.FooterRule + page.HFInternalMargin);
  return lines;
}
