// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiskWatch.h"

#include <QEvent>
#include <QMessageBox>
#include <QWidget>

TDiskWatch::TDiskWatch(QWidget* window) : QObject(window), FWindow(window) {
  window->installEventFilter(this);
}

void TDiskWatch::remember(const QString& path, const TFileStamp& stamp) {
  FPath = path;
  FStamp = stamp;
}

void TDiskWatch::forget() {
  FPath.clear();
  FStamp = {};
}

bool TDiskWatch::changedOnDisk(const QString& path) const {
  if (path.isEmpty() || path != FPath || !FStamp.Exists) return false;
  const TFileStamp now = FileStampOf(path);
  // A file that is gone is written again by the next save, and a FIFO or device in its
  // place is refused by it: neither is a change to ask about.
  return now.Exists && now.Regular && now != FStamp;
}

bool TDiskWatch::mayOverwrite(const QString& path) {
  if (!changedOnDisk(path)) return true;
  QMessageBox box(QMessageBox::Question, QStringLiteral("Bestand gewijzigd"),
                  QStringLiteral("Het bestand ") + path +
                      QStringLiteral(" is door een ander programma gewijzigd sinds het "
                                     "geopend of opgeslagen werd. Wil je het overschrijven?"),
                  QMessageBox::Yes | QMessageBox::No, FWindow);
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

bool TDiskWatch::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FWindow && event->type() == QEvent::WindowActivate && changedOnDisk(FPath))
    emit fileChanged();
  return QObject::eventFilter(watched, event);
}
