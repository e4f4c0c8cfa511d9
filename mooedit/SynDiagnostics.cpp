// SPDX-License-Identifier: GPL-3.0-or-later
#include "SynDiagnostics.h"

#include "Announcer.h"
#include "LiveCheck.h"
#include "MooQuickFix.h"
#include "SynEdit.h"
#include "SynEditView.h"
#include "SynFaultMarks.h"

namespace {

QString NothingFound() { return QStringLiteral("Geen fouten gevonden"); }

}  // namespace

TSynDiagnostics::TSynDiagnostics(TSynEdit* editor, TAnnouncer* status, QObject* parent,
                                 TValidatorClient* client)
    : QObject(parent),
      FEditor(editor),
      FStatus(status),
      FLiveCheck(new TLiveCheck(this, client)),
      FMarks(new TSynFaultMarks(editor)) {
  FLiveCheck->setSource(
      [this] { return documentText(); },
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
  auto* quickFix = new TMooQuickFix(editor, FMarks);
  connect(quickFix, &TMooQuickFix::notice, this, [this](const QString& text) {
    if (FStatus) FStatus->announce(text, NothingFoundMs);
  });
  // After the marks: a fault under the caret has taken the status bar already.
  connect(FLiveCheck, &TLiveCheck::diagnosticsChanged, this, &TSynDiagnostics::faultsChanged);
  connect(FLiveCheck, &TLiveCheck::checkEnded, this, &TSynDiagnostics::checkEnded);
}

void TSynDiagnostics::faultsChanged(const QList<TDiagnostic>& diagnostics) {
  // A fault marked makes "Geen fouten gevonden" untrue: it goes at once.
  if (FStatus && !diagnostics.isEmpty()) FStatus->withdraw(NothingFound());
}

void TSynDiagnostics::checkEnded(TValidatorResult::TStatus status) {
  using TStatus = TValidatorResult::TStatus;
  const bool failed = status == TStatus::Crashed || status == TStatus::TimedOut;
  // Told once for a run of failed checks (a library that fails on this text fails again
  // after every pause), and taken back once a check answers.
  if (failed && FFailureShown.isEmpty() && FStatus) {
    FFailureShown = status == TStatus::Crashed
                        ? QStringLiteral(
                              "De controlebibliotheek is vastgelopen; de fouten in de code "
                              "worden niet gemarkeerd. Je tekst is niet veranderd.")
                        : QStringLiteral(
                              "De controlebibliotheek gaf geen antwoord en is gestopt; de "
                              "fouten in de code worden niet gemarkeerd.");
    FStatus->announce(FFailureShown);
  } else if (status == TStatus::Ok && !FFailureShown.isEmpty()) {
    if (FStatus) FStatus->withdraw(FFailureShown);
    FFailureShown.clear();
  }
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

void TSynDiagnostics::checkNow(const TValidatorText& text) { FLiveCheck->checkNow(text); }

TValidatorText TSynDiagnostics::documentText() const {
  static const QByteArray Lf("\n");
  return TValidatorText::Build(FEditor->lineCount(), FEditor->storedLength(),
                               [this](QByteArray& out) { FEditor->appendText(out, Lf); });
}

void TSynDiagnostics::showNothingFound() {
  FShownMessage.clear();
  if (!FStatus) return;
  FStatus->announce(NothingFound(), NothingFoundMs);
}

void TSynDiagnostics::updateMargin() {
  // While the library loads, room is kept for marks, so the text does not shift twice.
  const TValidatorClient* client = FLiveCheck->client();
  const bool loading = client->libraryState() == TValidatorClient::TLibraryState::Loading;
  FMarks->setMarginShown(FLiveCheck->enabled() && (loading || FLiveCheck->active()));
}

void TSynDiagnostics::showCaretMessage(const QString& message, bool spoken) {
  if (!FStatus) return;
  if (!message.isEmpty()) {
    FShownMessage = message;
    if (spoken) {
      FStatus->announce(message);
    } else {
      FStatus->show(message);
    }
    return;
  }
  // Leaving a faulty line takes its message away, but nothing anybody else put there.
  FStatus->withdraw(FShownMessage);
  FShownMessage.clear();
}
