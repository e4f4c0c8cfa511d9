// SPDX-License-Identifier: GPL-3.0-or-later
#include "BodyText.h"
#include "FakeHighlighter.h"
#include "Printout.h"

#include <QImage>
#include <QtTest>

#include <cmath>

namespace {

// A4 at 300 dpi.
QImage a4Page() {
  QImage image(2480, 3508, QImage::Format_RGB32);
  // Qt takes the resolution per metre: 300 / 0.0254 is about 11811. Font sizes in points and
  // distances in millimetres turn into pixels by this value.
  image.setDotsPerMeterX(11811);
  image.setDotsPerMeterY(11811);
  return image;
}

// Writes rows as "start:length", joined by blanks, so that a whole wrapping compares as one
// string.
QString spans(const std::vector<TRowSpan>& rows) {
  QStringList out;
  for (const auto& r : rows) out << QStringLiteral("%1:%2").arg(r.Start).arg(r.Length);
  return out.join(QLatin1Char(' '));
}

QString runText(const TBodyLine& line, const TTextRun& run) {
  return line.Text.mid(run.Start, run.Length);
}

QFont courier() {
  QFont f(QStringLiteral("Courier New"));
  f.setPointSize(10);
  return f;
}

// A header or footer line is as high as its font's text: the font's height, to within the
// device pixel by which Windows' GDI, measuring in whole pixels, may differ from FreeType.
bool asHighAs(double height, const QFontMetricsF& font) {
  return std::abs(height - font.height()) <= 1.0;
}

// Without a highlighter each line becomes a single run, enough for the tests that look only at
// rows and pages.
std::vector<TBodyLine> plainLines(const QList<QByteArray>& lines) {
  return scanLines(lines, nullptr, TTextFormat{}, true);
}

}  // namespace

// Goes from the small steps to the whole: expandTabs and wrapLine on bare values, scanLines with
// and without FakeHighlighter, then TPrintout on an A4 image. Nothing is painted; the image only
// gives the page size and the device by which fonts are measured.
class TestPrintLayout : public QObject {
  Q_OBJECT
private slots:
  void expandsTabs_data();
  void expandsTabs();
  void wrapsRows_data();
  void wrapsRows();
  void scansTokensWithCarriedState();
  void keepsStylesWithoutColours();
  void plainLinesWithoutHighlighter();
  void fillsPagesAndBreaksBeforeBottom();
  void wrappedLineNumbersOnlyItsFirstRow();
  void unwrappedLineKeepsOneRow();
  void emptyDocumentHasOnePage();
  void headerStandsAboveItsRule();
};

// A tab runs to the next multiple of the width and so gives at least one blank. With width 2, the
// tab in "a\tb" goes from column 1 to 2, one blank; in "ab\tc" it goes from 2 to 4, two blanks.
void TestPrintLayout::expandsTabs_data() {
  QTest::addColumn<QByteArray>("line");
  QTest::addColumn<int>("tabWidth");
  QTest::addColumn<QByteArray>("expected");
  QTest::newRow("no tab") << QByteArray("a b") << 2 << QByteArray("a b");
  QTest::newRow("leading tab") << QByteArray("\tx") << 2 << QByteArray("  x");
  QTest::newRow("tab after one column") << QByteArray("a\tb") << 2 << QByteArray("a b");
  QTest::newRow("tab after two columns") << QByteArray("ab\tc") << 2 << QByteArray("ab  c");
  QTest::newRow("two tabs") << QByteArray("\t\tx") << 2 << QByteArray("    x");
  QTest::newRow("trailing tab") << QByteArray("abc\t") << 2 << QByteArray("abc ");
  QTest::newRow("width four") << QByteArray("a\tb\tc") << 4 << QByteArray("a   b   c");
  QTest::newRow("high bytes count one column")
      << QByteArray("\xe9\tx") << 2 << QByteArray("\xe9 x");
}

void TestPrintLayout::expandsTabs() {
  QFETCH(QByteArray, line);
  QFETCH(int, tabWidth);
  QFETCH(QByteArray, expected);
  QCOMPARE(expandTabs(line, tabWidth), expected);
}

// The rows together cover the text without gaps, blanks included. "abc defgh" at width 5 would be
// cut behind the 'd'; the cut moves back behind the blank, giving 0:4 and 4:5. In "ab cd ef" the
// blank lies just past the edge, so "ab cd" stays whole and the next row starts with that blank.
void TestPrintLayout::wrapsRows_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("width");  // in characters of width 1
  QTest::addColumn<QString>("rows");
  QTest::newRow("empty line is one row") << "" << 4 << "0:0";
  QTest::newRow("fits exactly") << "abcd" << 4 << "0:4";
  QTest::newRow("no blank: cut at the edge") << "abcdefghij" << 4 << "0:4 4:4 8:2";
  QTest::newRow("cut after the last blank") << "abc defgh" << 5 << "0:4 4:5";
  QTest::newRow("blank at the edge starts next row") << "ab cd ef" << 5 << "0:5 5:3";
  QTest::newRow("leading blank is no break") << " abcdef" << 3 << "0:3 3:3 6:1";
  // A row takes at least one character even when none fits; otherwise the wrapping would never get
  // further.
  QTest::newRow("wider than the column: one per row") << "abc" << 0 << "0:1 1:1 2:1";
}

void TestPrintLayout::wrapsRows() {
  QFETCH(QString, text);
  QFETCH(int, width);
  QFETCH(QString, rows);
  // Every character is 1.0 wide, which makes the width a number of characters.
  const std::vector<double> advances(text.size(), 1.0);
  QCOMPARE(spans(wrapLine(text, advances, width)), rows);
}

void TestPrintLayout::scansTokensWithCarriedState() {
  FakeHighlighter hl;
  hl.SetLineState(1);  // where the editor last left it: a print starts afresh
  const TTextFormat plain{0, QColor(Qt::black), QColor(Qt::white)};
  const auto lines = scanLines({"if x ?", "/* a", "b */ \"s\"", ""}, &hl, plain, true);
  QCOMPARE(int(lines.size()), 4);

  // Line, token text, style, foreground, background.
  struct Expect {
    int line;
    const char* text;
    TFontStyles style;
    QRgb fg;
    QRgb bg;
  };
  // One flat list over all lines; the empty fourth line adds no entry. Blanks, whose attribute has
  // no colours, and "?", which has no attribute, both get the plain format.
  const Expect expected[] = {
      {0, "if", fsBold, 0xFF0000, 0xFFFFFF},   {0, " ", 0, 0x000000, 0xFFFFFF},
      {0, "x", 0, 0x000000, 0xFFFFFF},         {0, " ", 0, 0x000000, 0xFFFFFF},
      {0, "?", 0, 0x000000, 0xFFFFFF},         {1, "/*", fsItalic, 0x008000, 0xFFFFFF},
      {1, " ", fsItalic, 0x008000, 0xFFFFFF},  {1, "a", fsItalic, 0x008000, 0xFFFFFF},
      {2, "b", fsItalic, 0x008000, 0xFFFFFF},  {2, " ", fsItalic, 0x008000, 0xFFFFFF},
      {2, "*/", fsItalic, 0x008000, 0xFFFFFF}, {2, " ", 0, 0x000000, 0xFFFFFF},
      {2, "\"s\"", 0, 0x0000FF, 0xFFFF00},
  };
  std::size_t next = 0;
  for (int i = 0; i < 4; ++i) {
    // Tracks where the next run must start: runs follow each other without gap or overlap and end
    // at the line's end.
    int pos = 0;
    for (const auto& run : lines[i].Runs) {
      // Checked before the list is indexed, so a surplus run fails with its text instead of
      // reading past the end.
      QVERIFY2(next < std::size(expected), qPrintable(runText(lines[i], run)));
      const Expect& e = expected[next++];
      QCOMPARE(i, e.line);
      QCOMPARE(run.Start, pos);
      QCOMPARE(runText(lines[i], run), QString::fromLatin1(e.text));
      QCOMPARE(run.Format.Style, e.style);
      // rgb() carries the alpha in its top byte; the mask removes it, as the table holds only red,
      // green and blue.
      QCOMPARE(run.Format.Foreground.rgb() & 0xFFFFFF, e.fg);
      QCOMPARE(run.Format.Background.rgb() & 0xFFFFFF, e.bg);
      pos += run.Length;
    }
    QCOMPARE(pos, int(lines[i].Text.size()));
  }
  // Catches runs that are missing at the end, which the loop by itself would not notice.
  QCOMPARE(next, std::size(expected));

  // Each line began in the state the one before it ended in, the first in the reset state.
  const std::vector<std::pair<int, std::uintptr_t>> started{{0, 0}, {1, 0}, {2, 1}, {3, 0}};
  QCOMPARE(hl.Started, started);
}

void TestPrintLayout::keepsStylesWithoutColours() {
  FakeHighlighter hl;
  const TTextFormat plain{0, QColor(Qt::black), QColor(Qt::white)};
  // With the last argument false the colours go, even the string's blue on yellow, but the bold of
  // "if" stays.
  const auto lines = scanLines({"if \"s\""}, &hl, plain, false);
  QCOMPARE(lines[0].Runs.size(), std::size_t(3));
  QCOMPARE(lines[0].Runs[0].Format.Style, TFontStyles(fsBold));
  for (const auto& run : lines[0].Runs) {
    QCOMPARE(run.Format.Foreground, QColor(Qt::black));
    QCOMPARE(run.Format.Background, QColor(Qt::white));
  }
}

void TestPrintLayout::plainLinesWithoutHighlighter() {
  const TTextFormat plain{0, QColor(Qt::darkBlue), QColor(Qt::white)};
  const auto lines = scanLines({"if x", "\xe9t\xe9"}, nullptr, plain, true);
  // Bytes are read as Latin-1, one character each, so this text is three characters long.
  QCOMPARE(lines[1].Text, QString::fromLatin1("\xe9t\xe9"));
  for (const auto& line : lines) {
    QCOMPARE(line.Runs.size(), std::size_t(1));
    QCOMPARE(line.Runs[0].Length, int(line.Text.size()));
    QCOMPARE(line.Runs[0].Format.Style, TFontStyles(0));
    QCOMPARE(line.Runs[0].Format.Foreground, QColor(Qt::darkBlue));
  }
}

void TestPrintLayout::fillsPagesAndBreaksBeforeBottom() {
  const QImage page = a4Page();
  TPrintoutSettings s;
  s.BodyFont = courier();
  QList<QByteArray> text;
  // The numbers are short enough to take one row each, so rows and lines can be counted alike.
  for (int i = 0; i < 150; ++i) text << QByteArray::number(i + 1);
  const TPrintout printout(s, plainLines(text), page.size(), &page);

  const TPageGeometry& g = printout.geometry();
  // Only whole rows count; what is left above the bottom stays blank. If 60 rows fitted, 150 lines
  // would need ceil(150 / 60) = 3 pages, the last with 30 rows.
  const double rowsPerPage = std::floor((g.BodyBottom - g.BodyTop) / printout.rowHeight());
  QCOMPARE(printout.pageCount(), int(std::ceil(150 / rowsPerPage)));
  int line = 0;
  for (int p = 0; p < printout.pageCount(); ++p) {
    const auto& rows = printout.pageRows(p);
    QCOMPARE(rows.front().Top, g.BodyTop);
    if (p + 1 < printout.pageCount()) QCOMPARE(int(rows.size()), int(rowsPerPage));
    for (const auto& row : rows) {
      // The counter runs on across pages, so a line lost or repeated at a page break fails here.
      QCOMPARE(row.Line, line++);
      QVERIFY(row.Top + printout.rowHeight() <= g.BodyBottom);
    }
  }
  QCOMPARE(line, 150);
}

void TestPrintLayout::wrappedLineNumbersOnlyItsFirstRow() {
  const QImage page = a4Page();
  TPrintoutSettings s;
  s.BodyFont = courier();
  s.LineNumbers = s.LineNumbersInMargin = true;
  QList<QByteArray> text{"short", QByteArray(200, 'x') + " tail", "after"};
  const TPrintout printout(s, plainLines(text), page.size(), &page);

  // Numbers in the margin take no room from the text, which still starts at the column's left
  // edge.
  QCOMPARE(printout.textLeft(), printout.geometry().ColumnLeft);
  const auto& rows = printout.pageRows(0);
  // One row for "short", at least three for the long line and one for "after" make five or more.
  QVERIFY(rows.size() > 4);
  QCOMPARE(rows[0].First, true);
  QCOMPARE(rows[1].Line, 1);
  QCOMPARE(rows[1].First, true);
  int rowsOfLong = 0;
  for (const auto& row : rows) {
    if (row.Line != 1) continue;
    // True only for the first row of the long line; the increment makes all later ones expect
    // false.
    QCOMPARE(row.First, rowsOfLong++ == 0);
  }
  // Courier New at 10 points is 6 points wide and A4 is 595 points, so even without margins at
  // most 99 characters fit; the 200 x's alone need three rows.
  QVERIFY(rowsOfLong >= 3);
  QCOMPARE(rows.back().Line, 2);
  QCOMPARE(rows.back().First, true);
}

void TestPrintLayout::unwrappedLineKeepsOneRow() {
  const QImage page = a4Page();
  TPrintoutSettings s;
  s.BodyFont = courier();
  s.Wrap = false;
  // 300 characters are far wider than the page, yet the line stays one row whose span keeps its
  // full length.
  const TPrintout printout(s, plainLines({QByteArray(300, 'x'), "after"}), page.size(), &page);
  const auto& rows = printout.pageRows(0);
  QCOMPARE(int(rows.size()), 2);
  QCOMPARE(rows[0].Span.Length, 300);
}

void TestPrintLayout::emptyDocumentHasOnePage() {
  const QImage page = a4Page();
  TPrintoutSettings s;
  s.BodyFont = courier();
  // No lines at all differs from one empty line, which would give a row of length 0.
  const TPrintout printout(s, {}, page.size(), &page);
  QCOMPARE(printout.pageCount(), 1);
  QVERIFY(printout.pageRows(0).empty());
}

void TestPrintLayout::headerStandsAboveItsRule() {
  const QImage page = a4Page();
  TPrintoutSettings s;
  s.BodyFont = courier();
  TPrintFont small = s.Header.DefaultFont;
  small.Font.setPointSize(6);
  // A null font means the default font; the last argument is the line within the header, from 1.
  s.Header.add("left", nullptr, THFAlignment::Left, 1);
  s.Header.add("small", &small, THFAlignment::Right, 2);
  s.Footer.add("small", &small, THFAlignment::Left, 1);
  s.Footer.add("big", nullptr, THFAlignment::Right, 1);
  const TPrintout printout(s, {}, page.size(), &page);

  // Pixels per millimetre at 300 dpi, about 11.81, so 20 mm is about 236 pixels.
  const double mm = 300 / 25.4;
  // Measured against the page image, to get heights in its pixels and not in those of the screen.
  const QFontMetricsF big(s.Header.DefaultFont.Font, &page), little(small.Font, &page);
  const auto& header = printout.headerLines();
  QCOMPARE(int(header.size()), 2);
  QVERIFY2(asHighAs(header[0].Height, big), qPrintable(QString::number(header[0].Height)));
  QVERIFY2(asHighAs(header[1].Height, little), qPrintable(QString::number(header[1].Height)));
  // The last header line ends half a millimetre above the 20 mm mark, and the line before it joins
  // on without a gap.
  QVERIFY(qFuzzyCompare(header[1].Top + header[1].Height + 0.5 * mm, 20 * mm));
  QVERIFY(qFuzzyCompare(header[1].Top, header[0].Top + header[0].Height));

  // The footer's one line: as high as its largest font, one baseline for both fonts.
  const auto& footer = printout.footerLines();
  QCOMPARE(int(footer.size()), 1);
  // Mirrors the header: the footer starts half a millimetre below the mark 20 mm from the page's
  // bottom, at about 3508 - 236.2 + 5.9 = 3277.7.
  QVERIFY(qFuzzyCompare(footer[0].Top, page.height() - 20 * mm + 0.5 * mm));
  QVERIFY2(asHighAs(footer[0].Height, big), qPrintable(QString::number(footer[0].Height)));
  // The larger font's ascent sets the baseline; taking the small one's would push the big text
  // above the line's top.
  QVERIFY(qFuzzyCompare(footer[0].Baseline, footer[0].Top + big.ascent()));
}

QTEST_MAIN(TestPrintLayout)
#include "PrintLayoutTest.moc"
