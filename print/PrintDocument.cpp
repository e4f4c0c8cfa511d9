// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintDocument.h"

#include "LoginName.h"
#include "PrintOptions.h"
#include "PrinterChoice.h"
#include "SynEdit.h"
#include "SynEditPrint.h"

#include <QAbstractPrintDialog>
#include <QCheckBox>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>

namespace {

// The dialog works directly on the printer passed in, so the choices made there are in place when
// printing starts.
bool choosePrinter(QWidget* owner, QPrinter& printer) {
  QPrintDialog dialog(&printer, owner);
  // No page range and no selection: the whole document prints. Qt lists its PDF printer
  // under PrintToFile.
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize |
                    QAbstractPrintDialog::PrintCollateCopies);
  dialog.setPrintRange(QAbstractPrintDialog::AllPages);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace

// Clearing first keeps items from piling up when the same engine prints more than once. The macros
// are stored as plain text here, since page numbers are not yet known.
void setPageDecoration(TSynEditPrint& engine, const QString& caption, const QString& loginName) {
  engine.Header.clear();
  engine.Footer.clear();
  engine.Header.add(caption, nullptr, THFAlignment::Left, 1);
  engine.Header.add(QStringLiteral("Pagina: $PAGENUM$ van $PAGECOUNT$"), nullptr,
                    THFAlignment::Right, 1);
  // Copying the default font changes only the size of this item; its face and colour still follow
  // the section.
  TPrintFont small = engine.Header.DefaultFont;
  small.Font.setPointSize(6);
  engine.Header.add(QStringLiteral("Datum: $DATE$. Tijd: $TIME$"), &small, THFAlignment::Right, 2);
  // Taken afresh from the footer, whose default font may differ from the header's.
  small = engine.Footer.DefaultFont;
  engine.Footer.add(QStringLiteral("$PAGENUM$/$PAGECOUNT$"), nullptr, THFAlignment::Right, 1);
  small.Font.setPointSize(6);
  engine.Footer.add(QStringLiteral("Door ") + loginName, &small, THFAlignment::Left, 1);
}

void PrintDocument(QWidget* mainWindow, TSynEdit* editor, TSynEditPrint& engine,
                   const QString& caption, const TPrintDocumentHooks& hooks) {
  if (!(hooks.hasPrinter ? hooks.hasPrinter() : PrintDialogHasPrinter())) {
    QMessageBox::information(mainWindow, QStringLiteral("Afdrukken"),
                             QStringLiteral("Er is geen printer ge\u00efnstalleerd, dus er kan "
                                            "niets worden afgedrukt. Voeg in de instellingen "
                                            "van Windows een printer toe (bijvoorbeeld "
                                            "\u201cMicrosoft Print to PDF\u201d) en kies dan "
                                            "opnieuw Afdrukken."));
    return;
  }
  // The window is destroyed at the end whatever happens; its destructor nulls the reference.
  std::unique_ptr<TfrmPrintOptions> options(frmPrintOptions = new TfrmPrintOptions(mainWindow));
  const bool coloured = editor->highlighter() != nullptr;
  options->chkSyntaxHighlighting->setEnabled(coloured);
  options->chkSyntaxHighlighting->setChecked(coloured);

  const int result = hooks.answerOptions ? hooks.answerOptions(*options) : options->exec();
  if (result != TfrmPrintOptions::mrOK) return;

  QPrinter& printer = engine.printer();
  if (!(hooks.choosePrinter ? hooks.choosePrinter(printer) : choosePrinter(mainWindow, printer)))
    return;

  setPageDecoration(engine, caption, hooks.loginName ? hooks.loginName() : GetLoginName());

  engine.setSynEdit(*editor);
  engine.LineNumbersInMargin = options->chkLineNumbers->isChecked();
  engine.LineNumbers = options->chkLineNumbers->isChecked();
  engine.Highlight = coloured && options->chkSyntaxHighlighting->isChecked();
  engine.Colors = true;
  engine.print(printer);
}
