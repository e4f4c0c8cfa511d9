// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A printout laid out for one device: every page's header, footer and body rows are
// placed before the first page is painted, so the page count is known on page 1.

#include "BodyText.h"
#include "HeaderFooter.h"
#include "PageGeometry.h"
#include "PrintMacros.h"

#include <QColor>
#include <QFont>
#include <QSizeF>

#include <vector>

class QPainter;
class QPaintDevice;

struct TPrintoutSettings {
  THeaderFooter Header;
  THeaderFooter Footer;
  TPageMargins Margins;
  QFont BodyFont;
  QColor PageColor = Qt::white;
  bool LineNumbers = false;
  bool LineNumbersInMargin = false;
  bool Wrap = true;
  // Date, time and title of the job; page numbers are filled in per page.
  TMacroValues Macros;
};

struct TBodyRow {
  int Line = 0;  // index into the document's lines
  TRowSpan Span;
  bool First = true;  // the line's first row, the one that carries its number
  double Top = 0;
};

class TPrintout {
public:
  // `paper` is the paper's size in the device's pixels.
  TPrintout(TPrintoutSettings settings, std::vector<TBodyLine> lines, const QSizeF& paper,
            const QPaintDevice* device);

  int pageCount() const { return int(FPages.size()); }
  const std::vector<TBodyRow>& pageRows(int index) const { return FPages[index]; }
  const TPageGeometry& geometry() const { return FGeometry; }
  const std::vector<TSectionLine>& headerLines() const { return FHeaderLines; }
  const std::vector<TSectionLine>& footerLines() const { return FFooterLines; }
  double rowHeight() const { return FFonts.rowHeight(); }
  // Left edge of the text and right end of the line numbers.
  double textLeft() const { return FTextLeft; }

  // Paints page `index` (from 0) with the painter's origin at the paper's top-left corner.
  void paintPage(QPainter& painter, int index) const;

private:
  void paginate();
  void paintSection(QPainter& painter, const THeaderFooter& section,
                    const std::vector<TSectionLine>& lines, double rule,
                    const TMacroValues& values) const;
  void paintRow(QPainter& painter, const TBodyRow& row) const;
  QString lineNumberText(int line) const;

  TPrintoutSettings FSettings;
  std::vector<TBodyLine> FLines;
  std::vector<std::vector<double>> FAdvances;
  TBodyFonts FFonts;
  TPageGeometry FGeometry;
  std::vector<TSectionLine> FHeaderLines;
  std::vector<TSectionLine> FFooterLines;
  double FTextLeft = 0;
  std::vector<std::vector<TBodyRow>> FPages;
};
