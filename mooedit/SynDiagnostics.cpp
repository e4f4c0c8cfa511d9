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
  connect(FLiveCheck->client(), &TValidatorClient::finished, this,
          &TSynDiagnostics::checkAnswered);
}

void TSynDiagnostics::checkAnswered(const TValidatorResult& result) {
  using TStatus = TValidatorResult::TStatus;
  if (result.Status == TStatus::Superseded) return;
  const bool failed = result.Status == TStatus::Crashed || result.Status == TStatus::TimedOut;
  // Told once for a run of failed checks (a library that fails on this text fails again
  // after every pause), and taken back once a check answers.
  if (failed && FFailureShown.isEmpty() && FStatus) {
    FFailureShown =
        result.Status == TStatus::Crashed
            ? QStringLiteral("De controlebibliotheek is vastgelopen; de fouten in de code "
                             "worden niet gemarkeerd. Je tekst is niet veranderd.")
            : QStringLiteral("De controlebibliotheek gaf geen antwoord en is gestopt; de "
                             "fouten in de code worden niet gemarkeerd.");
    FStatus->showMessage(FFailureShown);
  } else if (!failed && !FFailureShown.isEmpty()) {
    if (FStatus && FStatus->currentMessage() == FFailureShown) FStatus->clearMessage();
    FFailureShown.clear();
  }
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
