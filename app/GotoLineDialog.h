// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Ga naar regel": asks for the line to go to. For a MOO client's local-edit file the
// number is taken as the server counts by default (the number in the server's answer to
// an upload), and the dialog says which of the server's lines the document spans; a check
// box switches to the editor's own numbering, as the gutter shows it, and another to a
// client that sends an empty line after every line. Other documents are numbered as the
// gutter does, and the check boxes are not shown. A number outside the document is
// answered in the dialog, which stays open for another.

#include <QDialog>

#include "LocalEditFile.h"

class QCheckBox;
class QLabel;
class QLineEdit;

class TGotoLineDialog : public QDialog {
  Q_OBJECT
public:
  // `lineCount` and `currentLine` (the caret's) are the editor's; `doubled` is the
  // answer the user gave last for the client's empty lines.
  TGotoLineDialog(QWidget* parent, int lineCount, int currentLine, TLocalEditWrapper wrapper,
                  bool doubled);

  // The editor's line (from 1) for the number given.
  int editorLine() const;
  // Whether the client's empty lines were to be counted, if the dialog asked.
  bool asksDoubled() const { return FDoubled != nullptr; }
  bool doubled() const;

  void accept() override;

private:
  TServerLines numbering() const;
  int lastNumber() const;
  // The number typed, 0 when there is none.
  int number() const;
  void numberingChanged();

  int FLineCount;
  TLocalEditWrapper FWrapper;
  int FEditorLine;  // the line the number stands for, kept while the numbering changes
  QLabel* FLabel;
  QLineEdit* FNumber;
  QLabel* FSpan;     // the server's lines the document spans
  QLabel* FProblem;  // why the number typed leads nowhere
  QCheckBox* FServer = nullptr;
  QCheckBox* FDoubled = nullptr;
};
