// SPDX-License-Identifier: GPL-3.0-or-later
#include "RenameVariableDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Asks for a new name and lets the caller's refusal function judge each version of it. The
// constructor fills the field with the old name, selected so that typing replaces it, and
// nameEdited then runs on every change to show the reason and switch OK. The caller reads name()
// after the dialog is accepted. The function must not be empty, since it is called during
// construction.
TRenameVariableDialog::TRenameVariableDialog(QWidget* parent, const QString& oldName,
                                             std::function<QString(const QString&)> refusal)
    : QDialog(parent), FRefusal(std::move(refusal)) {
  setWindowTitle(QStringLiteral("Variabele hernoemen"));
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(QStringLiteral("Nieuwe naam voor '%1':").arg(oldName), this);
  FName = new QLineEdit(oldName, this);
  FName->selectAll();
  label->setBuddy(FName);
  FName->setAccessibleName(label->text());
  FReason = new QLabel(this);
  FReason->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  FOk = buttons->button(QDialogButtonBox::Ok);
  // Return presses OK, and does nothing while OK is greyed out.
  FOk->setDefault(true);
  layout->addWidget(label);
  layout->addWidget(FName);
  layout->addWidget(FReason);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(FName, &QLineEdit::textChanged, this, &TRenameVariableDialog::nameEdited);
  // The old name was set before the signal was connected, so its own check is run here.
  nameEdited();
}

QString TRenameVariableDialog::name() const { return FName->text(); }

void TRenameVariableDialog::nameEdited() {
  const QString reason = FRefusal(FName->text());
  FReason->setText(reason);
  FReason->setVisible(!reason.isEmpty());
  FOk->setEnabled(reason.isEmpty());
}
