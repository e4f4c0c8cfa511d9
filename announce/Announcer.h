// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one place that makes a notice known: the status bar shows it, and screen readers
// speak it as it appears (NoticeWay.h says how, per system). The status bar's message is
// also its accessible name, so a screen reader's "read status bar" reads it; without one
// the bar is called "Statusbalk". The focused control's name is never touched: it keeps
// saying what the control holds.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "NoticeWay.h"

class QStatusBar;

class TAnnouncer : public QObject {
  Q_OBJECT

public:
  explicit TAnnouncer(QStatusBar* bar, TNoticeWay way = SystemNoticeWay());

  // Shows `text` (for `timeoutMs`, 0: until another message comes) and speaks it.
  void announce(const QString& text, int timeoutMs = 0);
  // Shows `text` without speaking it: what stands there changed although the user did
  // nothing to ask for it (a new check words the fault under the caret differently).
  void show(const QString& text, int timeoutMs = 0);
  // Takes `text` away if it is still what the bar shows (never somebody else's message).
  void withdraw(const QString& text);
  QString message() const;

  // The bar's accessible name while it shows no message.
  static QString barName() { return QStringLiteral("Statusbalk"); }
  // The object screen readers were last told of (tests).
  QWidget* notice() const { return FNotice; }

private:
  void messageChanged(const QString& message);

  QStatusBar* FBar;
  TNoticeWay FWay;
  QPointer<QWidget> FNotice;
};
