// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Answers the next modal dialog of a test: waits until it is open, records what it shows,
// then lets a callback close it (press a button, fill a file dialog...).

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

struct TSeenBox {
  bool Shown = false;
  QString Title;
  QString Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  QList<QMessageBox::StandardButton> Buttons;
  QMessageBox::StandardButton DefaultButton = QMessageBox::NoButton;
};

// Calls `answer` with the next modal widget that opens (polling every 10 ms, for up to
// thirty seconds).
inline void AnswerNextModal(std::function<void(QWidget*)> answer) {
  auto timer = std::make_shared<QPointer<QTimer>>(new QTimer);
  auto tries = std::make_shared<int>(0);
  QTimer* t = *timer;
  t->setInterval(10);
  QObject::connect(t, &QTimer::timeout, [timer, tries, answer] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w && ++*tries < 3000) return;
    QTimer* self = *timer;
    self->stop();
    self->deleteLater();
    if (w) answer(w);
  });
  t->start();
}

// Records the next message box into `seen` and presses `button` on it; `then` runs just
// before the press, to prepare the answer of a dialog that the press opens.
inline void AnswerNextBox(std::shared_ptr<TSeenBox> seen, QMessageBox::StandardButton button,
                          std::function<void()> then = {}) {
  AnswerNextModal([seen, button, then](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    if (!box) {
      w->close();
      return;
    }
    seen->Shown = true;
    seen->Title = box->windowTitle();
    seen->Text = box->text();
    seen->Icon = box->icon();
    for (QAbstractButton* b : box->buttons()) seen->Buttons.append(box->standardButton(b));
    if (box->defaultButton()) seen->DefaultButton = box->standardButton(box->defaultButton());
    if (then) then();
    if (QAbstractButton* b = box->button(button)) {
      b->click();
    } else {
      box->reject();
    }
  });
}
