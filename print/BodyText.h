// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The document's lines as the printout draws them: tabs expanded, cut into runs of one
// format by the highlighter, measured in the body font and wrapped to the text column.

#include "SynHighlighter.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class QPaintDevice;

struct TTextFormat {
  TFontStyles Style = 0;
  QColor Foreground = Qt::black;
  QColor Background = Qt::white;
};

struct TTextRun {
  int Start = 0;
  int Length = 0;
  TTextFormat Format;
};

struct TBodyLine {
  QString Text;
  std::vector<TTextRun> Runs;  // cover the text in order
};

// Replaces each tab by blanks up to the next multiple of `tabWidth` columns.
QByteArray expandTabs(const QByteArray& line, int tabWidth);

// One run per line in `plain` without a highlighter; with one, the tokens of each line in
// their attribute's style and colours, each line scanned from the state the one before
// it ended in. A colour of "none" and text without an attribute take `plain`'s colours.
// `colors` off keeps the styles but prints everything in `plain`'s colours.
std::vector<TBodyLine> scanLines(const QList<QByteArray>& lines, TSynCustomHighlighter* highlighter,
                                 const TTextFormat& plain, bool colors);

// The body font in each combination of styles, bound to the printing device.
class TBodyFonts {
public:
  TBodyFonts(const QFont& base, const QPaintDevice* device);

  const QFont& font(TFontStyles style) const { return FVariants[style & 15].Font; }
  const QFontMetricsF& metrics(TFontStyles style) const { return *FVariants[style & 15].Metrics; }
  double rowHeight() const { return metrics(0).lineSpacing(); }
  double ascent() const { return metrics(0).ascent(); }

private:
  struct TVariant {
    QFont Font;
    std::optional<QFontMetricsF> Metrics;
  };
  std::array<TVariant, 16> FVariants;
};

// Advance of every character of the line in its run's font.
std::vector<double> characterAdvances(const TBodyLine& line, const TBodyFonts& fonts);

struct TRowSpan {
  int Start = 0;
  int Length = 0;
};

// Cuts a line into rows no wider than `width`, between words where it can: after the
// last blank that fits, else before the first character that does not fit. Every row
// holds at least one character; an empty line is one empty row.
std::vector<TRowSpan> wrapLine(const QString& text, const std::vector<double>& advances,
                               double width);
