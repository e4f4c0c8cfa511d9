// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Print opties": asks whether to print with syntax colouring and with line numbers.
// Made anew for every print and destroyed at its end.

#include <QDialog>

class QCheckBox;
class QPushButton;
class QWidget;

class TfrmPrintOptions : public QDialog {
  Q_OBJECT
public:
  // Modal results.
  static constexpr int mrOK = 1;
  static constexpr int mrCancel = 2;

  explicit TfrmPrintOptions(QWidget* owner);
  ~TfrmPrintOptions() override;

  QCheckBox* chkSyntaxHighlighting;
  QCheckBox* chkLineNumbers;
  QWidget* pnlOK;
  QPushButton* cmdOK;
  QPushButton* cmdAnnuleren;

  // Closing by the title bar answers Cancel.
  void reject() override;

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  void FormDestroy();
};

// The options window of the print in progress; null outside a print.
extern TfrmPrintOptions* frmPrintOptions;
