// SPDX-License-Identifier: GPL-3.0-or-later
#include "SynLexerAdapter.h"

#include <algorithm>
#include <cstring>

#include <Qsci/qsciscintilla.h>

#include "SynHighlighter.h"

namespace {

QColor ToQColor(std::uint32_t rgb) {
  return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Scintilla measures a run of one style once and keeps its widths when the run is shorter
// than 30 characters; a longer run, such as a string of several words, is measured again
// each time its line is laid out (on every keystroke in it). The words of a token this
// long, each with the blanks after it, take the token's style and a twin of it (a style
// that looks the same) in turn, so that the token is measured word by word and each word
// once.
constexpr long LongRun = 30;
// Styles from 32 on are Scintilla's own (default, line numbers, ...).
constexpr int FirstPredefinedStyle = 32;

}  // namespace

TSynLexerAdapter::TSynLexerAdapter(TSynCustomHighlighter* highlighter, QObject* parent)
    : QsciLexerCustom(parent),
      FHighlighter(highlighter),
      FLanguage(QByteArray::fromStdString(highlighter->LanguageName())) {
  const bool* ident = FHighlighter->IdentifierChars();
  for (int c = 1; c < 256; ++c) {
    if (ident[c]) FWordChars.append(char(c));
  }
}

TSynLexerAdapter::~TSynLexerAdapter() = default;

const char* TSynLexerAdapter::language() const { return FLanguage.constData(); }

int TSynLexerAdapter::styleCount() const { return int(FHighlighter->Attributes().size()) + 1; }

int TSynLexerAdapter::twinOf(int style) const {
  return 2 * styleCount() <= FirstPredefinedStyle ? style + styleCount() : style;
}

QString TSynLexerAdapter::description(int style) const {
  // QScintilla sets up every style that has a description: the twins share their names.
  if (style >= styleCount() && twinOf(style - styleCount()) == style) style -= styleCount();
  if (style == DefaultStyle) return QStringLiteral("Default");
  const auto& attrs = FHighlighter->Attributes();
  if (style - 1 < int(attrs.size())) return QString::fromStdString(attrs[style - 1]->Name());
  return QString();
}

const char* TSynLexerAdapter::wordCharacters() const { return FWordChars.constData(); }

int TSynLexerAdapter::styleOfAttribute(const TSynHighlighterAttributes* attribute) const {
  // No attribute (index -1) is the default style.
  return FHighlighter->AttributeIndex(attribute) + 1;
}

void TSynLexerAdapter::applyAttributes(const QFont& baseFont, const QColor& textColor,
                                       const QColor& paper) {
  // Text whose background is "none" shows the Space attribute's background if it has one,
  // else the editor's own.
  QColor defaultPaper = paper;
  if (TSynHighlighterAttributes* space = FHighlighter->DefaultAttribute(SYN_ATTR_WHITESPACE)) {
    if (space->Background()) defaultPaper = ToQColor(*space->Background());
  }
  setDefaultFont(baseFont);
  setDefaultColor(textColor);
  setDefaultPaper(defaultPaper);
  // A style and its twin always look the same.
  auto setLook = [this](int style, const QFont& font, const QColor& color, const QColor& paper) {
    for (const int s : {style, twinOf(style)}) {
      setFont(font, s);
      setColor(color, s);
      setPaper(paper, s);
    }
  };
  setLook(DefaultStyle, baseFont, textColor, defaultPaper);
  setEolFill(true, DefaultStyle);

  const auto& attrs = FHighlighter->Attributes();
  for (size_t i = 0; i < attrs.size(); ++i) {
    const TSynHighlighterAttributes* a = attrs[i];
    QFont f = baseFont;
    f.setBold(a->Style() & fsBold);
    f.setItalic(a->Style() & fsItalic);
    f.setUnderline(a->Style() & fsUnderline);
    f.setStrikeOut(a->Style() & fsStrikeOut);
    setLook(int(i) + 1, f, a->Foreground() ? ToQColor(*a->Foreground()) : textColor,
            a->Background() ? ToQColor(*a->Background()) : defaultPaper);
  }
}

TSynLexerAdapter::TLineRange TSynLexerAdapter::shownLines() const {
  QsciScintilla* ed = editor();
  const long lastLine = ed->SendScintilla(QsciScintilla::SCI_GETLINECOUNT) - 1;
  const long top = ed->SendScintilla(QsciScintilla::SCI_GETFIRSTVISIBLELINE);
  // The line cut off at the bottom of the window counts as shown.
  const long onScreen = std::max(1L, long(ed->SendScintilla(QsciScintilla::SCI_LINESONSCREEN)));
  const long first = ed->SendScintilla(QsciScintilla::SCI_DOCLINEFROMVISIBLE, top);
  const long last = ed->SendScintilla(QsciScintilla::SCI_DOCLINEFROMVISIBLE, top + onScreen);
  return {std::min(first, lastLine), std::min(last, lastLine)};
}

void TSynLexerAdapter::styleText(int start, int end) {
  QsciScintilla* ed = editor();
  if (!ed || !FHighlighter) return;

  // QScintilla asks for everything from the first line not yet styled up to the end of
  // what it paints.
  long first = ed->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, long(start));
  long last = ed->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, long(end));
  if (!FHighlighter->IndependentLines()) {
    styleLines(first, last, true);
    return;
  }
  // Every line's scan begins in the reset state, so only the lines on screen are
  // coloured, however far the styled part of the document lies above them. When lines
  // above are skipped, the end of the styled part goes back to where it was, so that
  // they are coloured once they are shown.
  const TLineRange shown = shownLines();
  const bool skipped = first < shown.First;
  first = std::max(first, shown.First);
  last = std::min(last, shown.Last);
  if (first <= last) styleLines(first, last, false);
  if (skipped) ed->SendScintilla(QsciScintilla::SCI_STARTSTYLING, long(start));
}

void TSynLexerAdapter::styleLines(long line, long lastLine, bool carryState) {
  QsciScintilla* ed = editor();
  const long lineCount = ed->SendScintilla(QsciScintilla::SCI_GETLINECOUNT);
  const long docLength = ed->SendScintilla(QsciScintilla::SCI_GETLENGTH);
  const long from = ed->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line);

  // The state stored with a line is the state in which its scan begins; line 0 always
  // begins from the reset state, and so does every line of a highlighter whose lines are
  // independent.
  std::uintptr_t state;
  if (line == 0 || !carryState) {
    FHighlighter->ResetLineState();
    state = FHighlighter->LineState();
  } else {
    state = std::uintptr_t(ed->SendScintilla(QsciScintilla::SCI_GETLINESTATE, line));
  }

  // One view of the document from the first line on; styles are collected in one buffer
  // and handed over in one call.
  const char* doc = reinterpret_cast<const char*>(
      ed->SendScintilla(QsciScintilla::SCI_GETRANGEPOINTER, from, docLength - from));
  QByteArray styles;
  auto appendStyle = [&styles](long count, char style) {
    const qsizetype at = styles.size();
    styles.resize(at + count);
    std::memset(styles.data() + at, style, size_t(count));
  };
  auto appendCut = [&styles](const char* token, long count, char style, char twin) {
    const qsizetype at = styles.size();
    styles.resize(at + count);
    char* out = styles.data() + at;
    char current = style;
    for (long i = 0; i < count; ++i) {
      if (i > 0 && token[i] != ' ' && token[i - 1] == ' ')
        current = current == style ? twin : style;
      out[i] = current;
    }
  };
  const TSynHighlighterAttributes* lastAttribute = nullptr;
  char style = char(DefaultStyle);
  char twin = char(twinOf(DefaultStyle));
  QByteArray text;
  long pos = from;
  for (; line < lineCount; ++line) {
    const char* lineText = doc + (pos - from);
    const char* lf = static_cast<const char*>(std::memchr(lineText, '\n', docLength - pos));
    const long length = lf ? long(lf - lineText) : docLength - pos;
    const long next = lf ? pos + length + 1 : docLength;

    // The scanner reads up to a terminating NUL: give it a terminated copy of the line.
    text.resize(length);
    std::memcpy(text.data(), lineText, size_t(length));
    FHighlighter->SetLineState(state);
    FHighlighter->StartLine(text.constData(), std::int32_t(line));
    long styled = 0;
    while (!FHighlighter->AtLineEnd()) {
      const TSynHighlighterAttributes* attribute = FHighlighter->TokenAttribute();
      if (attribute != lastAttribute) {
        lastAttribute = attribute;
        style = char(styleOfAttribute(attribute));
        twin = char(twinOf(style));
      }
      FHighlighter->NextToken();
      // A token ends where the next one (or the end-of-line token) starts.
      const long tokenEnd = FHighlighter->TokenStart();
      if (tokenEnd - styled >= LongRun) {
        appendCut(text.constData() + styled, tokenEnd - styled, style, twin);
        styled = tokenEnd;
      } else if (tokenEnd > styled) {
        appendStyle(tokenEnd - styled, style);
        styled = tokenEnd;
      }
    }
    // Anything after an embedded NUL, and the line break itself, get the default style.
    appendStyle(next - pos - styled, char(DefaultStyle));
    pos = next;

    if (line >= lastLine && !carryState) break;
    const std::uintptr_t after = FHighlighter->LineState();
    if (line + 1 >= lineCount) break;
    const std::uintptr_t stored =
        std::uintptr_t(ed->SendScintilla(QsciScintilla::SCI_GETLINESTATE, line + 1));
    if (line >= lastLine && stored == after) break;
    if (stored != after) ed->SendScintilla(QsciScintilla::SCI_SETLINESTATE, line + 1, long(after));
    state = after;
  }

  startStyling(int(from));
  ed->SendScintilla(QsciScintilla::SCI_SETSTYLINGEX, long(styles.size()), styles.constData());
}
