// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecoverySession.h"

#include <algorithm>
#include <utility>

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
  if (!FSinceFirstChange.isValid()) {
    FSinceFirstChange.start();
    if (const qsizetype size = FRoomSize ? FRoomSize() : 0; size > 0) {
      FDisk.start([this, size] {
        QByteArray room(size, Qt::Uninitialized);
        // One write per page brings each page in here rather than on the window's thread.
        constexpr qsizetype Page = 4096;
        char* data = room.data();
        for (qsizetype i = 0; i < size; i += Page) data[i] = 0;
        const std::lock_guard<std::mutex> hold(FRoomLock);
        FRoom = std::move(room);
      });
    }
  }
  // Typing on without a pause still gets a copy once the latest time has come.
  const qint64 left = FLatestMs - FSinceFirstChange.elapsed();
  FQuiet.start(int(std::clamp<qint64>(left, 0, FQuietMs)));
}

void TRecoverySession::writeNow() {
  FSinceFirstChange.invalidate();
  std::optional<TRecoverySnapshot> snapshot = FSnapshot();
  // Room the snapshot did not take (or that came too late for it) is not kept.
  dropRoom();
  if (!snapshot) return;
  if (FFile.isEmpty()) FFile = FStore.newCopyFile();
  FDisk.start([this, store = FStore, file = FFile, snapshot = std::move(*snapshot)] {
    const bool ok = store.write(file, snapshot.DocumentPath,
                                snapshot.Finish ? snapshot.Finish() : snapshot.Bytes);
    // Told on the window's thread; dropped should the session be gone by then.
    QMetaObject::invokeMethod(
        this, [this, ok] { written(ok); }, Qt::QueuedConnection);
  });
}

void TRecoverySession::written(bool ok) {
  if (ok == !FFailing) return;
  FFailing = !ok;
  emit failingChanged(FFailing);
}

void TRecoverySession::discard() {
  FQuiet.stop();
  FSinceFirstChange.invalidate();
  dropRoom();
  if (FFile.isEmpty()) return;
  FDisk.start([file = FFile] { TRecoveryStore::remove(file); });
}

void TRecoverySession::adopt(const TRecoveryCopy& copy) {
  if (FFile.isEmpty()) FFile = FStore.newCopyFile();
  FDisk.start([from = copy.File, to = FFile] { TRecoveryStore::rename(from, to); });
}

void TRecoverySession::waitForDisk() { FDisk.waitForDone(); }

void TRecoverySession::setRoomSize(std::function<qsizetype()> size) { FRoomSize = std::move(size); }

void TRecoverySession::dropRoom() {
  if (!FRoomSize) return;
  // After any room still being made.
  FDisk.start([this] { takeRoom(); });
}

QByteArray TRecoverySession::takeRoom() {
  const std::lock_guard<std::mutex> hold(FRoomLock);
  return std::exchange(FRoom, QByteArray());
}
