// SPDX-License-Identifier: GPL-3.0-or-later
// Whole printouts on PDF files, read back with poppler: word boxes from pdftotext -bbox
// (points from the paper's top-left corner) and pixels from pdftoppm.

#include "FakeHighlighter.h"
#include "PdfPages.h"
#include "PrintDocument.h"
#include "PrintMacros.h"
#include "SynEditPrint.h"
#include "SynHighlighterLambdaMOO.h"

#include <QFontMetricsF>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// About 0.035 mm, room for rounding to printer pixels and in the reported boxes.
constexpr double kTolerance = 0.1;  // points
// A fixed moment, so the date and time in the header can be predicted.
const QDateTime kJobStart(QDate(2024, 2, 1), QTime(13, 5, 9));

// The caller owns the printer; the callers here hand it to a unique_ptr at once.
QPrinter* pdfPrinter(const QString& path, int copies = 1) {
  auto* printer = new QPrinter(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setPageSize(QPageSize(QPageSize::A4));
  printer->setOutputFileName(path);
  printer->setCopyCount(copies);
  return printer;
}

// Font measures in points, taken on a PDF printer like the one printed on.
struct PtMetrics {
  explicit PtMetrics(const QFont& font)
      : FPrinter(pdfPrinter(QString())), FMetrics(font, FPrinter.get()) {}
  // Points per printer pixel: at 1200 dpi a pixel is 0.06 point.
  double scale() const { return 72.0 / FPrinter->resolution(); }
  double height() const { return FMetrics.height() * scale(); }
  double ascent() const { return FMetrics.ascent() * scale(); }
  double lineSpacing() const { return FMetrics.lineSpacing() * scale(); }
  double advance(const QString& s) const { return FMetrics.horizontalAdvance(s) * scale(); }
  // Must stay declared before FMetrics: members are built in this order, and the metrics are taken
  // on this printer.
  std::unique_ptr<QPrinter> FPrinter;
  QFontMetricsF FMetrics;
};

QFont courierNew() {
  QFont f(QStringLiteral("Courier New"));
  f.setPointSize(10);
  return f;
}

QFont arial(int points) {
  QFont f(QStringLiteral("Arial"));
  f.setPointSize(points);
  return f;
}

// An engine set up as the print command sets it up.
std::unique_ptr<TSynEditPrint> engineFor(const QList<QByteArray>& lines, bool lineNumbers = true,
                                         TSynCustomHighlighter* highlighter = nullptr,
                                         const QString& login = QStringLiteral("tester")) {
  // The highlighter is passed as a plain pointer to a local of the test, so the test must declare
  // it before the engine to keep it alive longer.
  auto e = std::make_unique<TSynEditPrint>();
  setPageDecoration(*e, QStringLiteral("Tolmar Editor - /tmp/verb.moo"), login);
  // The 2 is the tab width that the column test relies on.
  e->setSynEdit(highlighter, courierNew(), 2, lines);
  e->LineNumbers = e->LineNumbersInMargin = lineNumbers;
  // Follows from whether a highlighter was given; a test can still switch it off afterwards.
  e->Highlight = highlighter != nullptr;
  e->Colors = true;
  // Replaces the clock, so the header shows the fixed start time.
  e->Now = [] { return kJobStart; };
  return e;
}

// Is the pixel clearly of this colour (anti-aliasing aside)?
bool near(QRgb pixel, QRgb colour) {
  // Each channel may be off by up to 59, which takes in softened glyph edges yet keeps black, red,
  // blue and yellow apart.
  return std::abs(qRed(pixel) - qRed(colour)) < 60 &&
         std::abs(qGreen(pixel) - qGreen(colour)) < 60 &&
         std::abs(qBlue(pixel) - qBlue(colour)) < 60;
}

// Counts the pixels of one colour inside a box given in points. At 200 dpi the box is scaled by
// about 2.78 and rounded outwards, so partly covered edge pixels count too.
int countPixels(const QImage& image, const QRectF& points, double dpi, QRgb colour) {
  const double s = dpi / 72.0;
  const QRect r = QRectF(points.x() * s, points.y() * s, points.width() * s, points.height() * s)
                      .toAlignedRect();
  int n = 0;
  // The rectangle's bottom and right are inclusive, and both are clamped because a pixel outside
  // the image cannot be read.
  for (int y = std::max(r.top(), 0); y <= std::min(r.bottom(), image.height() - 1); ++y)
    for (int x = std::max(r.left(), 0); x <= std::min(r.right(), image.width() - 1); ++x)
      if (near(image.pixel(x, y), colour)) ++n;
  return n;
}

QRectF box(const PdfWord& w) { return QRectF(QPointF(w.xMin, w.yMin), QPointF(w.xMax, w.yMax)); }

}  // namespace

class TestPrintPdf : public QObject {
  Q_OBJECT
private slots:
  void headerAndFooterStandAtTheirMeasures();
  void rulesRunAcrossTheColumn();
  void bodyStartsAtTheColumn_data();
  void bodyStartsAtTheColumn();
  void pageCountIsKnownOnPageOne();
  void wrappedLineIsNumberedOnce();
  void emptyDocumentPrintsOnePageOfOne();
  void unknownLoginLeavesDoor();
  void macrosInLowerCaseAndUnknownNames();
  void colouring_data();
  void colouring();
  void copiesAreNumberedFromOne();
  void lambdaMooColours();

private:
  QList<PdfPage> print(TSynEditPrint& engine, const QString& name, int copies = 1);
  QString path(const QString& name) const { return FDir.filePath(name + QStringLiteral(".pdf")); }
  // One directory for all tests, removed with the test object. Table rows that reuse a name
  // overwrite the file, which works because each row reads its own result before the next one
  // prints.
  QTemporaryDir FDir;
};

// Prints and reads the file back while the printer still exists, so the engine has to finish the
// document before its print returns.
QList<PdfPage> TestPrintPdf::print(TSynEditPrint& engine, const QString& name, int copies) {
  std::unique_ptr<QPrinter> printer(pdfPrinter(path(name), copies));
  engine.print(*printer);
  return readPdfWords(path(name));
}

void TestPrintPdf::headerAndFooterStandAtTheirMeasures() {
  auto e = engineFor({"x := 1;"});
  const auto pages = print(*e, "decoration");
  QCOMPARE(pages.size(), 1);
  const PdfPage& p = pages[0];
  const double mm = kPointsPerMm;
  // The two sizes of the page decoration: 10 points for caption and page numbers, 6 for the date
  // line and the name.
  const PtMetrics big(arial(10)), small(arial(6));

  // Header line 1: caption on the left, page number on the right; line 2 the date and
  // time in small print, ending 0.5 mm above the rule at 20 mm.
  const PdfWord caption = p.word("Tolmar"), dateWord = p.word("Datum:");
  QCOMPARE(p.textBetween(caption.yMin, caption.yMax),
           QStringLiteral("Tolmar Editor - /tmp/verb.moo Pagina: 1 van 1"));
  const QString date = QLocale::system().toString(kJobStart.date(), QLocale::ShortFormat);
  // The long time format without a time-zone name.
  const QString time = TMacroValues::at(kJobStart).Time;
  QCOMPARE(p.textBetween(dateWord.yMin, dateWord.yMax),
           QStringLiteral("Datum: %1. Tijd: %2").arg(date, time));
  // Header text stands 2 mm inside the column, which runs from 25 mm on the left to 15 mm from the
  // right edge; hence 27 here and 17 below.
  QVERIFY(qAbs(caption.xMin - 27 * mm) < kTolerance);
  QVERIFY(qAbs(caption.yMax - caption.yMin - big.height()) < kTolerance);
  // The second line begins exactly where the first ends.
  QVERIFY(qAbs(dateWord.yMin - caption.yMax) < kTolerance);
  QVERIFY(qAbs(dateWord.yMax - (20 * mm - 0.5 * mm)) < kTolerance);
  // In a 24-hour format this is the whole time; where AM or PM follows a blank, it is that mark.
  // Either way it is the word that touches the right edge.
  const QString lastDateWord = time.split(QLatin1Char(' ')).last();
  QVERIFY(qAbs(p.word(lastDateWord).xMax - (p.width - 17 * mm)) < kTolerance);
  QVERIFY(qAbs(p.wordsBetween(caption.yMin, caption.yMax).last().xMax - (p.width - 17 * mm)) <
          kTolerance);

  // Footer: one line beginning 0.5 mm below the rule at 20 mm from the bottom; the 6-point
  // name shares the baseline of the 10-point page number.
  const PdfWord door = p.word("Door"), number = p.word("1/1");
  QCOMPARE(p.textBetween(door.yMin, door.yMax), QStringLiteral("Door tester 1/1"));
  QVERIFY(qAbs(door.xMin - 27 * mm) < kTolerance);
  QVERIFY(qAbs(number.xMax - (p.width - 17 * mm)) < kTolerance);
  QVERIFY(qAbs(number.yMin - (p.height - 20 * mm + 0.5 * mm)) < kTolerance);
  // A box's top plus its font's ascent is the baseline. With Arial's ascent of about 0.9 of the
  // size, the small name's box begins some 3.6 points lower than the number's.
  QVERIFY(qAbs((door.yMin + small.ascent()) - (number.yMin + big.ascent())) < kTolerance);
}

void TestPrintPdf::rulesRunAcrossTheColumn() {
  auto e = engineFor({"x"});
  print(*e, "rules");
  const int dpi = 300;
  const QImage page = renderPdfPage(path("rules"), 1, dpi);
  QVERIFY(!page.isNull());
  const double px = dpi / 25.4;
  // Takes millimetres across and pixels down. The limit of 160 still accepts a thin rule that
  // rendering has softened to grey.
  auto dark = [&](double xMm, double yPx) {
    return qGray(page.pixel(int(xMm * px), int(yPx))) < 160;
  };
  // The darkest pixel row near a rule, and the rule must lie on it.
  auto ruleRow = [&](double yMm) {
    int best = -1, bestGray = 256;
    for (int y = int((yMm - 1) * px); y <= int((yMm + 1) * px); ++y) {
      const int g = qGray(page.pixel(int(100 * px), y));
      if (g < bestGray) bestGray = g, best = y;
    }
    return best;
  };
  // Taken from the rendered image, so the lower rule is measured against the same rounded height.
  const double paperMm = page.height() / px;
  for (const double yMm : {20.0, paperMm - 20.0}) {
    const int y = ruleRow(yMm);
    QVERIFY2(qAbs(y / px - yMm) < 0.2, qPrintable(QString::number(y / px)));
    // The ends are checked from both sides: dark 0.3 mm inside the column at 25.3 mm, light 0.5 mm
    // outside it at 24.5 mm, and likewise at the right edge.
    QVERIFY(dark(25.3, y));
    QVERIFY(dark(page.width() / px - 15.3, y));
    QVERIFY(!dark(24.5, y));
    QVERIFY(!dark(page.width() / px - 14.5, y));
  }
}

void TestPrintPdf::bodyStartsAtTheColumn_data() {
  QTest::addColumn<bool>("lineNumbers");
  QTest::newRow("numbered") << true;
  QTest::newRow("without numbers") << false;
}

void TestPrintPdf::bodyStartsAtTheColumn() {
  QFETCH(bool, lineNumbers);
  // The text must start at the same place with and without numbers, since these stand in the
  // margin.
  auto e = engineFor({"first line", "\tx", "ab\tc"}, lineNumbers);
  const auto pages = print(*e, "column");
  const PdfPage& p = pages[0];
  const double mm = kPointsPerMm;
  const PtMetrics body(courierNew());

  const PdfWord first = p.word("first");
  QVERIFY(qAbs(first.xMin - 25 * mm) < kTolerance);
  QVERIFY(qAbs(first.yMin - 25 * mm) < kTolerance);
  // Tabs become blanks up to the next multiple of two columns.
  QVERIFY(qAbs(p.word("x").xMin - (25 * mm + body.advance("  "))) < kTolerance);
  QVERIFY(qAbs(p.word("x").yMin - (25 * mm + body.lineSpacing())) < kTolerance);
  // "ab" fills the first two columns and the tab two more, so c stands four characters in.
  QVERIFY(qAbs(p.word("c").xMin - (25 * mm + body.advance("ab  "))) < kTolerance);

  // "N: " ends at the column's edge, so the visible "N:" ends a blank before it.
  for (const char* number : {"1:", "2:", "3:"}) {
    const PdfWord w = p.word(QString::fromLatin1(number));
    // A word that is not on the page comes back with empty text, so this asks for the number when
    // numbering is on and for its absence when it is off.
    QCOMPARE(w.text.isEmpty(), !lineNumbers);
    if (lineNumbers) QVERIFY(qAbs(w.xMax - (25 * mm - body.advance(" "))) < kTolerance);
  }
}

// The first header already names the total, so the layout of all pages must be done before the
// first is drawn.
void TestPrintPdf::pageCountIsKnownOnPageOne() {
  QList<QByteArray> lines;
  // The body is 247 mm or about 700 points high, which holds 61 rows of some 11.3 points; 150
  // lines therefore fill pages of 61, 61 and 28.
  for (int i = 1; i <= 150; ++i) lines << "regel" + QByteArray::number(i);
  auto e = engineFor(lines);
  const auto pages = print(*e, "threepages");
  QCOMPARE(pages.size(), 3);
  QCOMPARE(e->pageCount(), 3);
  int next = 1;
  for (int i = 0; i < pages.size(); ++i) {
    const PdfPage& p = pages[i];
    const QString n = QString::number(i + 1);
    const PdfWord pagina = p.word("Pagina:");
    QVERIFY(p.textBetween(pagina.yMin, pagina.yMax)
                .endsWith(QStringLiteral("Pagina: %1 van 3").arg(n)));
    QVERIFY(!p.word(n + "/3").text.isEmpty());
    // The lines follow on from page to page, none below 25 mm above the bottom.
    for (const auto& w : p.words) {
      if (!w.text.startsWith(QLatin1String("regel"))) continue;
      // The count runs on over the pages, so a line lost, repeated or out of order fails here.
      QCOMPARE(w.text, "regel" + QString::number(next++));
      QVERIFY(w.yMax <= p.height - 25 * kPointsPerMm + kTolerance);
    }
  }
  QCOMPARE(next, 151);
}

void TestPrintPdf::wrappedLineIsNumberedOnce() {
  QByteArray longLine;
  // The words come to 310 characters. At 6 points each, about 80 fit in the 170 mm column, so the
  // line needs at least four rows.
  for (int i = 0; i < 40; ++i) longLine += "woord" + QByteArray::number(i) + ' ';
  auto e = engineFor({"voor", longLine, "na"});
  const PdfPage p = print(*e, "wrap")[0];
  const double mm = kPointsPerMm;
  const PtMetrics body(courierNew());

  QList<double> rowTops;
  for (const auto& w : p.words) {
    if (!w.text.startsWith(QLatin1String("woord"))) continue;
    QVERIFY2(w.xMax <= p.width - 15 * mm + kTolerance, qPrintable(w.text));
    // A top not met before means a new row. The words come in reading order, so the first one
    // found there is the leftmost.
    if (!rowTops.contains(w.yMin)) {
      rowTops.append(w.yMin);
      QVERIFY(qAbs(w.xMin - 25 * mm) < kTolerance);  // every row starts at the column
    }
  }
  QVERIFY(rowTops.size() >= 3);
  // Only the first row carries a number; the next line follows the last row.
  QVERIFY(!p.word("2:").text.isEmpty());
  QVERIFY(qAbs(p.word("2:").yMin - rowTops.first()) < kTolerance);
  // On later rows the leftmost word must be text; a repeated number in the margin would come
  // before it.
  for (int r = 1; r < rowTops.size(); ++r)
    QVERIFY(p.wordsBetween(rowTops[r], rowTops[r] + body.lineSpacing())
                .first()
                .text.startsWith(QLatin1String("woord")));
  // The next line stands one row below the last wrapped row, so every row of the long line took up
  // its own height.
  QVERIFY(qAbs(p.word("3:").yMin - (rowTops.last() + body.lineSpacing())) < kTolerance);
  QVERIFY(qAbs(p.word("na").yMin - (rowTops.last() + body.lineSpacing())) < kTolerance);
}

void TestPrintPdf::emptyDocumentPrintsOnePageOfOne() {
  auto e = engineFor({});
  const auto pages = print(*e, "empty");
  QCOMPARE(pages.size(), 1);
  const PdfPage& p = pages[0];
  const PdfWord pagina = p.word("Pagina:");
  QCOMPARE(p.textBetween(pagina.yMin, pagina.yMax),
           QStringLiteral("Tolmar Editor - /tmp/verb.moo Pagina: 1 van 1"));
  QVERIFY(!p.word("1/1").text.isEmpty());
  // Nothing between the header and the footer.
  QCOMPARE(p.textBetween(20 * kPointsPerMm, p.height - 20 * kPointsPerMm), QString());
}

void TestPrintPdf::unknownLoginLeavesDoor() {
  // The empty login replaces the default "tester"; the word before it and the page number must
  // still print.
  auto e = engineFor({"x"}, true, nullptr, QString());
  const PdfPage p = print(*e, "nologin")[0];
  const PdfWord door = p.word("Door");
  QCOMPARE(p.textBetween(door.yMin, door.yMax), QStringLiteral("Door 1/1"));
}

void TestPrintPdf::macrosInLowerCaseAndUnknownNames() {
  auto e = engineFor({"x"});
  e->Header.add(QStringLiteral("Blad $pagenum$ $NAAM$ $PageCount$"), nullptr, THFAlignment::Center,
                3);
  const PdfPage p = print(*e, "macros")[0];
  const PdfWord blad = p.word("Blad");
  QCOMPARE(p.textBetween(blad.yMin, blad.yMax), QStringLiteral("Blad 1 $NAAM$ 1"));
  // Centred between the left and right alignment points.
  const auto words = p.wordsBetween(blad.yMin, blad.yMax);
  const double middle = (words.first().xMin + words.last().xMax) / 2;
  // On paper 210 mm wide the middle lies at (27 + 193) / 2 = 110 mm, to the right of the paper's
  // own centre because the left margin is wider.
  QVERIFY(qAbs(middle - (27 * kPointsPerMm + p.width - 17 * kPointsPerMm) / 2) < kTolerance);
}

void TestPrintPdf::colouring_data() {
  QTest::addColumn<bool>("highlight");
  QTest::newRow("Syntax markeren") << true;
  QTest::newRow("plain") << false;
}

void TestPrintPdf::colouring() {
  QFETCH(bool, highlight);
  FakeHighlighter hl;
  auto e = engineFor({"if \"geel\" plain endif"}, true, &hl);
  // The highlighter stays attached in both rows of the table, so the switch alone must decide
  // whether its colours appear.
  e->Highlight = highlight;
  const auto pages = print(*e, "colour");
  const int dpi = 200;
  const QImage image = renderPdfPage(path("colour"), 1, dpi);
  QVERIFY(!image.isNull());

  const QRectF keyword = box(pages[0].word("if")), string = box(pages[0].word("\"geel\""));
  const QRectF plain = box(pages[0].word("plain")), number = box(pages[0].word("1:"));
  // Without this check a missing word would give an empty box, and the comparisons with zero below
  // would pass for nothing.
  QVERIFY(!keyword.isEmpty() && !string.isEmpty() && !plain.isEmpty());
  // The fake highlighter prints keywords in red and strings in blue on yellow, so each count
  // points to one attribute.
  const int red = countPixels(image, keyword, dpi, qRgb(255, 0, 0));
  const int blackInKeyword = countPixels(image, keyword, dpi, qRgb(0, 0, 0));
  const int yellow = countPixels(image, string, dpi, qRgb(255, 255, 0));
  const int blue = countPixels(image, string, dpi, qRgb(0, 0, 255));
  if (highlight) {
    QVERIFY2(red > 10, qPrintable(QString::number(red)));
    // No black at all means that the whole word took the keyword's colour.
    QCOMPARE(blackInKeyword, 0);
    // The background covers far more pixels than the letters on it, hence the higher threshold.
    QVERIFY(yellow > 100);
    QVERIFY(blue > 10);
  } else {
    QCOMPARE(red, 0);
    QVERIFY(blackInKeyword > 10);
    QCOMPARE(yellow, 0);
    QCOMPARE(blue, 0);
  }
  // An attribute without colours, and the line number, print black on white either way.
  QVERIFY(countPixels(image, plain, dpi, qRgb(0, 0, 0)) > 10);
  // The number shares its row with a red keyword and must not take over its colour.
  QCOMPARE(countPixels(image, number, dpi, qRgb(255, 0, 0)), 0);
}

void TestPrintPdf::copiesAreNumberedFromOne() {
  QList<QByteArray> lines;
  // With 61 rows to a page, 70 lines make two pages, the second with 9 lines.
  for (int i = 1; i <= 70; ++i) lines << "regel" + QByteArray::number(i);
  auto e = engineFor(lines);
  const auto pages = print(*e, "copies", 3);
  // Three copies of two pages follow one another as whole sets, so the page numbers run 1, 2, 1,
  // 2, 1, 2 and the total stays 2.
  QCOMPARE(pages.size(), 6);
  for (int i = 0; i < pages.size(); ++i)
    QVERIFY2(!pages[i].word(QStringLiteral("%1/2").arg(i % 2 + 1)).text.isEmpty(),
             qPrintable(QString::number(i)));
}

void TestPrintPdf::lambdaMooColours() {
  TSynLambdaMOOSyn hl;
  auto e = engineFor({"if (x)", "  return \"abc\";", "endif"}, true, &hl);
  const auto pages = print(*e, "moo");
  const int dpi = 200;
  const QImage image = renderPdfPage(path("moo"), 1, dpi);
  QVERIFY(!image.isNull());
  // The colours are read from the highlighter, so the test holds for whatever palette it has; both
  // attributes must have a foreground set.
  const QRgb key = *hl.KeyAttri()->Foreground(), string = *hl.StringAttri()->Foreground();
  for (const char* word : {"if", "return", "endif"})
    QVERIFY2(countPixels(image, box(pages[0].word(word)), dpi, key) > 10, word);
  // Words on the page are split at blanks, so the semicolon belongs to the string's box. Ten
  // pixels in the string's colour are enough despite it.
  QVERIFY(countPixels(image, box(pages[0].word("\"abc\";")), dpi, string) > 10);
  QVERIFY(countPixels(image, box(pages[0].word("(x)")), dpi, qRgb(0, 0, 0)) > 10);
}

// Laying out text for a printer needs fonts, and so the application object that this macro
// creates.
QTEST_MAIN(TestPrintPdf)
#include "PrintPdfTest.moc"
