#include "SynLexerAdapter.h"

#include <cstring>

#include <Qsci/qsciscintilla.h>

#include "SynHighlighter.h"

namespace {

QColor ToQColor(std::uint32_t rgb) {
  return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace

TSynLexerAdapter::TSynLexerAdapter(TSynCustomHighlighter* highlighter, QObject* parent)
    : QsciLexerCustom(parent), FHighlighter(highlighter) {
  const bool* ident = FHighlighter->IdentifierChars();
  for (int c = 1; c < 256; ++c) {
    if (ident[c]) FWordChars.append(char(c));
  }
}

TSynLexerAdapter::~TSynLexerAdapter() = default;

const char* TSynLexerAdapter::language() const { return "LambdaMOO"; }

QString TSynLexerAdapter::description(int style) const {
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
  setFont(baseFont, DefaultStyle);
  setColor(textColor, DefaultStyle);
  setPaper(defaultPaper, DefaultStyle);
  setEolFill(true, DefaultStyle);

  const auto& attrs = FHighlighter->Attributes();
  for (size_t i = 0; i < attrs.size(); ++i) {
    const TSynHighlighterAttributes* a = attrs[i];
    const int style = int(i) + 1;
    QFont f = baseFont;
    f.setBold(a->Style() & fsBold);
    f.setItalic(a->Style() & fsItalic);
    f.setUnderline(a->Style() & fsUnderline);
    f.setStrikeOut(a->Style() & fsStrikeOut);
    setFont(f, style);
    setColor(a->Foreground() ? ToQColor(*a->Foreground()) : textColor, style);
    setPaper(a->Background() ? ToQColor(*a->Background()) : defaultPaper, style);
  }
}

void TSynLexerAdapter::styleText(int start, int end) {
  QsciScintilla* ed = editor();
  if (!ed || !FHighlighter) return;

  const long lineCount = ed->SendScintilla(QsciScintilla::SCI_GETLINECOUNT);
  const long docLength = ed->SendScintilla(QsciScintilla::SCI_GETLENGTH);
  long line = ed->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, long(start));
  const long lastLine = ed->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, long(end));
  const long from = ed->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line);

  // The state stored with a line is the state in which its scan begins; line 0 always
  // begins from the reset state.
  std::uintptr_t state;
  if (line == 0) {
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
  const TSynHighlighterAttributes* lastAttribute = nullptr;
  char style = char(DefaultStyle);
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
      }
      FHighlighter->NextToken();
      // A token ends where the next one (or the end-of-line token) starts.
      const long tokenEnd = FHighlighter->TokenStart();
      if (tokenEnd > styled) {
        appendStyle(tokenEnd - styled, style);
        styled = tokenEnd;
      }
    }
    // Anything after an embedded NUL, and the line break itself, get the default style.
    appendStyle(next - pos - styled, char(DefaultStyle));
    pos = next;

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
