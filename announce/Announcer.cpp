// SPDX-License-Identifier: GPL-3.0-or-later
#include "Announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QStatusBar>

namespace {

// A notice for screen readers alone: it takes no room and paints nothing (the status bar
// paints the message), and holds its text from the start, so no name change is ever sent
// for it; Qt 6.4's AT-SPI bridge sends those with an object where the name belongs.
class TNoticeObject : public QWidget {
public:
  TNoticeObject(const QString& text, QWidget* parent) : QWidget(parent), Text(text) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 0, 0);
  }
  const QString Text;
};

class TNoticeAccessible : public QAccessibleWidget {
public:
  explicit TNoticeAccessible(TNoticeObject* w) : QAccessibleWidget(w, QAccessible::Notification) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return static_cast<const TNoticeObject*>(widget())->Text;
    return QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
  if (auto* notice = dynamic_cast<TNoticeObject*>(object)) return new TNoticeAccessible(notice);
  return nullptr;
}

}  // namespace

TAnnouncer::TAnnouncer(QStatusBar* bar, TNoticeWay way) : QObject(bar), FBar(bar), FWay(way) {
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  Q_UNUSED(installed);
  bar->setAccessibleName(barName());
  connect(bar, &QStatusBar::messageChanged, this, &TAnnouncer::messageChanged);
}

void TAnnouncer::announce(const QString& text, int timeoutMs) {
  show(text, timeoutMs);
  if (text.isEmpty()) return;
  // A new object each time: a screen reader speaks it as it appears, also when the text is
  // the one it spoke last. It lies beside the bar, not in it, so that reading the bar (its
  // name, then its children) gives the message once.
  delete FNotice;
  QWidget* owner = FBar->parentWidget() ? FBar->parentWidget() : FBar;
  FNotice = new TNoticeObject(text, owner);
  if (FWay.ShowNotification) FNotice->show();
  if (FWay.ValueChange) {
    QAccessibleValueChangeEvent event(FNotice.data(), text);
    QAccessible::updateAccessibility(&event);
  }
}

void TAnnouncer::show(const QString& text, int timeoutMs) {
  if (text.isEmpty()) {
    FBar->clearMessage();
    return;
  }
  FBar->showMessage(text, timeoutMs);
}

void TAnnouncer::withdraw(const QString& text) {
  if (!text.isEmpty() && FBar->currentMessage() == text) FBar->clearMessage();
}

QString TAnnouncer::message() const { return FBar->currentMessage(); }

void TAnnouncer::messageChanged(const QString& message) {
  FBar->setAccessibleName(message.isEmpty() ? barName() : message);
  // The notice stays showing while its message does, for a screen reader that reads it
  // a moment later; once the bar says something else it goes.
  if (FNotice && static_cast<TNoticeObject*>(FNotice.data())->Text != message) FNotice->hide();
}
