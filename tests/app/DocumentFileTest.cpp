// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "DocumentFile.h"
#include "FileTestSupport.h"

namespace {

// Checks how ParseDocument turns file bytes into LF-joined text, a line count and one break style,
// and what comes out when that is written back. RoundTrip ends each line with the chosen break, so
// a file without a final break gains one and mixed breaks become alike. B takes an explicit length
// because a plain literal would be cut off at its first NUL byte.
QByteArray B(const char* s, int n) { return QByteArray(s, n); }

// What a file looks like after being read and written back without edits.
QByteArray RoundTrip(const QByteArray& bytes) {
  const TDocumentImage image = ParseDocument(bytes);
  QByteArray out;
  // The count is needed here: an empty file and a file of one empty line both have an empty
  // LfText, and split gives one empty piece for either. Only the second, "\n", may write a break.
  if (image.LineCount == 0) return out;
  for (const QByteArray& line : image.LfText.split('\n')) {
    out += line + LineBreakBytes(image.Style);
  }
  return out;
}

struct ParseCase {
  const char* name;
  QByteArray bytes;
  QList<QByteArray> lines;
  TLineBreakStyle style;
  QByteArray writtenBack;
};

}  // namespace

TEST(DocumentFile, ParsesLinesAndBreakStyle) {
  const QList<ParseCase> cases = {
      {"empty file", "", {}, TLineBreakStyle::CRLF, ""},
      {"no final break", "a\nb", {"a", "b"}, TLineBreakStyle::LF, "a\nb\n"},
      {"crlf kept", "a\r\nb\r\n", {"a", "b"}, TLineBreakStyle::CRLF, "a\r\nb\r\n"},
      {"lone cr", "a\rb\r", {"a", "b"}, TLineBreakStyle::CR, "a\rb\r"},
      {"mixed becomes crlf",
       "a\r\nb\nc",
       {"a", "b", "c"},
       TLineBreakStyle::CRLF,
       "a\r\nb\r\nc\r\n"},
      {"lf cr is two breaks", "a\n\rb", {"a", "", "b"}, TLineBreakStyle::CRLF, "a\r\n\r\nb\r\n"},
      {"nul ends a line and is dropped",
       B("a\0b", 3),
       {"a", "b"},
       TLineBreakStyle::CRLF,
       "a\r\nb\r\n"},
      {"crlf nul is one break",
       B("a\r\n\0b\n", 6),
       {"a", "b"},
       TLineBreakStyle::CRLF,
       "a\r\nb\r\n"},
      {"single break gives one empty line", "\n", {""}, TLineBreakStyle::LF, "\n"},
      {"empty lines kept", "\n\n", {"", ""}, TLineBreakStyle::LF, "\n\n"},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TDocumentImage image = ParseDocument(c.bytes);
    EXPECT_EQ(image.LineCount, c.lines.size());
    // Splitting an empty text gives one empty piece, which would not equal the empty list.
    if (!c.lines.isEmpty()) {
      EXPECT_EQ(image.LfText.split('\n'), c.lines);
    }
    EXPECT_EQ(image.Style, c.style);
    EXPECT_EQ(RoundTrip(c.bytes), c.writtenBack);
  }
}

TEST(DocumentFile, EveryByteValueSurvivesOutsideBreaks) {
  QByteArray line;
  for (int b = 0; b < 256; ++b) {
    // These three values end a line; the other 253 must come through unchanged.
    if (b != 0 && b != '\n' && b != '\r') line.append(char(b));
  }
  const QByteArray file = line + "\r\n" + line + "\r\n";
  const TDocumentImage image = ParseDocument(file);
  ASSERT_EQ(image.LineCount, 2);
  EXPECT_EQ(image.LfText, line + "\n" + line);
  EXPECT_EQ(RoundTrip(file), file);
}
