// SPDX-License-Identifier: GPL-3.0-or-later
#include "MooQuickFix.h"

#include <QKeyEvent>

#include "SynEdit.h"
#include "SynEditView.h"
#include "SynFaultMarks.h"
#include "Suggestion.h"

// Replaces a misspelt name on the caret's line with the one the fault's message suggests.
// keyFilter catches Ctrl+. while the fault margin is shown and calls fixAtCaret, which picks a
// span from FMarks, checks the text standing there now and replaces it through the editor. The
// notice signal reports each outcome, success or not. The editor is also the QObject parent, so it
// owns this object.
TMooQuickFix::TMooQuickFix(TSynEdit* editor, TSynFaultMarks* marks)
    : QObject(editor), TSynEditFeature(editor->view()), FEditor(editor), FMarks(marks) {}

bool TMooQuickFix::fixAtCaret() {
  const TBufferCoord caret = FEditor->caretXY();
  TSynEditView* view = FEditor->view();
  const long lineStart = view->lineStart(caret.Line - 1);
  const long at = lineStart + caret.Char - 1;
  struct TFix {
    long Start = -1;
    long Length = 0;
    QString Name;
  };
  TFix fix;
  for (const TSynFaultMarks::TFaultSpan& span : FMarks->spansOnLine(caret.Line)) {
    const QString name = SuggestedName(span.Message);
    if (name.isEmpty()) continue;
    // The caret just after the name is still on it, as after typing it.
    const bool underCaret = at >= span.Start && at <= span.Start + span.Length;
    // The first fault with a suggestion is the fallback; one under the caret overrides it. With
    // spans of length 4 at 10 and 20 and the caret at 22, the second wins.
    if (fix.Start < 0 || underCaret) fix = {span.Start, span.Length, name};
    if (underCaret) break;
  }
  if (fix.Start < 0) {
    emit notice(QStringLiteral("Geen verbetering voor deze regel"));
    return false;
  }
  // Document positions count from 0, editor columns from 1: a start of 105 on a line starting at
  // 100 gives column 6.
  const int from = int(fix.Start - lineStart) + 1;
  const QByteArray written = FEditor->line(caret.Line - 1).mid(from - 1, int(fix.Length));
  // Only a name is put in the place of a name: the underline may have moved with edits.
  if (!LooksLikeName(written)) {
    emit notice(QStringLiteral("Geen verbetering voor deze regel"));
    return false;
  }
  FEditor->beginUndoBlock();
  FEditor->setCaretXY({caret.Line, from});
  FEditor->setSelectionEnd({caret.Line, from + int(fix.Length)});
  FEditor->replaceSelection(fix.Name.toLatin1());
  FEditor->endUndoBlock();
  emit notice(
      QStringLiteral("'%1' vervangen door '%2'").arg(QString::fromLatin1(written), fix.Name));
  return true;
}

bool TMooQuickFix::keyFilter(QKeyEvent* key) {
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  if (key->key() != Qt::Key_Period || mods != Qt::ControlModifier || !FMarks->marginShown())
    return false;
  key->accept();
  if (key->type() == QEvent::KeyPress) fixAtCaret();
  return true;
}
