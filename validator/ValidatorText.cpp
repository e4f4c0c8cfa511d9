// SPDX-License-Identifier: GPL-3.0-or-later
#include "ValidatorText.h"

#include "ValidatorProtocol.h"

#include <cstring>

// Holds the text of one check as a single block and splits it back into lines. Build has the lines
// appended behind the four count bytes the constructor lays down, and setLineCount then fills
// those in. lines() starts just past them.
static_assert(ValidatorProtocol::RequestTextOffset == 4);

TValidatorText::TValidatorText() : FPayload(CountSize, '\0') {}

TValidatorText TValidatorText::FromLines(const QList<QByteArray>& lines) {
  qsizetype size = 0;
  for (const QByteArray& line : lines) size += line.size();
  return Build(int(lines.size()), size, [&lines](QByteArray& out) {
    for (const QByteArray& line : lines) {
      out.append(line);
      out.append('\n');
    }
  });
}

void TValidatorText::setLineCount(int lineCount) {
  FLineCount = lineCount;
  ValidatorProtocol::PutRequestLineCount(FPayload.data(), static_cast<uint32_t>(lineCount));
}

QList<QByteArray> TValidatorText::lines() const {
  QList<QByteArray> out;
  out.reserve(FLineCount);
  const char* p = FPayload.constData() + CountSize;
  const char* const end = FPayload.constData() + FPayload.size();
  while (p < end) {
    // Only text closed by LF counts as a line: "a\nb" gives just "a".
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
    if (!lf) break;
    out.append(QByteArray::fromRawData(p, lf - p));
    p = lf + 1;
  }
  return out;
}
