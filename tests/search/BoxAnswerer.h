// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Answers the message boxes that a command shows while it runs: each box is recorded and
// its button pressed, taking the answers in order (a box beyond them is dismissed).

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

class TBoxAnswerer : public QObject {
public:
  struct TBox {
    QString Title;
    QString Text;
    QMessageBox::Icon Icon;
    QMessageBox::StandardButtons Buttons;
    QObject* Owner;
  };

  explicit TBoxAnswerer(QList<QMessageBox::StandardButton> answers = {})
      : FAnswers(std::move(answers)) {
    connect(&FTimer, &QTimer::timeout, this, &TBoxAnswerer::poll);
    FTimer.start(5);
  }

  QList<TBox> Boxes;
  QStringList texts() const {
    QStringList out;
    for (const TBox& box : Boxes) out.append(box.Text);
    return out;
  }

private:
  void poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    Boxes.append(
        {box->windowTitle(), box->text(), box->icon(), box->standardButtons(), box->parent()});
    QAbstractButton* button =
        FAnswers.isEmpty() ? box->escapeButton() : box->button(FAnswers.takeFirst());
    if (button)
      button->click();
    else
      box->reject();
  }

  QList<QMessageBox::StandardButton> FAnswers;
  QTimer FTimer;
};
