// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Variabele hernoemen": asks for a variable's new name. The reason a name cannot be
// taken is shown below it as it is typed, and OK stays greyed out until it can.

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

class TRenameVariableDialog : public QDialog {
  Q_OBJECT
public:
  // `refusal` tells why a name cannot be taken, or gives an empty text.
  TRenameVariableDialog(QWidget* parent, const QString& oldName,
                        std::function<QString(const QString&)> refusal);

  QString name() const;

private:
  void nameEdited();

  std::function<QString(const QString&)> FRefusal;
  QLineEdit* FName;
  QLabel* FReason;
  QPushButton* FOk;
};
