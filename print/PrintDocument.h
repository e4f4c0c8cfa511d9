// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's print command: asks for the print options and a printer, decorates
// the pages with the fixed header and footer and prints the editor's lines.

#include <QString>

#include <functional>

class QPrinter;
class QWidget;
class TfrmPrintOptions;
class TSynEdit;
class TSynEditPrint;

// Stand-ins for the user, so that a whole print can run without anyone at the screen.
struct TPrintDocumentHooks {
  // Answers the options window instead of showing it; returns the modal result.
  std::function<int(TfrmPrintOptions&)> answerOptions;
  // Replaces the print dialog: sets up the printer and returns whether to print.
  std::function<bool(QPrinter&)> choosePrinter;
  // Replaces GetLoginName.
  std::function<QString()> loginName;
  // Replaces PrintDialogHasPrinter.
  std::function<bool()> hasPrinter;
};

// Steps 6 to 12 of a print: empties the header and footer and adds the five items of the
// page decoration: the caption, "Pagina: n van m" and the date and time at the top, "n/m"
// and "Door " with the login name at the bottom.
void setPageDecoration(TSynEditPrint& engine, const QString& caption, const QString& loginName);

// Prints the document of `editor` through `engine` on the engine's printer, with
// `caption` (the main window's caption at this moment) at the top left of every page.
// Returns when the job has been handed to the printer or a dialog was cancelled; without
// anything to print on, says so in a message and returns.
void PrintDocument(QWidget* mainWindow, TSynEdit* editor, TSynEditPrint& engine,
                   const QString& caption, const TPrintDocumentHooks& hooks = {});
