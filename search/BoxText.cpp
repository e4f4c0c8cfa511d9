// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoxText.h"

namespace {

bool isLineBreak(QChar c) {
  return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

// Converts `text`; a character beyond Latin-1 becomes `foreign`, or ends the conversion
// with nothing when `foreign` is 0.
std::optional<QByteArray> toDocumentBytes(const QString& text, char foreign) {
  QByteArray out;
  out.reserve(text.size() + text.size() / 16);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (isLineBreak(c)) {
      out += "\r\n";
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else if (c.unicode() <= 0xFF) {
      out += char(c.unicode());
    } else if (foreign) {
      out += foreign;
      // A character outside the Basic Multilingual Plane is one character, two units.
      if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

}  // namespace

std::optional<QByteArray> searchTextBytes(const QString& boxText) {
  return toDocumentBytes(boxText, 0);
}

QByteArray replacementTextBytes(const QString& boxText) { return *toDocumentBytes(boxText, '?'); }
