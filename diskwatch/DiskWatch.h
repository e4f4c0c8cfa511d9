// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Notices when another program has changed the document's file since the editor last
// read or wrote it: it asks before a save overwrites such a change, and it tells the
// window, when that becomes active, that the file on disk is no longer what it read.

#include <QObject>
#include <QString>

#include "FileStamp.h"

class QWidget;

class TDiskWatch : public QObject {
  Q_OBJECT
public:
  // Watches `window` for its activation.
  explicit TDiskWatch(QWidget* window);

  // The editor has just read or written `path`, which then had `stamp`.
  void remember(const QString& path, const TFileStamp& stamp);
  // The document no longer belongs to a file the editor read or wrote (New).
  void forget();

  // True when the plain file at `path` is no longer the one remembered for it (another
  // file in its place, another size or modification time). Not for a file that is gone,
  // nor for a path the editor did not read or write.
  bool changedOnDisk(const QString& path) const;

  // Before a save to `path`: true when it may go ahead; after a change on disk only if
  // the user says so (Yes/No, No the default).
  bool mayOverwrite(const QString& path);

signals:
  // The window became active while its file had changed on disk.
  void fileChanged();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QWidget* FWindow;
  QString FPath;
  TFileStamp FStamp;
};
