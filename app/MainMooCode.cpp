// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands on the MOO code itself: laying it out as the server lists it,
// going to a line as the server or the gutter counts it, and checking its syntax; the MOO
// features attached to the editor while colouring is on.

#include <QApplication>
#include <QStatusBar>
#include <QToolBar>

#include "Announcer.h"
#include "CheckSyntax.h"
#include "FormatCode.h"
#include "GotoLineDialog.h"
#include "Main.h"
#include "MooEditAids.h"
#include "MooVariableAids.h"
#include "SynDiagnostics.h"
#include "SynEdit.h"
#include "SynEditView.h"
#include "ValidatorText.h"

void TfrmMain::mnuCodeOpmakenClick() {
  if (!mnuCodeOpmaken->isEnabled() || FFormatting) return;
  // A large verb takes a moment: the status bar says what the window is busy with.
  constexpr qsizetype LargeVerb = 4 << 20;
  // From this length on the formatter works beside the window, which goes on painting;
  // the user's input waits for the result, and so do a close, a drop and a reload.
  constexpr qsizetype LongVerb = 1 << 20;
  const qsizetype length = editEditor->storedLength();
  if (length >= LargeVerb) {
    stbEditor->showMessage(QStringLiteral("Code wordt opgemaakt..."));
    stbEditor->repaint();
  }
  FFormatting = true;
  mnuCodeOpmaken->setEnabled(false);
  const TFormatOutcome outcome = FormatMooCode(*editEditor, length >= LongVerb);
  mnuCodeOpmaken->setEnabled(true);
  FFormatting = false;
  FAnnouncer->announce(outcome.Message, StatusMessageMs);
  if (FCloseAfterFormatting) {
    FCloseAfterFormatting = false;
    close();
  }
}

TLocalEditWrapper TfrmMain::LocalEditWrapper() const {
  return FindLocalEditWrapper(editEditor->lineCount(),
                              [this](int i) { return editEditor->line(i); });
}

TServerLines TfrmMain::ServerLines() const {
  return TServerLines(LocalEditWrapper(), FServerDoubled);
}

void TfrmMain::mnuGaNaarRegelClick() {
  TGotoLineDialog dialog(this, editEditor->lineCount(), editEditor->caretXY().Line,
                         LocalEditWrapper(), FServerDoubled);
  if (dialog.exec() != QDialog::Accepted) return;
  // Only a local-edit file's dialog asks.
  if (dialog.asksDoubled() && dialog.doubled() != FServerDoubled) {
    FServerDoubled = dialog.doubled();
    StoreServerDoubled(FServerDoubled);
  }
  editEditor->setCaretXY({dialog.editorLine(), 1});
  UpdateCaretStatus();
}

void TfrmMain::cmdCheckSyntaxClick() {
  // Pressed from the keyboard, the button gives the focus back to the text: the result is
  // told there.
  if (tlbButtons->isAncestorOf(QApplication::focusWidget())) editEditor->view()->setFocus();
  // One check at a time: a second press while the library works on the first is not taken.
  if (!cmdCheckSyntax->isEnabled() || FCheckSyntax->running()) return;
  // One text for both, checked once: the marks' check asks first (with the places), and
  // Check Syntax gets its answer (or the one the marks have already, for this very text).
  const TValidatorText text = FDiagnostics->documentText();
  FDiagnostics->checkNow(text);
  FCheckSyntax->run(text);
  FCheckSlowTimer->start();
}

void TfrmMain::attachMooFeatures(bool on) {
  if (on && !FMooAids) {
    FMooAids = new TMooEditAids(editEditor->view());
    FMooVariables = new TMooVariableAids(editEditor);
    connect(FMooVariables, &TMooVariableAids::notice, FAnnouncer,
            [this](const QString& text) { FAnnouncer->announce(text, StatusMessageMs); });
  } else if (!on) {
    delete FMooAids;
    FMooAids = nullptr;
    delete FMooVariables;
    FMooVariables = nullptr;
  }
}
