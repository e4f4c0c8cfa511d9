// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where things stand on a printed page. Every distance is measured from the paper's
// physical edges; millimetres become device pixels with the device's resolution.

#include <QRectF>
#include <QSizeF>

#include <vector>

class QPaintDevice;
class THeaderFooter;

// Millimetres from the paper's edges.
struct TPageMargins {
  double Left = 25;    // text column's left edge
  double Right = 15;   // text column's right edge
  double Top = 25;     // first row
  double Bottom = 25;  // no row reaches below this
  double Header = 20;  // header rule
  double Footer = 20;  // footer rule
  double LeftHFTextIndent = 2;
  double RightHFTextIndent = 2;
  double HFInternalMargin = 0.5;
};

// Device pixels, origin at the paper's top-left corner.
struct TPageGeometry {
  QSizeF Paper;
  double ColumnLeft = 0;
  double ColumnRight = 0;
  double BodyTop = 0;
  double BodyBottom = 0;
  double HeaderRule = 0;
  double FooterRule = 0;
  double HFLeft = 0;   // where left-aligned header and footer items begin
  double HFRight = 0;  // where right-aligned ones end
  double HFInternalMargin = 0;
  double RuleWidth = 0;

  static TPageGeometry compute(const QSizeF& paper, double dpiX, double dpiY,
                               const TPageMargins& margins);

  QRectF column() const {
    return {ColumnLeft, BodyTop, ColumnRight - ColumnLeft, BodyBottom - BodyTop};
  }
};

// One line of a header or footer, placed on the page.
struct TSectionLine {
  double Top = 0;
  double Height = 0;    // of the largest font used on the line
  double Baseline = 0;  // shared by all items of the line
};

// The header's lines stand above its rule, inside the internal margin; the footer's
// begin the internal margin below its rule.
std::vector<TSectionLine> layoutHeaderLines(const THeaderFooter& header, const TPageGeometry& page,
                                            const QPaintDevice* device);
std::vector<TSectionLine> layoutFooterLines(const THeaderFooter& footer, const TPageGeometry& page,
                                            const QPaintDevice* device);
