// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's "Controleer Syntax": the validator client it asks, and what the button
// and the status bar tell of its state: why the button is grey, and that a check takes its
// time.

#include <QAction>
#include <QFileInfo>
#include <QTimer>

#include "Announcer.h"
#include "CheckSyntax.h"
#include "DiagnosticMapping.h"
#include "Main.h"
#include "ValidatorClient.h"

namespace {

const QString ButtonText = QStringLiteral("Controleer Syntax");
const QString CheckRunning =
    QStringLiteral("Controleer Syntax: de controlebibliotheek is nog bezig\u2026");

}  // namespace

void TfrmMain::createCheckSyntax() {
  // The library runs in a helper process, which reports whether it loaded. Until then a
  // library file counts as loaded, so the button does not flicker at start-up.
  FParser = new TValidatorClient(this);
  // The client also answers the checks while typing. Connected before the command, which
  // shows its answer in a box that waits for the user, and looked at once the command has
  // taken its answer: the status bar no longer says that the check runs while the box is
  // open.
  connect(FParser, &TValidatorClient::finished, this, [this] {
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (FCheckSlow && !FCheckSyntax->running()) CheckSyntaxAnswered();
        },
        Qt::QueuedConnection);
  });
  FCheckSyntax = new TCheckSyntax(this, FParser);
  FCheckSyntax->setWarningTest(IsWarningMessage);
  connect(FParser, &TValidatorClient::libraryStateChanged, this, &TfrmMain::UpdateCheckSyntaxState);
  FCheckSlowTimer = new QTimer(this);
  FCheckSlowTimer->setSingleShot(true);
  FCheckSlowTimer->setInterval(CheckSlowMs);
  connect(FCheckSlowTimer, &QTimer::timeout, this, &TfrmMain::ShowCheckSyntaxSlow);
  FParser->setLibrary(TValidatorClient::DefaultLibraryPath(), false);
  UpdateCheckSyntaxState();
}

void TfrmMain::UpdateCheckSyntaxState() {
  using TState = TValidatorClient::TLibraryState;
  const QString library = QFileInfo(TValidatorClient::DefaultLibraryPath()).fileName();
  QString why;
  switch (FParser->libraryState()) {
    case TState::Missing:
      why = QStringLiteral("Geen controlebibliotheek: %1 niet gevonden naast het programma")
                .arg(library);
      break;
    case TState::NotLoaded:
      why = FParser->loadError().isEmpty()
                ? QStringLiteral("De controlebibliotheek %1 laadt niet").arg(library)
                : QStringLiteral("De controlebibliotheek %1 laadt niet: %2")
                      .arg(library, FParser->loadError());
      break;
    case TState::Loading:
    case TState::Loaded:
      if (FCheckSlow) why = CheckRunning;
      break;
  }
  cmdCheckSyntax->setEnabled(why.isEmpty());
  cmdCheckSyntax->setToolTip(why.isEmpty() ? ButtonText : why);
}

void TfrmMain::ShowCheckSyntaxSlow() {
  if (!FCheckSyntax->running()) return;
  FCheckSlow = true;
  FAnnouncer->announce(CheckRunning);
  UpdateCheckSyntaxState();
}

void TfrmMain::CheckSyntaxAnswered() {
  FCheckSlowTimer->stop();
  if (!FCheckSlow) return;
  FCheckSlow = false;
  FAnnouncer->withdraw(CheckRunning);
  UpdateCheckSyntaxState();
}
