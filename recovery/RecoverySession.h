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
#include <optional>

#include "RecoveryStore.h"

struct TRecoverySnapshot {
  QString DocumentPath;  // empty for an untitled document
  QByteArray Bytes;      // as Save would write them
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

  // This session's copy file (empty before the first write or adoption).
  const QString& copyFile() const { return FFile; }
  void setDelays(int quietMs, int latestMs);

private:
  void writeNow();

  TRecoveryStore FStore;
  TSnapshotFunction FSnapshot;
  QString FFile;
  QTimer FQuiet;
  QElapsedTimer FSinceFirstChange;
  int FQuietMs = QuietMs;
  int FLatestMs = LatestMs;
  QThreadPool FDisk;  // one thread: tasks run one after the other, in order
};
