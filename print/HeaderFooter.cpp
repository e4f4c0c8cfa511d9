// SPDX-License-Identifier: GPL-3.0-or-later
#include "HeaderFooter.h"

#include <algorithm>

// Builds a section's list of items, each holding its own copy of a font, so later changes to
// DefaultFont affect only items added afterwards.
TPrintFont TPrintFont::defaultFont() {
  TPrintFont f;
  f.Font = QFont(QStringLiteral("Arial"));
  f.Font.setPointSize(10);
  f.Color = Qt::black;
  return f;
}

THeaderFooter::THeaderFooter() : DefaultFont(TPrintFont::defaultFont()) {}

void THeaderFooter::clear() { FItems.clear(); }

void THeaderFooter::add(const QString& text, const TPrintFont* font, THFAlignment alignment,
                        int lineNumber) {
  FItems.push_back({text, font ? *font : DefaultFont, alignment, lineNumber});
}

int THeaderFooter::lineCount() const {
  int n = 0;
  for (const auto& item : FItems) n = std::max(n, item.LineNumber);
  return n;
}
