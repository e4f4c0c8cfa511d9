// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What start-up does about the recovery copies that editors which did not close left
// behind, decided on one reading of the folder: which copy is offered for what, and what
// becomes of the copies after each answer. No boxes: RecoveryOffer asks the questions,
// and hands the answers to this class, which carries them out on the store.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "RecoveryStore.h"

class TRecoveryStartup {
public:
  // Reads the folder (once) for a start on documentPath ("" for an untitled document).
  TRecoveryStartup(const TRecoveryStore& store, const QString& documentPath);
  // The same on a listing made beforehand: `fileWritten` is the document file's last
  // change, nothing when there is no such file.
  TRecoveryStartup(const TRecoveryStore& store, const QString& documentPath,
                   TRecoveryListing listing, std::optional<QDateTime> fileWritten,
                   const QDateTime& now);

  const TRecoveryStore& store() const { return FStore; }
  const QString& documentPath() const { return FDocumentPath; }
  // The copies as this start-up knows them: what it removed and renamed is followed.
  const QList<TRecoveryCopy>& copies() const { return FListing.Copies; }

  // Copies of ended editors written more than KeepDays ago, and copies half written more
  // than a day ago.
  QStringList expired() const;
  // Removes those.
  void prune();

  // The copy to offer as the document's own: the newest one of an ended editor, written
  // after the file's last change (also one the user was told about when another file was
  // opened); for an untitled document the newest untitled one.
  std::optional<TRecoveryCopy> restorable() const;
  // The copies that go after the answer to that offer: all the document's copies of ended
  // editors after No; after Yes all but the one taken, which its window adopts.
  QStringList removedAfterRestore(bool restored) const;
  void restoreAnswered(bool restored);

  // Copies of ended editors that nobody was told about and whose text is nowhere else:
  // their file no longer exists, or holds another text (a MOO client leaves its file
  // behind when an upload fails, and never opens that path again). The document's own
  // copies are left to restorable(). Newest first.
  QList<TRecoveryCopy> orphans() const;
  // Those of orphans() that hold a MOO client's local-edit file for the verb of `header`.
  QList<TRecoveryCopy> sameVerb(const QByteArray& header) const;
  // The user was told about these orphans: each is marked so (and stays until it is old
  // enough to be removed); returned under their new names, in the same order.
  QList<TRecoveryCopy> tell(const QList<TRecoveryCopy>& told);

private:
  void forget(const QStringList& files);

  TRecoveryStore FStore;
  QString FDocumentPath;
  TRecoveryListing FListing;
  std::optional<QDateTime> FFileWritten;
  QDateTime FNow;
};
