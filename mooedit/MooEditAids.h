// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The MOO editing aids on the editor view: a fold margin that folds the block structure,
// marks on the block words that belong to the one at the caret, call tips for built-in
// functions, and completion on Ctrl+Space. Thin glue: the logic is in mooaids/, this
// class reads the view's text, calls it, and shows the answers through QScintilla.
//
// The window attaches it while colouring is on; deleting it takes every aid away again
// (margin hidden, every line shown, no marks, no tip). It only watches the view: it takes
// Ctrl+Space always and Escape and Tab only while a tip or a completion list is open;
// every other key goes on to the view untouched.

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "SynEditFeature.h"

class QKeyEvent;
class TSynEditView;

namespace mooaids {
class FoldModel;
struct CallContext;
}  // namespace mooaids
namespace mooparser::lexical {
enum class TextState : std::uint8_t;
}

class TMooEditAids : public QObject, private TSynEditFeature {
  Q_OBJECT
public:
  explicit TMooEditAids(TSynEditView* view);
  ~TMooEditAids() override;

  // Completes the word before the caret: one candidate is inserted, several are listed.
  void complete();

  const mooaids::FoldModel& foldModel() const {
    const_cast<TMooEditAids*>(this)->finishFolds();
    const_cast<TMooEditAids*>(this)->applyPendingEdit();
    return *FFolds;
  }

  // Indicators of the block-word marks and the fold margin, as the view handed them out;
  // the margin's markers are QScintilla's fold markers.
  int matchIndicator() const { return FMatchIndicator; }
  int unmatchedIndicator() const { return FUnmatchedIndicator; }
  int foldMargin() const { return FFoldMargin; }

private:
  void editAnnounced(long position, long length, bool inserting) override;
  // The view's whole text was replaced without modification events.
  void textLoaded() override;
  bool keyFilter(QKeyEvent* key) override;
  void applyPendingEdit();
  void onUpdateUi(int updated);
  void onCharAdded(int ch);
  void onMarginClicked(int position, int modifiers, int margin);
  void onNeedShown(int position, int length);
  void pushLevel(int line);
  void pushVisibleLevels();
  void visibleLines(int& first, int& last) const;
  void resetFolds();
  void scanFolds();
  void finishFolds();
  void unfold(int header);
  void showHiddenAfter(int header);
  void showLine(int line);
  void showAllLines();
  void showLinesAtSelection();
  void markBlock();
  void clearMarks();
  void followCallTip();
  void showCallTip();
  void showCallTipFor(long lineStart, const mooaids::CallContext& context);
  void endCallTip();
  mooparser::lexical::TextState entryState(int line);

  TSynEditView* FView;
  const int FFoldMargin;
  const int FMatchIndicator;
  const int FUnmatchedIndicator;
  std::unique_ptr<mooaids::FoldModel> FFolds;
  // Goes on summing up a large text between the window's events.
  QTimer FScanTimer;
  // The view learns of an edit from the notification Scintilla sends before it (the one
  // after it is kept from QScintilla's costly accessibility bridge while no assistive
  // tool listens), so the fold model takes an edit once it is done: at the next edit's
  // notice, or before anything reads the levels. The notice before an insertion does not
  // carry the text, so how many lines the edit leaves is told by the document's line count
  // before and after it.
  struct PendingEdit {
    int First;
    int OldLines;
    int LinesBefore;
  };
  std::optional<PendingEdit> FPendingEdit;
  // Where the block marks stand (document positions), so they can be cleared exactly.
  struct Mark {
    long position;
    long length;
  };
  std::vector<Mark> FMarks;
  // The "(" of each call whose tip was opened while typing on (document positions),
  // outermost first: when a nested call is closed, the caret is back in the call before
  // it, and that call's tip comes back. Empty: no tip wanted.
  std::vector<long> FTipCalls;
  long FTipShown = -1;  // the "(" of the call whose tip is on screen
  int FTipArgument = -1;
  // The completion list took the tip's place; it comes back when the list is gone.
  bool FTipUnderList = false;
};
