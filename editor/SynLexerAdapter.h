#pragma once

// Plugs a TSynCustomHighlighter into QScintilla: styles the lines QScintilla asks for by
// scanning them with the highlighter, carrying the line state from line to line.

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
  int styleOfAttribute(const TSynHighlighterAttributes* attribute) const;

  TSynCustomHighlighter* FHighlighter;
  QByteArray FWordChars;
};
