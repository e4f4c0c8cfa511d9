// SPDX-License-Identifier: GPL-3.0-or-later
// The face the editor shows: a fixed pitch whatever face is asked for, in the text, in
// every style a highlighter gives it and in the line numbers; and for a face the system
// shows with a fixed pitch (asked for with the typewriter hint), the very face the system
// shows, however the editor asks for it.

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>

#include "FakeHighlighter.h"
#include "SynEdit.h"
#include "SynEditView.h"

namespace {

constexpr int LineNumberStyle = QsciScintillaBase::STYLE_LINENUMBER;

// The system's answer for a face asked for with the typewriter hint, as the editor asks.
QFontInfo Shown(const QString& family) {
  QFont font(family);
  font.setStyleHint(QFont::TypeWriter);
  font.setPointSize(10);
  return QFontInfo(font);
}

// An installed face that the system shows as asked for, and proportional.
QString ProportionalFace() {
  for (const QString& family : QFontDatabase::families(QFontDatabase::Latin)) {
    if (QFontDatabase::isFixedPitch(family) || !QFontDatabase::isSmoothlyScalable(family)) continue;
    const QFontInfo shown = Shown(family);
    if (shown.family() == family && !shown.fixedPitch()) return family;
  }
  return QString();
}

long TextWidth(const TSynEdit& edit, int style, const char* text) {
  return edit.view()->SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH, uintptr_t(style), text);
}

// Of the text's styles 0 to `last`, the default style and the line numbers' style, those
// whose narrowest and widest letters differ in width.
QList<int> ProportionalStyles(const TSynEdit& edit, int last) {
  QList<int> styles;
  for (int style = 0; style <= LineNumberStyle; ++style) {
    if (style > last && style != QsciScintillaBase::STYLE_DEFAULT && style != LineNumberStyle)
      continue;
    if (TextWidth(edit, style, "iiiiiiiiii") != TextWidth(edit, style, "WWWWWWWWWW") ||
        TextWidth(edit, style, "..........") != TextWidth(edit, style, "mmmmmmmmmm"))
      styles.append(style);
  }
  return styles;
}

QString StyleFace(const TSynEdit& edit, int style) {
  QByteArray name(256, '\0');
  edit.view()->SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, static_cast<unsigned long>(style),
                             static_cast<void*>(name.data()));
  return QString::fromUtf8(name.constData());
}

}  // namespace

TEST(EditorFont, EveryFaceIsShownWithAFixedPitch) {
  const QString proportional = ProportionalFace();
  ASSERT_FALSE(proportional.isEmpty()) << "no proportional face installed to ask for";
  FakeHighlighter highlighter;
  for (const QString& family : {proportional, QStringLiteral("No Such Face"),
                                QStringLiteral("Courier New"), QStringLiteral("Courier")}) {
    SCOPED_TRACE(family.toStdString());
    TSynEdit edit;
    edit.setLines({"iiii WWWW", "return x;"});
    edit.setFontName(family);
    edit.show();
    EXPECT_EQ(ProportionalStyles(edit, 0), QList<int>());
    // The highlighter's styles (bold and italic ones among them) take the face too.
    edit.setHighlighter(&highlighter);
    EXPECT_EQ(ProportionalStyles(edit, int(highlighter.Attributes().size())), QList<int>());
    edit.setHighlighter(nullptr);
  }
}

TEST(EditorFont, AFixedPitchFaceIsTheOneTheSystemShows) {
  for (const QString& family : {QStringLiteral("Courier New"), QStringLiteral("Courier"),
                                QStringLiteral("DejaVu Sans Mono")}) {
    SCOPED_TRACE(family.toStdString());
    const QFontInfo shown = Shown(family);
    if (!shown.fixedPitch()) continue;  // a stand-in then, as the test above shows
    TSynEdit edit;
    edit.setFontName(family);
    edit.show();
    EXPECT_EQ(StyleFace(edit, QsciScintillaBase::STYLE_DEFAULT), shown.family());
  }
  // The line numbers ask for "Terminal", which few systems have under that name.
  const QFontInfo terminal = Shown(QStringLiteral("Terminal"));
  if (terminal.fixedPitch()) {
    TSynEdit edit;
    edit.show();
    EXPECT_EQ(StyleFace(edit, LineNumberStyle), terminal.family());
  }
}
