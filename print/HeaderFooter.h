// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The header and footer sections of a printout: ordered lists of text items, each with its
// own font, alignment and line. The texts may hold macros, expanded per page.

#include <QColor>
#include <QFont>
#include <QString>

#include <vector>

// A font object as the items keep it: face, size, style and colour.
struct TPrintFont {
  QFont Font;
  QColor Color = Qt::black;

  // Arial, 10 points, black.
  static TPrintFont defaultFont();
};

enum class THFAlignment { Left = 0, Right = 1, Center = 2 };

struct THeaderFooterItem {
  QString Text;
  TPrintFont Font;
  THFAlignment Alignment = THFAlignment::Left;
  int LineNumber = 1;  // counted from 1 at the section's top
};

class THeaderFooter {
public:
  THeaderFooter();

  // Font of items added without one of their own.
  TPrintFont DefaultFont;
  // The rule between the section and the body.
  QColor LineColor = Qt::black;

  void clear();
  // Adds an item; it keeps a copy of `font`, or of DefaultFont when `font` is null.
  void add(const QString& text, const TPrintFont* font, THFAlignment alignment, int lineNumber);

  const std::vector<THeaderFooterItem>& items() const { return FItems; }
  // The number of lines the section occupies: the highest line number in use.
  int lineCount() const;

private:
  std::vector<THeaderFooterItem> FItems;
};
