// SPDX-License-Identifier: GPL-3.0-or-later
// Key and mouse events: the attached features see a key first, the window's menu items
// take exactly their own shortcuts (and its menu bar a modifier pressed alone), the key
// bindings the rest; every event ends with the trim of edited lines; focus, mouse and key
// release reach the window as signals.

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

#include "SynEditFeature.h"
#include "SynEditView.h"

bool TSynEditView::claimedByWindowAction(QKeyCombination key) const {
  // The window's own actions are its menu items; their shortcuts come before the editor's
  // bindings, but only for exactly their own combination.
  const QKeySequence sequence(key);
  for (const QAction* a : window()->findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
    if (a->isEnabled() && a->shortcuts().contains(sequence)) return true;
  }
  return false;
}

bool TSynEditView::event(QEvent* e) {
  if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
    // The features see a key before the bindings; one that takes it ends its way here.
    for (TSynEditFeature* f : FFeatures) {
      if (f->keyFilter(static_cast<QKeyEvent*>(e))) return true;
    }
  }
  if (e->type() == QEvent::Polish) ensureFonts();
  if (e->type() == QEvent::ShortcutOverride) {
    // Every key is the editor's unless a menu item has exactly this combination. Qt's own
    // matching also tries other forms of a key where the platform's keyboard map offers
    // them (a shifted letter for a shortcut without Shift), which must not take the
    // editor's Ctrl+Shift bindings away.
    auto* ke = static_cast<QKeyEvent*>(e);
    // Alt pressed alone belongs to the window: its menu bar opens when it is let go again.
    const bool modifierAlone = ke->key() == Qt::Key_Alt || ke->key() == Qt::Key_Meta ||
                               ke->key() == Qt::Key_Control || ke->key() == Qt::Key_Shift;
    if (modifierAlone || claimedByWindowAction(KeyOfEvent(*ke))) {
      e->ignore();
      return false;
    }
    e->accept();
    return true;
  }
  const bool handled = QsciScintilla::event(e);
  trimEditedLines();
  return handled;
}

bool TSynEditView::viewportEvent(QEvent* e) {
  // Mouse edits (dragging text, pasting the selection) arrive here.
  const bool handled = QsciScintilla::viewportEvent(e);
  trimEditedLines();
  return handled;
}

bool TSynEditView::isAltGrText(const QKeyEvent& e) {
  const Qt::KeyboardModifiers held = e.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
  return held == (Qt::ControlModifier | Qt::AltModifier) && !e.text().isEmpty() &&
         e.text().at(0).isPrint();
}

void TSynEditView::keyPressEvent(QKeyEvent* e) {
  const int command = FindKeyCommand(KeyOfEvent(*e));
  if (command >= 0) {
    ExecuteCommand(TSynEditorCommand(command));
    e->accept();
    return;
  }
  // Keys with Ctrl or Alt that are bound to nothing type nothing either, except AltGr as
  // Qt's Windows platform reports it: Windows sends AltGr as left Ctrl + right Alt, so a
  // printable character with exactly Ctrl+Alt held is typed, as QScintilla itself does.
  if ((e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !isAltGrText(*e)) {
    e->ignore();
    return;
  }
  // A blank typed at the end of the text would be trimmed at once: the caret just moves
  // on beyond the line end, and typing there fills the gap with blanks.
  if (e->text() == QLatin1String(" ") && caretAtTextEnd()) {
    placeCaret(lineOfPos(caretPos()), columnOf(caretPos(), caretVirtualSpace()) + 1);
    e->accept();
    return;
  }
  if (refuseTyped(e)) return;
  const QString typed = e->text();
  if (!typed.isEmpty() &&
      std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.isPrint(); }))
    realizeVirtualSpaceForTyping();
  QsciScintilla::keyPressEvent(e);
}

void TSynEditView::realizeVirtualSpaceForTyping() {
  // Scintilla fills the gap between a line's end and a caret beyond it as a change of the
  // line's indentation when the line holds only blanks, an undo step of its own before the
  // typed character. Filled here as a plain insertion, the blanks and what is typed after
  // them are one step, as the user sees them come.
  const long virt = caretVirtualSpace();
  if (virt == 0 || query(SCI_GETSELECTIONS) != 1 || caretPos() != anchorPos() ||
      anchorVirtualSpace() != virt || query(SCI_GETOVERTYPE)) {
    return;
  }
  const long pos = caretPos();
  SendScintilla(SCI_INSERTTEXT, pos, QByteArray(int(virt), ' ').constData());
  SendScintilla(SCI_GOTOPOS, pos + virt);
}

void TSynEditView::keyReleaseEvent(QKeyEvent* e) {
  QsciScintilla::keyReleaseEvent(e);
  emit keyReleased();
}

void TSynEditView::mousePressEvent(QMouseEvent* e) {
  QsciScintilla::mousePressEvent(e);
  emit mousePressed();
}

void TSynEditView::focusInEvent(QFocusEvent* e) {
  QsciScintilla::focusInEvent(e);
  emit focusReceived();
}

void TSynEditView::contextMenuEvent(QContextMenuEvent* e) {
  if (FPopup) {
    FPopup->exec(e->globalPos());
    e->accept();
  }
}

void TSynEditView::onScrollSliderMoved(int value) {
  FScrollHint = QStringLiteral("Top Line: %1").arg(value + 1);
  QToolTip::showText(QCursor::pos(), FScrollHint, verticalScrollBar());
}
