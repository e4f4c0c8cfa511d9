// SPDX-License-Identifier: GPL-3.0-or-later
#include "GotoLineDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

// Asks for a line number and turns it into a line of the editor, under whichever numbering the
// check boxes select. FEditorLine holds the chosen line: typing updates it through editorLine(),
// and toggling a box makes numberingChanged() show that same line in the new numbering. The
// closing call to numberingChanged() fills in the label, range and first value.
TGotoLineDialog::TGotoLineDialog(QWidget* parent, int lineCount, int currentLine,
                                 TLocalEditWrapper wrapper, bool doubled)
    : QDialog(parent),
      FLineCount(std::max(1, lineCount)),
      FWrapper(wrapper),
      FEditorLine(std::clamp(currentLine, 1, FLineCount)) {
  setWindowTitle(QStringLiteral("Ga naar regel"));
  auto* layout = new QVBoxLayout(this);
  FLabel = new QLabel(this);
  FNumber = new QSpinBox(this);
  FLabel->setBuddy(FNumber);
  layout->addWidget(FLabel);
  layout->addWidget(FNumber);

  if (TServerLines(wrapper, false).localEdit()) {
    FServer = new QCheckBox(
        QStringLiteral("Regelnummer zoals de server telt (regel 1 is de regel na @program)"),
        this);
    FServer->setChecked(true);
    FDoubled = new QCheckBox(
        QStringLiteral("De client stuurt na elke regel een lege regel mee (de server telt dubbel)"),
        this);
    FDoubled->setChecked(doubled);
    layout->addWidget(FServer);
    layout->addWidget(FDoubled);
    connect(FServer, &QCheckBox::toggled, this, &TGotoLineDialog::numberingChanged);
    connect(FDoubled, &QCheckBox::toggled, this, &TGotoLineDialog::numberingChanged);
  }

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The number the user typed, as it was counted, holds the line while the counting
  // changes.
  connect(FNumber, &QSpinBox::valueChanged, this,
          [this](int) { FEditorLine = editorLine(); });

  numberingChanged();
  FNumber->setFocus();
}

// Without check boxes, or with the server's unticked, a default TServerLines stands for the
// editor's own numbering.
TServerLines TGotoLineDialog::numbering() const {
  if (!FServer || !FServer->isChecked()) return {};
  return TServerLines(FWrapper, FDoubled->isChecked());
}

void TGotoLineDialog::numberingChanged() {
  // Both boxes are made together, so FDoubled being set means FServer is too.
  if (FDoubled) FDoubled->setEnabled(FServer->isChecked());
  const TServerLines lines = numbering();
  const int last = lines.localEdit() ? lines.lastServerLine() : FLineCount;
  const int line = FEditorLine;
  FLabel->setText(QStringLiteral("Regelnummer (1-%1):").arg(last));
  // Unblocked, the new range or value would emit valueChanged and overwrite FEditorLine with a
  // line converted back from the clamped number.
  const QSignalBlocker quiet(FNumber);
  FNumber->setRange(1, last);
  FNumber->setValue(std::clamp(lines.serverLine(line), 1, last));
  // Typing a number replaces the one shown.
  FNumber->selectAll();
}

int TGotoLineDialog::editorLine() const {
  return std::clamp(numbering().editorLine(FNumber->value()), 1, FLineCount);
}

// A tick still counts while the box is disabled; without the box the answer is false.
bool TGotoLineDialog::doubled() const { return FDoubled && FDoubled->isChecked(); }
