// SPDX-License-Identifier: GPL-3.0-or-later
// Fonts, colours and the gutter: the highlighter's styles or plain text in the base font,
// the line numbers in their own font and a field as wide as the line count needs, and the
// horizontal scroll range set before the first paint.

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QList>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <limits>

#include "SynEditView.h"
#include "SynEditViewInternal.h"
#include "SynHighlighter.h"
#include "SynLexerAdapter.h"
#include "SystemFonts.h"

using namespace SynEditViewInternal;

namespace {

// Fixed-pitch faces to show in the place of one that came out proportional: first the
// faces with Courier New's widths (a line then takes the room it takes on Windows), then
// the system's own fixed face and other common ones.
QStringList FixedPitchStandIns() {
  QStringList families = {QStringLiteral("Liberation Mono"),
                          QStringLiteral("Cousine"),
                          QFontDatabase::systemFont(QFontDatabase::FixedFont).family(),
                          QStringLiteral("DejaVu Sans Mono"),
                          QStringLiteral("Nimbus Mono PS"),
                          QStringLiteral("Noto Sans Mono"),
                          QStringLiteral("Consolas"),
                          QStringLiteral("Lucida Console")};
  // Then any installed fixed-pitch face that draws Latin text at every size.
  for (const QString& family : QFontDatabase::families(QFontDatabase::Latin)) {
    if (QFontDatabase::isFixedPitch(family) && QFontDatabase::isSmoothlyScalable(family))
      families.append(family);
  }
  return families;
}

// The face the system shows for `font`. A font that asks for a fixed pitch (the typewriter
// hint) may still come out proportional where its family is missing: Wine, with no Courier
// faces of its own, shows the first face it has, a serif one, for every face it lacks.
// Such a font gets the first fixed-pitch face installed.
QString ShownFace(const QFont& font) {
  const bool fixedWanted = font.styleHint() == QFont::TypeWriter;
  if (fixedWanted && !StyleHintChoosesFace()) {
    // Asked as the styles will ask for it, without the hint (QScintilla names a family,
    // size and weight only): the face loaded to answer is then the one the text is painted
    // in, not a second copy of it loaded for a font that differs by its hint alone.
    QFont plain = font;
    plain.setStyleHint(QFont::AnyStyle, font.styleStrategy());
    const QFontInfo shown(plain);
    if (shown.fixedPitch()) return shown.family();
  }
  const QFontInfo shown(font);
  if (shown.fixedPitch() || !fixedWanted) return shown.family();
  for (const QString& family : FixedPitchStandIns()) {
    QFont standIn = font;
    standIn.setFamily(family);
    const QFontInfo standInShown(standIn);
    if (standInShown.fixedPitch()) return standInShown.family();
  }
  return shown.family();
}

}  // namespace

QFont SynEditViewInternal::ResolvedFont(const QFont& font) {
  static QHash<QString, QString> faces;
  const QString key = font.family() + QLatin1Char('/') + QString::number(int(font.styleHint()));
  auto face = faces.constFind(key);
  if (face == faces.cend()) face = faces.insert(key, ShownFace(font));
  QFont resolved = font;
  resolved.setFamily(*face);
  // Named, the face needs the hint no more, and the styles paint without one (QScintilla
  // names a family, size and weight only): a font measured with it would be one of its
  // own, loaded beside the one the text and the line numbers are painted in.
  resolved.setStyleHint(QFont::AnyStyle, font.styleStrategy());
  return resolved;
}

void TSynEditView::setHighlighter(TSynCustomHighlighter* highlighter) {
  if (highlighter == FHighlighter) return;
  if (FHighlighter) FHighlighter->RemoveChangeHook(FHookId);
  FHighlighter = highlighter;
  // A changed attribute repaints the text in its new colours and style.
  if (FHighlighter) FHookId = FHighlighter->AddChangeHook([this] { applyFonts(); });
  TSynLexerAdapter* old = FLexer;
  FLexer = highlighter ? new TSynLexerAdapter(highlighter, this) : nullptr;
  setLexer(FLexer);
  delete old;
  if (!FLexer) {
    // Plain text: the default word characters.
    SendScintilla(SCI_SETCHARSDEFAULT);
  }
  // Before the first paint the styles are made once, when the text or the screen needs
  // them, however many settings change before that.
  if (!FFontsPending) applyFonts();
}

void TSynEditView::setBaseFont(const QFont& font) {
  FFont = font;
  if (!FFontsPending) applyFonts();
}

void TSynEditView::ensureFonts() {
  if (FFontsPending) applyFonts();
}

void TSynEditView::applyFonts() {
  FFontsPending = false;
  const QColor text = palette().color(QPalette::WindowText);
  const QColor paper = palette().color(QPalette::Base);
  const QFont font = ResolvedFont(FFont);
  if (FLexer) {
    FLexer->applyAttributes(font, text, paper);
    // Re-applying the lexer makes QScintilla take over the new style settings.
    setLexer(FLexer);
  } else {
    setFont(font);
    setColor(text);
    setPaper(paper);
    // Every style takes the default style's font and colours, and all text the default
    // style: text that was coloured looks exactly like text that never was.
    SendScintilla(SCI_STYLECLEARALL);
    SendScintilla(SCI_CLEARDOCUMENTSTYLE);
  }
  // Line numbers keep their own font and colours whatever the lexer sets.
  setMarginsBackgroundColor(GutterColor);
  setMarginsForegroundColor(Qt::white);
  setMarginsFont(GutterFont());
  FGutterDigits = 0;
  updateGutterWidth();
  SendScintilla(SCI_COLOURISE, 0L, -1L);
}

// What a style's text is measured in: its font's name, size, weight and slant.
QByteArray TSynEditView::styleFace(int style) const {
  char name[256] = {};
  SendScintilla(SCI_STYLEGETFONT, static_cast<unsigned long>(style), static_cast<void*>(name));
  QByteArray face(name);
  for (const unsigned int message :
       {SCI_STYLEGETSIZEFRACTIONAL, SCI_STYLEGETWEIGHT, SCI_STYLEGETITALIC, SCI_STYLEGETCASE})
    face += '/' + QByteArray::number(query(message, static_cast<unsigned long>(style)));
  return face;
}

void TSynEditView::presetScrollWidth() {
  // Scintilla widens the horizontal scroll range to the widest line it has painted, a
  // moment after the paint: a first screen wider than the window would bring the scroll
  // bar in only then, and the window would be laid out and painted a second time. The
  // lines of the first screen set the range before anything is shown (the font is fixed
  // pitch: columns times the width of one); wider lines further down widen it as before.
  ensureFonts();
  constexpr int FirstScreenLines = 200;
  const int lines = std::min(physicalLineCount(), FirstScreenLines);
  long columns = 0;
  for (int l = 0; l < lines; ++l) {
    columns = std::max(columns, query(SCI_GETCOLUMN, static_cast<unsigned long>(lineEndPos(l))));
  }
  // Widths come whole from Scintilla: a run of characters gives the fractional advance,
  // and the widest style counts (bold and italic faces may round differently). Styles
  // that share a face measure alike, so each face is measured once.
  static const QByteArray run(64, 'W');
  const int lastStyle = FLexer ? int(STYLE_DEFAULT) : 0;
  long runWidth = 0;
  QList<QByteArray> faces;
  for (int style = 0; style <= lastStyle; ++style) {
    const QByteArray face = styleFace(style);
    if (faces.contains(face)) continue;
    faces.append(face);
    runWidth =
        std::max(runWidth, long(SendScintilla(SCI_TEXTWIDTH, uintptr_t(style), run.constData())));
  }
  // Rounded up, and a pixel to spare: too wide by a pixel shows nothing, too narrow
  // brings the second paint back.
  const long width = std::min<long>((columns * (runWidth + 1) + run.size() - 1) / run.size() + 1,
                                    std::numeric_limits<int>::max());
  SendScintilla(SCI_SETSCROLLWIDTH, std::max(1L, width));
}

void TSynEditView::updateGutterWidth() {
  const int digits = std::max(GutterMinDigits, int(QString::number(lines()).size()));
  if (digits == FGutterDigits) return;
  FGutterDigits = digits;
  const int field = QFontMetrics(GutterFont()).horizontalAdvance(QString(digits, QLatin1Char('9')));
  setMarginWidth(0, GutterPadBefore + field + NumberPadding);
}

namespace {

// A bookmark's sign: its digit in white on a green tile, as wide as the fault signs.
constexpr int BookmarkSignSize = 11;
constexpr int BookmarkMarginWidth = BookmarkSignSize + 4;
const QColor BookmarkColor(0x1E, 0x8C, 0x3C);

QImage BookmarkSign(int digit) {
  QImage image(BookmarkSignSize, BookmarkSignSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(BookmarkColor);
  QPainter p(&image);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(10);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(image.rect(), Qt::AlignCenter, QString::number(digit));
  return image;
}

}  // namespace

void TSynEditView::defineBookmarkSigns() {
  // Claimed first, the bookmarks' margin stands next to the line numbers.
  FBookmarkMargin = FClaims.margin(QStringLiteral("bookmarks"));
  long mask = 0;
  for (int n = 0; n < BookmarkMarkerCount; ++n) mask |= 1L << (FirstBookmarkMarker + n);
  setMarginType(FBookmarkMargin, SymbolMargin);
  setMarginMarkerMask(FBookmarkMargin, int(mask));
  setMarginWidth(FBookmarkMargin, 0);
}

// Drawn when the first bookmark is set: most sessions set none, and the signs' font would
// be loaded at start-up for nothing.
void TSynEditView::drawBookmarkSigns() {
  if (FBookmarkSignsDrawn) return;
  FBookmarkSignsDrawn = true;
  for (int n = 0; n < BookmarkMarkerCount; ++n)
    markerDefine(BookmarkSign(n), FirstBookmarkMarker + n);
}

void TSynEditView::updateBookmarkMargin() {
  long mask = 0;
  for (int n = 0; n < BookmarkMarkerCount; ++n) mask |= 1L << (FirstBookmarkMarker + n);
  const bool any = query(SCI_MARKERNEXT, 0, mask) >= 0;
  setMarginWidth(FBookmarkMargin, any ? BookmarkMarginWidth : 0);
}
