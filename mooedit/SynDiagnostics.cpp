// SPDX-License-Identifier: GPL-3.0-or-later
#include "SynDiagnostics.h"

#include <QStatusBar>

#include "LiveCheck.h"
#include "SynEdit.h"
#include "SynEditView.h"
#include "SynFaultMarks.h"

namespace {

QString NothingFound() { return QStringLiteral("Geen fouten gevonden"); }

}  // namespace

TSynDiagnostics::TSynDiagnostics(TSynEdit* editor, QStatusBar* status, QObject* parent)
    : QObject(parent),
      FEditor(editor),
      FStatus(status),
      FLiveCheck(new TLiveCheck(this)),
      FMarks(new TSynFaultMarks(editor)) {
  FLiveCheck->setSource(
      [editor] { return editor->lines(); },
      [editor] {
        return qsizetype(editor->view()->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
      });
  // An edit costs a counter and a timer restart; the check waits for the pause.
  connect(editor, &TSynEdit::changed, FLiveCheck, &TLiveCheck::documentChanged);
  connect(editor, &TSynEdit::textReplaced, FLiveCheck, &TLiveCheck::documentChanged);
  connect(FLiveCheck, &TLiveCheck::diagnosticsChanged, FMarks, &TSynFaultMarks::setDiagnostics);
  connect(FLiveCheck->client(), &TValidatorClient::libraryStateChanged, this,
          &TSynDiagnostics::updateMargin);
  connect(FMarks, &TSynFaultMarks::caretMessageChanged, this, &TSynDiagnostics::showCaretMessage);
  // After the marks: a fault under the caret has taken the status bar already.
  connect(FLiveCheck, &TLiveCheck::diagnosticsChanged, this, &TSynDiagnostics::faultsChanged);
}

void TSynDiagnostics::faultsChanged(const QList<TDiagnostic>& diagnostics) {
  // A fault marked makes "Geen fouten gevonden" untrue: it goes at once.
  if (FStatus && !diagnostics.isEmpty() && FStatus->currentMessage() == NothingFound())
    FStatus->clearMessage();
}

void TSynDiagnostics::setLibrary(const QString& path, bool startNow) {
  FLiveCheck->setLibrary(path, startNow);
}

void TSynDiagnostics::startHelper() { FLiveCheck->client()->startHelperNow(); }

void TSynDiagnostics::setColouring(bool on) {
  FLiveCheck->setEnabled(on);
  updateMargin();
}

void TSynDiagnostics::checkNow() { FLiveCheck->checkNow(); }

void TSynDiagnostics::showNothingFound() {
  FShownMessage.clear();
  if (!FStatus) return;
  FStatus->showMessage(NothingFound(), NothingFoundMs);
}

void TSynDiagnostics::updateMargin() {
  // While the library loads, room is kept for marks, so the text does not shift twice.
  const TValidatorClient* client = FLiveCheck->client();
  const bool loading = client->libraryState() == TValidatorClient::TLibraryState::Loading;
  FMarks->setMarginShown(FLiveCheck->enabled() && (loading || FLiveCheck->active()));
}

void TSynDiagnostics::showCaretMessage(const QString& message) {
  if (!FStatus) return;
  if (!message.isEmpty()) {
    FShownMessage = message;
    FStatus->showMessage(message);
    return;
  }
  // Leaving a faulty line takes its message away, but nothing anybody else put there.
  if (!FShownMessage.isEmpty() && FStatus->currentMessage() == FShownMessage) {
    FStatus->clearMessage();
  }
  FShownMessage.clear();
}
