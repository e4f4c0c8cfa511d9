// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How a feature attaches to the editor control without the control knowing it: a
// language's editing aids, the marks of a code check. A feature derives from
// TSynEditFeature and stays attached to its view for as long as it exists: the view tells
// it of the edits and offers it the keys. Its margins, markers and indicators are the
// ones TSynEditClaims gives it; a feature that goes takes its margins and marks with it.
//
// The notices are those the control takes from Scintilla anyway, so a feature costs no
// notification of its own: the one before each edit (the one after it is kept from
// QScintilla's costly accessibility bridge while no assistive tool listens), the end of
// the edit's bookkeeping, and a whole new text put in place without edit notices.

#include <QPointer>

#include <initializer_list>

class QKeyEvent;
class TSynEditView;

class TSynEditFeature {
public:
  // Attaches to `view` at once and detaches when destroyed (unless the view went first).
  explicit TSynEditFeature(TSynEditView* view);
  virtual ~TSynEditFeature();
  TSynEditFeature(const TSynEditFeature&) = delete;
  TSynEditFeature& operator=(const TSynEditFeature&) = delete;

  // Scintilla is about to insert `length` bytes at `position` (inserting) or delete
  // `length` bytes there. The edit announced before this one is complete by now.
  virtual void editAnnounced(long /*position*/, long /*length*/, bool /*inserting*/) {}
  // The control has settled the user's edit (edited lines marked, change event raised).
  virtual void editSettled() {}
  // The program replaced the whole text: no edit notices came for it, and every marker
  // and indicator went with the old text.
  virtual void textLoaded() {}
  // A key press, or the ShortcutOverride that asks whether the editor takes a key before
  // the window's shortcuts (tell them apart by the event's type). Returning true takes the
  // event: neither the control's key bindings nor the other features see it. A feature
  // takes only keys that are bound to nothing, or that it needs only while its own popup
  // is open, so the control's bindings keep their meaning.
  virtual bool keyFilter(QKeyEvent* /*key*/) { return false; }

private:
  QPointer<TSynEditView> FAttachedTo;
};

// The QScintilla numbers of the control and of every feature, in one table so two of them
// never take the same margin, marker or indicator.
struct TSynEditClaims {
  // Margins (Scintilla has five): the line numbers, and the coloured strip after them.
  static constexpr int LineNumberMargin = 0;
  static constexpr int GutterPadMargin = 1;
  // Fault marks of the live check, then the fold margin of the MOO aids.
  static constexpr int FaultMargin = 2;
  static constexpr int FoldMargin = 3;
  // The control's signs of the bookmarks set, next to the text.
  static constexpr int BookmarkMargin = 4;

  // Markers (0-31). 0-9 are the bookmarks (marker n is bookmark n), shown in their margin.
  static constexpr int FirstBookmarkMarker = 0;
  static constexpr int BookmarkMarkerCount = 10;
  static constexpr int ErrorMarker = 11;
  static constexpr int WarningMarker = 12;
  // The control's own, invisible mark of an edited line.
  static constexpr int EditedMarker = 24;
  // 25-31 are Scintilla's fold markers (SC_MARKNUM_FOLDEREND to SC_MARKNUM_FOLDEROPEN),
  // used by the fold margin.
  static constexpr int FirstFoldMarker = 25;

  // Indicators. 0-7 belong to lexers; containers (the control and its features) have 8-31.
  static constexpr int BlockMatchIndicator = 8;
  static constexpr int BlockUnmatchedIndicator = 9;
  static constexpr int ErrorIndicator = 10;
  static constexpr int WarningIndicator = 11;
};

namespace SynEditClaimsCheck {
constexpr bool Distinct(std::initializer_list<int> numbers) {
  for (auto a = numbers.begin(); a != numbers.end(); ++a)
    for (auto b = a + 1; b != numbers.end(); ++b)
      if (*a == *b) return false;
  return true;
}
using C = TSynEditClaims;
static_assert(Distinct({C::LineNumberMargin, C::GutterPadMargin, C::FaultMargin, C::FoldMargin,
                        C::BookmarkMargin}));
static_assert(C::FoldMargin < 5 && C::BookmarkMargin < 5);
static_assert(C::FirstBookmarkMarker + C::BookmarkMarkerCount <= C::ErrorMarker);
static_assert(Distinct({C::ErrorMarker, C::WarningMarker, C::EditedMarker}));
static_assert(C::EditedMarker < C::FirstFoldMarker && C::WarningMarker < C::FirstFoldMarker);
static_assert(Distinct({C::BlockMatchIndicator, C::BlockUnmatchedIndicator, C::ErrorIndicator,
                        C::WarningIndicator}));
}  // namespace SynEditClaimsCheck
