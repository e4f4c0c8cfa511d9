// SPDX-License-Identifier: GPL-3.0-or-later
// Afdrukken with nothing to print on: a message says so, and neither the options window
// nor a print dialog opens.
#include "ModalAnswer.h"
#include "PrintDocument.h"
#include "PrintOptions.h"
#include "SynEdit.h"
#include "SynEditPrint.h"

#include <QtTest>

// Calls PrintDocument with a hook that reports no printer, whatever the machine has, and checks
// the one information box that follows. The hooks for the options window and the print dialog set
// a flag and answer as if cancelled, so a window opened by mistake becomes a failed check.
class NoPrinterTest : public QObject {
  Q_OBJECT
private slots:
  void saysSoAndOpensNothingElse() {
    TSynEdit editor;
    editor.setLines({"return 1;"});
    TSynEditPrint engine;
    bool optionsShown = false, dialogShown = false;
    TPrintDocumentHooks hooks;
    hooks.hasPrinter = [] { return false; };
    hooks.answerOptions = [&](TfrmPrintOptions&) {
      optionsShown = true;
      return int(TfrmPrintOptions::mrCancel);
    };
    // The comma expression sets the flag and then returns false.
    hooks.choosePrinter = [&](QPrinter&) { return dialogShown = true, false; };
    auto seen = std::make_shared<TSeenBox>();
    // Must come before PrintDocument, which shows the box during the call.
    AnswerNextBox(seen, QMessageBox::Ok);
    PrintDocument(nullptr, &editor, engine, QStringLiteral("Tolmar Editor - v.moo"), hooks);
    QVERIFY(seen->Shown);
    QCOMPARE(seen->Title, QStringLiteral("Afdrukken"));
    QVERIFY(seen->Text.startsWith(QStringLiteral("Er is geen printer ge\u00efnstalleerd")));
    QCOMPARE(seen->Icon, QMessageBox::Information);
    QVERIFY(!optionsShown);
    QVERIFY(!dialogShown);
  }
};

QTEST_MAIN(NoPrinterTest)
#include "NoPrinterTest.moc"
