// SPDX-License-Identifier: GPL-3.0-or-later
#include "GotoLineDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

// Keeps the chosen place as an editor line, FEditorLine, and converts it to and from the number
// shown through whatever numbering() returns for the check boxes at that moment. Typing a number
// in range moves FEditorLine; toggling a box recomputes the range, the texts and the number from
// it. The constructor makes its widgets first and then calls numberingChanged() for the first
// fill. FLineCount must stay declared before FEditorLine, whose clamp reads it.
TGotoLineDialog::TGotoLineDialog(QWidget* parent, int lineCount, int currentLine,
                                 TLocalEditWrapper wrapper, bool doubled)
    : QDialog(parent),
      FLineCount(std::max(1, lineCount)),
      FWrapper(wrapper),
      FEditorLine(std::clamp(currentLine, 1, FLineCount)) {
  setWindowTitle(QStringLiteral("Ga naar regel"));
  auto* layout = new QVBoxLayout(this);
  FLabel = new QLabel(this);
  // Any count of digits: a number beyond the document is answered, not cut short.
  FNumber = new QLineEdit(this);
  FNumber->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), FNumber));
  FLabel->setBuddy(FNumber);
  FSpan = new QLabel(this);
  FProblem = new QLabel(this);
  FProblem->setWordWrap(true);
  FProblem->hide();
  layout->addWidget(FLabel);
  layout->addWidget(FNumber);
  layout->addWidget(FProblem);

  // Without a local-edit wrapper both box pointers stay null, which the other methods test for.
  if (TServerLines(wrapper, false).localEdit()) {
    FServer = new QCheckBox(
        QStringLiteral("Regelnummer zoals de server telt (regel 1 is de regel na @program)"), this);
    FServer->setChecked(true);
    FDoubled = new QCheckBox(
        QStringLiteral("De client stuurt na elke regel een lege regel mee (de server telt dubbel)"),
        this);
    FDoubled->setChecked(doubled);
    layout->addWidget(FServer);
    layout->addWidget(FDoubled);
    // Connected after both boxes exist and are set: an earlier toggle would reach numbering(),
    // which reads FDoubled as soon as FServer is checked.
    connect(FServer, &QCheckBox::toggled, this, &TGotoLineDialog::numberingChanged);
    connect(FDoubled, &QCheckBox::toggled, this, &TGotoLineDialog::numberingChanged);
  }
  layout->addWidget(FSpan);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &TGotoLineDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The number the user typed, as it was counted, holds the line while the counting
  // changes.
  connect(FNumber, &QLineEdit::textEdited, this, [this] {
    FProblem->hide();
    FNumber->setAccessibleDescription({});
    // A number out of range leaves the line alone: with 50 as the last number, typing 7 and then
    // 70 keeps the line found for 7.
    if (number() >= 1 && number() <= lastNumber()) FEditorLine = editorLine();
  });

  numberingChanged();
  FNumber->setFocus();
}

TServerLines TGotoLineDialog::numbering() const {
  if (!FServer || !FServer->isChecked()) return {};
  return TServerLines(FWrapper, FDoubled->isChecked());
}

int TGotoLineDialog::lastNumber() const {
  const TServerLines lines = numbering();
  return lines.localEdit() ? lines.lastServerLine() : FLineCount;
}

// The validator allows nine digits at most, so even 999999999 fits an int.
int TGotoLineDialog::number() const { return FNumber->text().toInt(); }

void TGotoLineDialog::numberingChanged() {
  // Disabling the box keeps its check mark, so doubled() still reports it under the gutter's
  // numbering.
  if (FDoubled) FDoubled->setEnabled(FServer->isChecked());
  const TServerLines lines = numbering();
  const int last = lastNumber();
  FLabel->setText(QStringLiteral("Regelnummer (1-%1):").arg(last));
  // The last number is the end of the code, which the server names in a fault there.
  if (lines.localEdit()) {
    // With 6 as the last number, the code is 1-5 and 6 is its end.
    FSpan->setText(
        last > 1 ? QStringLiteral("Op de server: regel 1-%1 is de code, regel %2 het einde ervan.")
                       .arg(last - 1)
                       .arg(last)
                 : QStringLiteral("Op de server: de code is leeg, regel 1 is het einde ervan."));
  } else if (FServer) {
    FSpan->setText(QStringLiteral("Regel 1-%1 zoals de kantlijn ze telt.").arg(last));
  }
  FSpan->setVisible(FServer != nullptr);
  FProblem->hide();
  // setText() does not emit textEdited, so a number clamped for display never overwrites
  // FEditorLine.
  FNumber->setText(QString::number(std::clamp(lines.serverLine(FEditorLine), 1, last)));
  // Typing a number replaces the one shown.
  FNumber->selectAll();
}

int TGotoLineDialog::editorLine() const {
  // An empty box counts as 0; the clamp still yields a line of the document.
  return std::clamp(numbering().editorLine(number()), 1, FLineCount);
}

bool TGotoLineDialog::doubled() const { return FDoubled && FDoubled->isChecked(); }

void TGotoLineDialog::accept() {
  const int last = lastNumber();
  const int n = number();
  // The validator limits digits, not the value, so the range is checked here.
  if (n >= 1 && n <= last) {
    QDialog::accept();
    return;
  }
  // An empty box and a typed 0 both give 0; only the text tells them apart.
  FProblem->setText(
      FNumber->text().isEmpty()
          ? QStringLiteral("Geef een regelnummer van 1 tot en met %1.").arg(last)
          : QStringLiteral("Regel %1 bestaat niet: geef een regelnummer van 1 tot en met %2.")
                .arg(FNumber->text())
                .arg(last));
  FProblem->show();
  // A screen reader names the problem with the box the focus goes back to.
  FNumber->setAccessibleDescription(FProblem->text());
  FNumber->setFocus();
  FNumber->selectAll();
}
