// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocumentFile.h"

// Splits raw file bytes into lines joined by LF, notes which break style they used, and turns a
// style back into its bytes.
QByteArray LineBreakBytes(TLineBreakStyle style) {
  switch (style) {
    case TLineBreakStyle::LF: return QByteArrayLiteral("\n");
    case TLineBreakStyle::CR: return QByteArrayLiteral("\r");
    case TLineBreakStyle::CRLF: break;
  }
  return QByteArrayLiteral("\r\n");
}

TDocumentImage ParseDocument(const QByteArray& bytes) {
  TDocumentImage image;
  image.LfText.reserve(bytes.size());
  const char* p = bytes.constData();
  const qsizetype n = bytes.size();
  qsizetype i = 0;
  while (i < n) {
    const qsizetype start = i;
    while (i < n && p[i] != '\r' && p[i] != '\n' && p[i] != '\0') ++i;
    // The separator goes before every line but the first, so a final break adds no line: "a\n\n"
    // gives "a\n" and a count of 2.
    if (image.LineCount > 0) image.LfText.append('\n');
    image.LfText.append(p + start, i - start);
    ++image.LineCount;
    // One CR, then one LF, then one NUL end the line.
    if (i < n && p[i] == '\r') ++i;
    if (i < n && p[i] == '\n') ++i;
    if (i < n && p[i] == '\0') ++i;
  }
  const bool sawCR = bytes.contains('\r');
  const bool sawLF = bytes.contains('\n');
  // Bytes with both CR and LF, even as separate breaks, or with neither, count as CRLF.
  if (sawCR && !sawLF) {
    image.Style = TLineBreakStyle::CR;
  } else if (sawLF && !sawCR) {
    image.Style = TLineBreakStyle::LF;
  } else {
    image.Style = TLineBreakStyle::CRLF;
  }
  return image;
}
