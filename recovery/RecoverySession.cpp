#include "RecoverySession.h"

#include <algorithm>

TRecoverySession::TRecoverySession(const TRecoveryStore& store, TSnapshotFunction snapshot,
                                   QObject* parent)
    : QObject(parent), FStore(store), FSnapshot(std::move(snapshot)) {
  FDisk.setMaxThreadCount(1);
  FQuiet.setSingleShot(true);
  connect(&FQuiet, &QTimer::timeout, this, &TRecoverySession::writeNow);
}

TRecoverySession::~TRecoverySession() { waitForDisk(); }

void TRecoverySession::setDelays(int quietMs, int latestMs) {
  FQuietMs = quietMs;
  FLatestMs = latestMs;
}

void TRecoverySession::documentChanged() {
  if (!FSinceFirstChange.isValid()) FSinceFirstChange.start();
  // Typing on without a pause still gets a copy once the latest time has come.
  const qint64 left = FLatestMs - FSinceFirstChange.elapsed();
  FQuiet.start(int(std::clamp<qint64>(left, 0, FQuietMs)));
}

void TRecoverySession::writeNow() {
  FSinceFirstChange.invalidate();
  std::optional<TRecoverySnapshot> snapshot = FSnapshot();
  if (!snapshot) return;
  if (FFile.isEmpty()) FFile = FStore.newCopyFile();
  FDisk.start([store = FStore, file = FFile, snapshot = std::move(*snapshot)] {
    store.write(file, snapshot.DocumentPath, snapshot.Bytes);
  });
}

void TRecoverySession::discard() {
  FQuiet.stop();
  FSinceFirstChange.invalidate();
  if (FFile.isEmpty()) return;
  FDisk.start([file = FFile] { TRecoveryStore::remove(file); });
}

void TRecoverySession::adopt(const TRecoveryCopy& copy) {
  if (FFile.isEmpty()) FFile = FStore.newCopyFile();
  FDisk.start([from = copy.File, to = FFile] { TRecoveryStore::rename(from, to); });
}

void TRecoverySession::waitForDisk() { FDisk.waitForDone(); }
