// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reads a printed PDF back: the words of each page with their boxes in points (from
// pdftotext -bbox), and a page rendered to an image (pdftoppm).

#include <QImage>
#include <QList>
#include <QString>

constexpr double kPointsPerMm = 72.0 / 25.4;

struct PdfWord {
  QString text;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

struct PdfPage {
  double width = 0;
  double height = 0;
  QList<PdfWord> words;

  // The first word with this text; an empty word (text empty) when there is none.
  PdfWord word(const QString& text) const;
  // The words whose vertical middle lies between y0 and y1, left to right.
  QList<PdfWord> wordsBetween(double y0, double y1) const;
  // Their texts, joined by blanks.
  QString textBetween(double y0, double y1) const;
};

// Empty when pdftotext fails.
QList<PdfPage> readPdfWords(const QString& pdfPath);
// Page `page` (from 1) at `dpi`; a null image when pdftoppm fails.
QImage renderPdfPage(const QString& pdfPath, int page, int dpi);
