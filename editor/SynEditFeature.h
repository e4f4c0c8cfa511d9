// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How a feature attaches to the editor control without the control knowing it: a
// language's editing aids, the marks of a code check. A feature derives from
// TSynEditFeature and stays attached to its view for as long as it exists: the view tells
// it of the edits and offers it the keys. Its margins, markers and indicators are the
// ones it claims by name from the view (TSynEditView::claims(), SynEditClaims.h); a
// feature that goes takes its margins and marks with it, and finds the same numbers when
// it comes back.
//
// The notices are those the control takes from Scintilla anyway, so a feature costs no
// notification of its own: the one before each edit (the one after it is kept from
// QScintilla's costly accessibility bridge while no assistive tool listens), the end of
// the edit's bookkeeping, and a whole new text put in place without edit notices.

#include <QPointer>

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
