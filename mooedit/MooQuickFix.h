// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The quick fix of a fault whose message offers a name ("... (bedoelde je 'player'?)"):
// Ctrl+. on the fault's line puts the offered name in place of the underlined one, as one
// step to undo. Of several such faults on the line the one under the caret is fixed, else
// the first. Ctrl+. is bound to no editor command and no menu; it is taken only while the
// fault marks are shown.

#include <QObject>
#include <QString>

#include "SynEditFeature.h"

class TSynEdit;
class TSynFaultMarks;

class TMooQuickFix : public QObject, private TSynEditFeature {
  Q_OBJECT

public:
  TMooQuickFix(TSynEdit* editor, TSynFaultMarks* marks);

  // Fixes the fault at the caret; false (and nothing changed) when there is none to fix.
  bool fixAtCaret();

signals:
  // What was done, or that nothing could be, for the status bar.
  void notice(const QString& text);

private:
  bool keyFilter(QKeyEvent* key) override;

  TSynEdit* FEditor;
  TSynFaultMarks* FMarks;
};
