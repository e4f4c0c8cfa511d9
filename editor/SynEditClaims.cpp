// SPDX-License-Identifier: GPL-3.0-or-later
#include "SynEditClaims.h"

#include <Qsci/qsciscintillabase.h>

namespace {

// Scintilla has five margins, of which the control has the first two.
constexpr int FirstFeatureMargin = 2;
constexpr int LastMargin = 4;
// After the bookmarks, up to the control's edited-line marker.
constexpr int FirstFeatureMarker =
    TSynEditClaims::FirstBookmarkMarker + TSynEditClaims::BookmarkMarkerCount;
constexpr int LastFeatureMarker = TSynEditClaims::EditedMarker - 1;
static_assert(TSynEditClaims::EditedMarker < QsciScintillaBase::SC_MARKNUM_FOLDEREND);
// The containers' indicators, below those of input methods.
constexpr int FirstFeatureIndicator = QsciScintillaBase::INDIC_CONTAINER;
constexpr int LastFeatureIndicator = QsciScintillaBase::INDIC_IME - 1;

}  // namespace

TSynEditClaims::TSynEditClaims()
    : FMargins{FirstFeatureMargin, LastMargin, {}},
      FMarkers{FirstFeatureMarker, LastFeatureMarker, {}},
      FIndicators{FirstFeatureIndicator, LastFeatureIndicator, {}} {}

int TSynEditClaims::claim(TPool& pool, const QString& name) {
  const auto known = pool.Claimed.constFind(name);
  if (known != pool.Claimed.constEnd()) return *known;
  if (pool.Next > pool.Last) return -1;
  pool.Claimed.insert(name, pool.Next);
  return pool.Next++;
}
