// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Plugs a TSynCustomHighlighter into QScintilla: styles the lines QScintilla asks for by
// scanning them with the highlighter. A highlighter whose lines are independent has only
// the lines on screen coloured; any other carries the line state from line to line.

#include <Qsci/qscilexercustom.h>

#include <QColor>
#include <QFont>

class TSynCustomHighlighter;
class TSynHighlighterAttributes;

class TSynLexerAdapter : public QsciLexerCustom {
  Q_OBJECT
public:
  TSynLexerAdapter(TSynCustomHighlighter* highlighter, QObject* parent);
  ~TSynLexerAdapter() override;

  // The highlighter's LanguageName().
  const char* language() const override;
  QString description(int style) const override;
  const char* wordCharacters() const override;
  void styleText(int start, int end) override;

  // Recomputes every style's font and colours from the attributes and the editor's font.
  void applyAttributes(const QFont& baseFont, const QColor& textColor, const QColor& paper);

  TSynCustomHighlighter* highlighter() const { return FHighlighter; }

  // Style 0 is text without an attribute; attribute i of the highlighter is style i + 1.
  static constexpr int DefaultStyle = 0;

private:
  struct TLineRange {
    long First;
    long Last;
  };

  int styleOfAttribute(const TSynHighlighterAttributes* attribute) const;
  // The styles of the attributes and the default style, and the look-alike twin of one
  // (itself when there is no room for twins).
  int styleCount() const;
  int twinOf(int style) const;
  // The document lines in the window, the one cut off at the bottom included.
  TLineRange shownLines() const;
  // Styles lines `line` to `lastLine` in one pass. With `carryState` each line begins in
  // the state stored with it, and the scan goes on past `lastLine` until a line's stored
  // state matches the state the line above it ended in.
  void styleLines(long line, long lastLine, bool carryState);

  TSynCustomHighlighter* FHighlighter;
  QByteArray FLanguage;
  QByteArray FWordChars;
};
