// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecoveryStartup.h"

#include <QFileInfo>

#include <utility>

#include "LocalEditFile.h"

namespace {

// Decides from one in-memory listing of the recovery folder which copies to delete, offer or
// report, then carries out each answer on the disk and on that listing alike. The queries only
// read the listing, while prune, restoreAnswered and tell change both, so later queries see the
// effect without a second reading. The listing's newest-first order matters, because the offer
// stops at the first matching copy.
std::optional<QDateTime> fileWritten(const QString& path) {
  if (path.isEmpty()) return std::nullopt;
  const QFileInfo file(path);
  if (!file.exists()) return std::nullopt;
  return file.lastModified();
}

}  // namespace

TRecoveryStartup::TRecoveryStartup(const TRecoveryStore& store, const QString& documentPath)
    : TRecoveryStartup(store, documentPath, store.list(documentPath), fileWritten(documentPath),
                       QDateTime::currentDateTime()) {}

TRecoveryStartup::TRecoveryStartup(const TRecoveryStore& store, const QString& documentPath,
                                   TRecoveryListing listing, std::optional<QDateTime> fileWritten,
                                   const QDateTime& now)
    : FStore(store),
      FDocumentPath(documentPath),
      FListing(std::move(listing)),
      FFileWritten(std::move(fileWritten)),
      FNow(now) {}

QStringList TRecoveryStartup::expired() const {
  QStringList files;
  // With KeepDays at 14 and a start on 20 March at noon, the limit is 6 March at noon; a copy
  // written exactly then stays.
  const QDateTime limit = FNow.addDays(-TRecoveryStore::KeepDays);
  for (const TRecoveryCopy& copy : FListing.Copies) {
    if (!copy.Live && copy.Written < limit) files.append(copy.File);
  }
  // Half-written copies of editors that died while writing.
  for (const TRecoveryCopy& unfinished : FListing.Unfinished) {
    // Age alone decides here, as the listing does not fill in Live for unfinished copies.
    if (unfinished.Written < FNow.addDays(-1)) files.append(unfinished.File);
  }
  return files;
}

void TRecoveryStartup::prune() {
  const QStringList files = expired();
  for (const QString& file : files) TRecoveryStore::remove(file);
  forget(files);
}

std::optional<TRecoveryCopy> TRecoveryStartup::restorable() const {
  for (const TRecoveryCopy& copy : FListing.Copies) {
    if (copy.Live || copy.DocumentPath != FDocumentPath) continue;
    // Only the newest counts. A file written after it holds a later text than it does.
    if (!FDocumentPath.isEmpty() && (!FFileWritten || copy.Written <= *FFileWritten))
      return std::nullopt;
    return copy;
  }
  return std::nullopt;
}

QStringList TRecoveryStartup::removedAfterRestore(bool restored) const {
  // The offer is worked out again from the listing, so this must run before forget() drops any
  // entries. Without an offer nothing is removed, and outdated copies wait for expired().
  const std::optional<TRecoveryCopy> offered = restorable();
  if (!offered) return {};
  QStringList files;
  for (const TRecoveryCopy& copy : FListing.Copies) {
    if (copy.Live || copy.DocumentPath != FDocumentPath) continue;
    // With copies A (newest) and B, Yes lists only B, while No lists both.
    if (!restored || copy.File != offered->File) files.append(copy.File);
  }
  return files;
}

void TRecoveryStartup::restoreAnswered(bool restored) {
  const QStringList files = removedAfterRestore(restored);
  for (const QString& file : files) TRecoveryStore::remove(file);
  forget(files);
}

QList<TRecoveryCopy> TRecoveryStartup::orphans() const {
  QList<TRecoveryCopy> result;
  for (const TRecoveryCopy& copy : FListing.Copies) {
    // Requiring Text here is what lets sameVerb() dereference it unchecked.
    if (copy.Live || copy.Announced || copy.DocumentPath.isEmpty() ||
        copy.DocumentPath == FDocumentPath || !copy.Text)
      continue;
    // A document file that exists but cannot be opened counts as not holding the text, so its copy
    // is reported too.
    if (copy.FileGone || !copy.InFile) result.append(copy);
  }
  return result;
}

QList<TRecoveryCopy> TRecoveryStartup::sameVerb(const QByteArray& header) const {
  QList<TRecoveryCopy> same;
  for (const TRecoveryCopy& copy : orphans()) {
    if (SameHeader(ProgramHeaderOf(*copy.Text), header)) same.append(copy);
  }
  return same;
}

QList<TRecoveryCopy> TRecoveryStartup::tell(const QList<TRecoveryCopy>& told) {
  QList<TRecoveryCopy> renamed;
  for (const TRecoveryCopy& copy : told) {
    // When the rename fails, announce() returns the copy unchanged. The mark set below then lasts
    // only for this run, and the next start lists the copy as unannounced.
    const TRecoveryCopy now = FStore.announce(copy);
    // Told about, it is no orphan for the questions that follow, renamed or not.
    for (TRecoveryCopy& known : FListing.Copies) {
      if (known.File == copy.File) {
        known = now;
        known.Announced = true;
      }
    }
    renamed.append(now);
  }
  return renamed;
}

void TRecoveryStartup::forget(const QStringList& files) {
  for (QList<TRecoveryCopy>* list : {&FListing.Copies, &FListing.Unfinished}) {
    // Entries are matched by full path and dropped whether or not the deletion on disk succeeded.
    list->removeIf([&files](const TRecoveryCopy& copy) { return files.contains(copy.File); });
  }
}
