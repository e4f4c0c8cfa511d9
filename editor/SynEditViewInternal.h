// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the files of TSynEditView share, and nothing outside them includes: marker numbers,
// the undo token of a trim, the gutter's measures, and the selection kept in columns.

#include <QColor>
#include <QFont>

#include "SynEditClaims.h"
#include "SynEditView.h"

namespace SynEditViewInternal {

// Marker that flags a line changed by editing, and the bookmarks' markers.
constexpr int EditedMarker = TSynEditClaims::EditedMarker;
constexpr int BookmarkMarkerCount = TSynEditClaims::BookmarkMarkerCount;
constexpr int FirstBookmarkMarker = TSynEditClaims::FirstBookmarkMarker;

// Token of the undo-history entry that marks a step of trimmed blanks.
constexpr long TrimUndoToken = 0x7472696d;
// ... and of a step that a TSynCompactChange of the view makes and takes back.
constexpr long CompactUndoToken = 0x636d7063;

// Gutter: line numbers right-aligned in a field of at least four digits, 2 px before it
// and 7 px after it.
constexpr int GutterMinDigits = 4;
constexpr int GutterPadBefore = 2;
constexpr int GutterPadAfter = 7;
// QScintilla ends a line number this far before its margin's right edge; a coloured
// margin beside it makes up the rest of the space after the numbers.
constexpr int NumberPadding = 3;
inline const QColor GutterColor(0x3A, 0x6E, 0xA5);

// `font` with its family replaced by the face the system shows for it, looked up once per
// family and style hint: a family that is missing or an alias ("Courier New", "Terminal")
// makes every font request of its own go through the system's substitutes again, once for
// each size and weight the styles ask for. A font with the typewriter hint gets a
// fixed-pitch face, also where its own family would come out proportional; the font
// returned carries no hint, as the styles' fonts carry none.
QFont ResolvedFont(const QFont& font);

// "Terminal", 11 pixels high at 96 dots per inch. QScintilla sizes fonts in points.
inline QFont GutterFont() {
  QFont f(QStringLiteral("Terminal"));
  f.setStyleHint(QFont::TypeWriter);
  f.setPointSizeF(11.0 * 72.0 / 96.0);
  return ResolvedFont(f);
}

}  // namespace SynEditViewInternal

// Both ends of the selection as lines and columns (beyond the line end too), which stay
// put while blanks are trimmed.
struct TSynEditView::TSelectionColumns {
  bool Rectangular = false;
  int AnchorLine = 0;
  long AnchorColumn = 0;
  int CaretLine = 0;
  long CaretColumn = 0;
};
