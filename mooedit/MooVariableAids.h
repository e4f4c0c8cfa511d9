// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The variable under the caret: every place of the verb that names it is marked, the
// places that give it a value in one look and those that read it in another (names
// compared as the server compares them, without regard to case); F2 renames a local
// variable at all its places at once, one step to undo, after asking for the new name in
// a small dialog that refuses a name MOO does not take or one the verb already has.
// Thin glue: the places come from the validator library's reading of the verb
// (mooparser/MooVariables.h), made again a moment after the text changes; code with a
// fault the server refuses has no places, so nothing is marked and F2 says why.
//
// The window attaches it while colouring is on. F2 is bound to no editor command and no
// menu.

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

#include "SynEditFeature.h"

class TSynEdit;
class TSynEditView;
namespace mooparser {
struct MooVariables;
}

class TMooVariableAids : public QObject, private TSynEditFeature {
  Q_OBJECT

public:
  explicit TMooVariableAids(TSynEdit* editor);
  ~TMooVariableAids() override;

  // The indicators of the places that write and that read the marked variable.
  int writeIndicator() const { return FWriteIndicator; }
  int readIndicator() const { return FReadIndicator; }

  // Renames the variable under the caret to `name` everywhere in the verb; on refusal
  // the reason (and nothing changed).
  QString renameAtCaret(const QString& name);
  // The variable under the caret as written there, or empty when the caret is on none.
  QString nameAtCaret();
  // Why `name` cannot be the new name of the variable under the caret, or empty.
  QString refusalAtCaret(const QString& name);

  // Asks for the new name (a dialog) and renames. Tests answer through this seam: it gets
  // the old name and the refusal check and returns the new name, or empty to cancel.
  using TAsk = std::function<QString(const QString& oldName,
                                     const std::function<QString(const QString&)>& refusal)>;
  void setAsk(TAsk ask) { FAsk = std::move(ask); }
  void rename();

signals:
  // What a rename did or why it did nothing, for the status bar.
  void notice(const QString& text);

private:
  void editAnnounced(long position, long length, bool inserting) override;
  void textLoaded() override;
  bool keyFilter(QKeyEvent* key) override;
  void stale();
  // Reads the verb again if it changed since it was last read.
  const mooparser::MooVariables& current();
  void markAtCaret();
  void clearMarks();
  // The index of the place under the caret in the current reading, or -1.
  int placeAtCaret();

  TSynEdit* FEditor;
  TSynEditView* FView;
  const int FWriteIndicator;
  const int FReadIndicator;
  std::unique_ptr<mooparser::MooVariables> FVariables;
  bool FCurrent = false;
  int FMarked = -1;  // the variable marked now
  QTimer FReread;
  TAsk FAsk;
};
