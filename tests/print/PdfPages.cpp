// SPDX-License-Identifier: GPL-3.0-or-later
#include "PdfPages.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocumentFragment>

#include <algorithm>

// Turns a PDF into something a test can compare, by running two command-line programs and reading
// what they produce. For text, the output of pdftotext is parsed line by line into pages of words
// with boxes, which the PdfPage methods then search by content or by vertical band. For pictures,
// pdftoppm writes one page as a PNG into a temporary directory, from which it is loaded. A program
// that fails or takes over a minute gives an empty list or a null image, so callers have to check
// for that.
PdfWord PdfPage::word(const QString& text) const {
  for (const auto& w : words)
    if (w.text == text) return w;
  return {};
}

QList<PdfWord> PdfPage::wordsBetween(double y0, double y1) const {
  QList<PdfWord> line;
  for (const auto& w : words) {
    // The middle decides, not the whole box: a word from 10 to 20 has its middle at 15 and belongs
    // to the band 14 to 16. Words in another font size on the same line are thus still found.
    const double mid = (w.yMin + w.yMax) / 2;
    if (mid >= y0 && mid <= y1) line.append(w);
  }
  // Words come in the order pdftotext lists them, which need not be their order across the page.
  std::sort(line.begin(), line.end(),
            [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
  return line;
}

QString PdfPage::textBetween(double y0, double y1) const {
  QStringList texts;
  for (const auto& w : wordsBetween(y0, y1)) texts.append(w.text);
  return texts.join(QLatin1Char(' '));
}

QList<PdfPage> readPdfWords(const QString& pdfPath) {
  QProcess p;
  p.start(QStringLiteral(PDFTOTEXT), {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")});
  // A program that could not be started also makes waitForFinished() return false.
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
  const QString html = QString::fromUtf8(p.readAllStandardOutput());

  static const QRegularExpression pageRe(
      QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"));
  // The text is the fifth group here but the first field of PdfWord, so the captures are used out
  // of order below.
  static const QRegularExpression wordRe(QStringLiteral(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
  QList<PdfPage> pages;
  for (const QString& line : html.split(QLatin1Char('\n'))) {
    // A page line opens a new page and the word lines after it belong to that page. Words before
    // any page line are ignored, as there is no page to add them to.
    if (auto m = pageRe.match(line); m.hasMatch()) {
      pages.append({m.captured(1).toDouble(), m.captured(2).toDouble(), {}});
    } else if (auto w = wordRe.match(line); w.hasMatch() && !pages.isEmpty()) {
      // The words are HTML-escaped in the output; going through a document fragment turns
      // &amp;amp; back into a plain ampersand.
      pages.last().words.append({QTextDocumentFragment::fromHtml(w.captured(5)).toPlainText(),
                                 w.captured(1).toDouble(), w.captured(2).toDouble(),
                                 w.captured(3).toDouble(), w.captured(4).toDouble()});
    }
  }
  return pages;
}

QImage renderPdfPage(const QString& pdfPath, int page, int dpi) {
  QTemporaryDir dir;
  const QString base = dir.filePath(QStringLiteral("page"));
  QProcess p;
  // The same number as first and last page limits the run to one page, and -singlefile keeps the
  // page number out of the file name, so the result is exactly page.png.
  p.start(QStringLiteral(PDFTOPPM),
          {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
           QString::number(page), QStringLiteral("-l"), QString::number(page),
           QStringLiteral("-singlefile"), pdfPath, base});
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
  // The image is loaded into memory before the temporary directory is removed at the end of the
  // function. The fixed format gives callers one known pixel layout.
  return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}
