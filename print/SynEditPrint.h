// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The print engine: lays the document's lines out over pages, decorates them with the
// header and footer, and prints them on a QPrinter as one job.

#include "HeaderFooter.h"
#include "PageGeometry.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QPrinter;
class TPrintout;
class TSynCustomHighlighter;
class TSynEdit;

class TSynEditPrint : public QObject {
  Q_OBJECT
public:
  explicit TSynEditPrint(QObject* parent = nullptr);
  ~TSynEditPrint() override;

  THeaderFooter Header;
  THeaderFooter Footer;
  TPageMargins Margins;
  QColor Color = Qt::white;  // the page colour
  bool LineNumbers = false;
  bool LineNumbersInMargin = false;
  bool Highlight = true;
  bool Colors = false;
  bool Wrap = true;
  int Copies = 1;
  QString Title;     // the "$TITLE$" macro
  QString DocTitle;  // the print job's name

  // Takes over the editor's highlighter, font, tab width and lines.
  void setSynEdit(const TSynEdit& editor);
  // The same from its parts. The engine keeps its own copy of the lines, tabs expanded.
  void setSynEdit(TSynCustomHighlighter* highlighter, const QFont& font, int tabWidth,
                  const QList<QByteArray>& lines);

  TSynCustomHighlighter* highlighter() const { return FHighlighter; }
  const QFont& font() const { return FFont; }
  int tabWidth() const { return FTabWidth; }
  const QList<QByteArray>& lines() const { return FLines; }
  // The colour of the body font.
  QColor FontColor = Qt::black;

  // The printer of the run: the one the print dialog last chose, kept between prints.
  QPrinter& printer();

  // Lays the lines out for `printer` and prints all pages as one job; throws
  // std::runtime_error when the printer cannot start the job or a page.
  void print(QPrinter& printer);
  // The number of pages of the last print.
  int pageCount() const { return FPageCount; }

  // The moment a job starts, for "$DATE$" and "$TIME$"; the clock unless replaced.
  std::function<QDateTime()> Now;

  // The whole printout laid out for `device`, whose paper is `paper` device pixels.
  TPrintout layout(const QSizeF& paper, const QPaintDevice* device) const;

private:
  TSynCustomHighlighter* FHighlighter = nullptr;
  QFont FFont;
  int FTabWidth = 8;
  QList<QByteArray> FLines;
  std::unique_ptr<QPrinter> FPrinter;
  int FPageCount = 0;
};
