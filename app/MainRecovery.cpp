// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's recovery copies at start-up: the text an editor that did not close
// left behind, offered back into this window or in a second one.

#include <QByteArray>
#include <QDir>

#include <optional>

#include "Announcer.h"
#include "LocalEditFile.h"
#include "Main.h"
#include "RecoveryOffer.h"
#include "RecoverySession.h"
#include "RecoveryStartup.h"
#include "SynEdit.h"

void TfrmMain::DiscardRecoveryCopy() { FRecovery->discard(); }

void TfrmMain::ShowRecoveryFailing(bool failing) {
  // The text the copy is to protect is then in this window alone.
  const QString text = QStringLiteral("Herstelkopie kon niet worden geschreven in %1")
                           .arg(QDir::toNativeSeparators(FRecovery->folder()));
  if (failing)
    FAnnouncer->announce(text);
  else
    FAnnouncer->withdraw(text);
}

void TfrmMain::OfferRecoveryCopies() {
  // The folder is read once; what the questions tell and their answers change follows.
  TRecoveryStartup startup(TRecoveryStore(), FFileName);
  startup.prune();
  if (const auto copy = OfferRestore(this, startup)) RestoreRecoveryCopy(*copy);
  // A client's local-edit file, as on disk: a lost text of the same verb can go into it.
  const QByteArray header = ProgramHeaderOf(editEditor->line(0));
  if (!FModified && !FFileName.isEmpty() && !header.isEmpty()) {
    if (const auto same = OfferIntoDocument(this, startup, header)) TakeRecoveryCopy(*same);
  }
  if (const auto orphan = OfferOrphans(this, startup)) {
    auto* window = new TfrmMain({});
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->RestoreRecoveryCopy(*orphan);
    window->move(pos() + QPoint(40, 40));
    window->show();
  }
}

void TfrmMain::RestoreRecoveryCopy(const TRecoveryCopy& copy) {
  const std::optional<QByteArray> bytes = TRecoveryStore::textOf(copy);
  if (!bytes) return;
  const TDocumentImage image = ParseDocument(*bytes);
  editEditor->setText(image.LfText, image.LineCount);
  FLineBreakStyle = image.Style;
  editEditorChange();  // unsaved text: modified, with its "*"
  FRecovery->adopt(copy);
}

void TfrmMain::TakeRecoveryCopy(const TRecoveryCopy& copy) {
  const std::optional<QByteArray> bytes = TRecoveryStore::textOf(copy);
  if (!bytes) return;
  // An edit like any other: one undo step takes it back, and Save writes it to this file
  // in the file's own line-break style.
  editEditor->beginUndoBlock();
  editEditor->selectAll();
  editEditor->replaceSelection(ParseDocument(*bytes).LfText);
  editEditor->endUndoBlock();
  editEditor->setCaretXY({1, 1});
}
