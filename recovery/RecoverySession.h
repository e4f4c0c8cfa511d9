// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Keeps the recovery copy of one window's document: a few seconds after the last change
// (at most a few more while the user keeps typing) it takes a snapshot of the unsaved
// text on the window's thread and writes it on a thread of its own, so that a keystroke
// never waits for the disk. Writes and removals reach the disk in the order asked.

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <mutex>
#include <optional>

#include "RecoveryStore.h"

struct TRecoverySnapshot {
  QString DocumentPath;  // empty for an untitled document
  QByteArray Bytes;      // as Save would write them
  // When set, makes the bytes instead, on the writing thread: a large document is only
  // copied on the window's thread, and put together as Save would write it off it.
  std::function<QByteArray()> Finish;
};

class TRecoverySession : public QObject {
  Q_OBJECT
public:
  // The snapshot of the document, or nothing while it has no unsaved changes.
  using TSnapshotFunction = std::function<std::optional<TRecoverySnapshot>()>;

  static constexpr int QuietMs = 2000;   // written this long after the last change...
  static constexpr int LatestMs = 5000;  // ...or this long after the first unwritten one

  TRecoverySession(const TRecoveryStore& store, TSnapshotFunction snapshot,
                   QObject* parent = nullptr);
  // Waits for the writes asked for; leaves the copy (discard() removes it).
  ~TRecoverySession() override;

  // The document changed: a copy follows after the quiet time.
  void documentChanged();
  // The document has no unsaved changes any more (saved, closed, replaced): the copy goes.
  void discard();
  // Goes on writing into a copy found at start-up, which becomes this session's own.
  void adopt(const TRecoveryCopy& copy);
  // Blocks until everything asked of the disk so far is done.
  void waitForDisk();

  // The folder the copies go to.
  const QString& folder() const { return FStore.folder(); }
  // This session's copy file (empty before the first write or adoption).
  const QString& copyFile() const { return FFile; }
  void setDelays(int quietMs, int latestMs);

  // Room for the snapshot's copy of a large text. Touching fresh memory for the first time
  // is slow (a page fault per page), so the room is made ready on the writing thread as
  // soon as a change starts the wait, `size()` bytes; the snapshot function takes it with
  // takeRoom() and copies the text into it. A size of 0 asks for no room.
  void setRoomSize(std::function<qsizetype()> size);
  // The room made ready, or an empty array while there is none (yet).
  QByteArray takeRoom();

  // Whether the last copy written failed.
  bool failing() const { return FFailing; }

signals:
  // A copy could not be written (true), after it could; or one was written again (false)
  // after it could not. Told once for each run of failed writes, not for every write.
  void failingChanged(bool failing);

private:
  void written(bool ok);
  void writeNow();
  void dropRoom();

  TRecoveryStore FStore;
  TSnapshotFunction FSnapshot;
  QString FFile;
  QTimer FQuiet;
  QElapsedTimer FSinceFirstChange;
  int FQuietMs = QuietMs;
  int FLatestMs = LatestMs;
  QThreadPool FDisk;  // one thread: tasks run one after the other, in order
  std::function<qsizetype()> FRoomSize;
  std::mutex FRoomLock;
  QByteArray FRoom;  // made on the writing thread, taken on the window's
  bool FFailing = false;
};
