// SPDX-License-Identifier: GPL-3.0-or-later
#include "SynEditPrint.h"

#include "Printout.h"
#include "SynEdit.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <stdexcept>

// Keeps a copy of a document with its print options, lays it out as a TPrintout and prints that on
// a QPrinter as one job. setSynEdit() comes first, since layout() and print() work from the font
// and lines it stored. The highlighter is kept as a bare pointer and has to stay alive as long as
// layouts use it.
TSynEditPrint::TSynEditPrint(QObject* parent)
    : QObject(parent), Now([] { return QDateTime::currentDateTime(); }) {}

TSynEditPrint::~TSynEditPrint() = default;

void TSynEditPrint::setSynEdit(const TSynEdit& editor) {
  setSynEdit(editor.highlighter(), editor.editorFont(), editor.tabWidth(), editor.lines());
}

void TSynEditPrint::setSynEdit(TSynCustomHighlighter* highlighter, const QFont& font, int tabWidth,
                               const QList<QByteArray>& lines) {
  FHighlighter = highlighter;
  // A font sized in pixels reports no positive point size; 16 pixels become 16 * 72 / 96 = 12
  // points.
  FFont = font;
  // Fonts print at their size in points; a font sized in pixels is taken at 96 dpi.
  if (FFont.pointSizeF() <= 0 && FFont.pixelSize() > 0)
    FFont.setPointSizeF(FFont.pixelSize() * 72.0 / 96.0);
  FTabWidth = tabWidth;
  FLines.clear();
  FLines.reserve(lines.size());
  for (const QByteArray& line : lines) FLines.append(expandTabs(line, tabWidth));
}

QPrinter& TSynEditPrint::printer() {
  if (!FPrinter) FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *FPrinter;
}

TPrintout TSynEditPrint::layout(const QSizeF& paper, const QPaintDevice* device) const {
  TPrintoutSettings s;
  s.Header = Header;
  s.Footer = Footer;
  s.Margins = Margins;
  s.BodyFont = FFont;
  s.PageColor = Color;
  s.LineNumbers = LineNumbers;
  s.LineNumbersInMargin = LineNumbersInMargin;
  s.Wrap = Wrap;
  // The clock is read once per layout, so all pages carry the same date and time.
  s.Macros = TMacroValues::at(Now());
  s.Macros.Title = Title;
  // Its background equals the page colour, so paintRow() fills nothing behind plain text.
  const TTextFormat plain{0, FontColor, Color};
  return TPrintout(std::move(s),
                   scanLines(FLines, Highlight ? FHighlighter : nullptr, plain, Colors), paper,
                   device);
}

void TSynEditPrint::print(QPrinter& printer) {
  // Puts the painter's origin at the paper's corner, where paintPage() expects it, and so has to
  // precede painting.
  printer.setFullPage(true);
  printer.setDocName(DocTitle);
  const TPrintout printout =
      layout(printer.pageLayout().fullRectPixels(printer.resolution()).size(), &printer);
  FPageCount = printout.pageCount();

  // A printer that cannot make copies itself (a PDF file) gets each copy in the job.
  const int printerCopies = printer.supportsMultipleCopies() ? 1 : std::max(printer.copyCount(), 1);
  // Both counts multiply: Copies 2 and a copy count of 3 give 6 copies in a PDF file, but 2 on a
  // printer that repeats the job itself.
  const int copies = std::max(Copies, 1) * printerCopies;
  const int pages = printout.pageCount();
  const bool collate = printer.collateCopies();

  QPainter painter;
  if (!painter.begin(&printer)) throw std::runtime_error("Printer selected is not valid");
  for (int sheet = 0; sheet < copies * pages; ++sheet) {
    // painter.begin() has already opened the first page, so only later sheets ask for a new one.
    if (sheet > 0 && !printer.newPage()) {
      painter.end();
      throw std::runtime_error("Printer is not currently printing");
    }
    // For 2 copies of 3 pages, collated sheets take pages 0 1 2 0 1 2 and uncollated ones 0 0 1 1
    // 2 2.
    printout.paintPage(painter, collate ? sheet % pages : sheet / copies);
  }
  painter.end();
}
