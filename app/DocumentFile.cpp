// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocumentFile.h"

#include <algorithm>
#include <cstring>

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

namespace {

// Where the next line break begins (a CR, LF or NUL), searched a whole memory block at a
// time: the next place of each byte is kept until the reading passes it, so each byte of
// the text is searched once for each of the three.
class TBreakFinder {
public:
  TBreakFinder(const char* text, qsizetype size) : FText(text), FSize(size) {}
  qsizetype next(qsizetype from) {
    qsizetype nearest = FSize;
    for (int k = 0; k < 3; ++k) {
      if (FNext[k] < from) {
        const void* hit = std::memchr(FText + from, Breaks[k], size_t(FSize - from));
        FNext[k] = hit ? static_cast<const char*>(hit) - FText : FSize;
      }
      nearest = std::min(nearest, FNext[k]);
    }
    return nearest;
  }

private:
  static constexpr char Breaks[3] = {'\r', '\n', '\0'};
  const char* FText;
  qsizetype FSize;
  qsizetype FNext[3] = {-1, -1, -1};
};

}  // namespace

TDocumentImage ParseDocument(QByteArray bytes) {
  TDocumentImage image;
  const qsizetype n = bytes.size();
  const char* p = bytes.constData();
  const bool sawCR = std::memchr(p, '\r', size_t(n)) != nullptr;
  const bool sawNul = std::memchr(p, '\0', size_t(n)) != nullptr;
  const bool sawLF = std::memchr(p, '\n', size_t(n)) != nullptr;
  if (sawCR && !sawLF) {
    image.Style = TLineBreakStyle::CR;
  } else if (sawLF && !sawCR) {
    image.Style = TLineBreakStyle::LF;
  } else {
    image.Style = TLineBreakStyle::CRLF;
  }
  if (n == 0) return image;
  if (!sawCR && !sawNul) {
    // Lines already end at LF: the text is the file's own bytes, without the break after
    // the last line.
    image.LineCount = int(std::count(p, p + n, '\n')) + (p[n - 1] == '\n' ? 0 : 1);
    if (p[n - 1] == '\n') bytes.truncate(n - 1);
    image.LfText = std::move(bytes);
    return image;
  }
  // Every break becomes one LF where it stands: the text never grows, so it is written
  // over the bytes it is read from.
  char* out = bytes.data();
  p = out;
  TBreakFinder breaks(p, n);
  qsizetype i = 0, o = 0;
  while (i < n) {
    const qsizetype start = i;
    i = breaks.next(i);
    if (image.LineCount > 0) out[o++] = '\n';
    if (o != start) std::memmove(out + o, p + start, size_t(i - start));
    o += i - start;
    ++image.LineCount;
    // One CR, then one LF, then one NUL end the line.
    if (i < n && p[i] == '\r') ++i;
    if (i < n && p[i] == '\n') ++i;
    if (i < n && p[i] == '\0') ++i;
  }
  bytes.truncate(o);
  image.LfText = std::move(bytes);
  return image;
}
