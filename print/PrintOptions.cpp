// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintOptions.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>

// Asks in a small modal window whether to mark syntax and number lines. OK, Annuleren, Escape and
// the title bar all end in done, whose code tells the caller the answer; the caller then reads the
// check boxes, so the window must outlive exec. This global refers to the window until its
// destructor clears it.
TfrmPrintOptions* frmPrintOptions = nullptr;

TfrmPrintOptions::TfrmPrintOptions(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint) {
  setWindowTitle(QStringLiteral("Print opties"));
  setFixedSize(266, 99);
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(13);
  setFont(f);

  chkSyntaxHighlighting = new QCheckBox(QStringLiteral("Syntax markeren"), this);
  chkSyntaxHighlighting->setGeometry(8, 8, 141, 23);
  chkSyntaxHighlighting->setChecked(true);

  chkLineNumbers = new QCheckBox(QStringLiteral("Regelnummering"), this);
  chkLineNumbers->setGeometry(8, 28, 141, 23);
  chkLineNumbers->setChecked(true);

  pnlOK = new QWidget(this);
  pnlOK->setGeometry(0, 59, 266, 40);

  // Positions are relative to the panel, which starts at 59, so the buttons stand 65 pixels below
  // the window's top.
  cmdOK = new QPushButton(QStringLiteral("OK"), pnlOK);
  cmdOK->setGeometry(58, 6, 100, 30);
  cmdAnnuleren = new QPushButton(QStringLiteral("Annuleren"), pnlOK);
  cmdAnnuleren->setGeometry(162, 6, 100, 30);
  // QDialog would otherwise make a button the default and let Enter press it.
  for (QPushButton* b : {cmdOK, cmdAnnuleren}) {
    b->setDefault(false);
    b->setAutoDefault(false);
  }
  connect(cmdOK, &QPushButton::clicked, this, [this] { done(mrOK); });
  connect(cmdAnnuleren, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

TfrmPrintOptions::~TfrmPrintOptions() { FormDestroy(); }

void TfrmPrintOptions::FormDestroy() { frmPrintOptions = nullptr; }

// Overridden so that closing without an answer gives mrCancel, the same result as the Annuleren
// button.
void TfrmPrintOptions::reject() { done(mrCancel); }

void TfrmPrintOptions::keyPressEvent(QKeyEvent* event) {
  // Escape answers Cancel, as closing by the title bar does.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    reject();
    return;
  }
  QDialog::keyPressEvent(event);
}
