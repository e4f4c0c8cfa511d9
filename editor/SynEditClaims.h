// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The QScintilla numbers that the features of one view share: margins, markers and
// indicators, handed out by name at run time. A name gets the next free number the first
// time it is claimed and that same number on every later claim for the life of the view,
// so a feature that is attached again (colouring off and on) finds its numbers again and
// no two names ever share one. Margins are shown in the order of their numbers: features
// claimed earlier stand nearer the line numbers.
//
// The control keeps its own numbers out of the pools: margins 0 and 1 (the line numbers
// and the strip after them), markers 0-9 (the bookmarks) and 24 (edited lines), Scintilla's
// fold markers 25-31 (SC_MARKNUM_FOLDEREND and up, for any fold margin to use as Scintilla
// defines them), and indicators 0-7 (the lexers').

#include <QHash>
#include <QString>

class TSynEditClaims {
public:
  TSynEditClaims();

  // The number for `name`; -1 once every number of its kind is taken.
  int margin(const QString& name) { return claim(FMargins, name); }
  int marker(const QString& name) { return claim(FMarkers, name); }
  int indicator(const QString& name) { return claim(FIndicators, name); }

  // The control's own numbers (see above).
  static constexpr int FirstBookmarkMarker = 0;
  static constexpr int BookmarkMarkerCount = 10;
  static constexpr int EditedMarker = 24;

private:
  struct TPool {
    int Next;
    int Last;
    QHash<QString, int> Claimed;
  };
  static int claim(TPool& pool, const QString& name);

  TPool FMargins;
  TPool FMarkers;
  TPool FIndicators;
};
