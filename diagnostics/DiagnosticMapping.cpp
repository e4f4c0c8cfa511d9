// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiagnosticMapping.h"

#include <algorithm>

#include "LocalEditFile.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isWordByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

// Puts the underline of d on its line's bytes (see MapDiagnostics).
void placeUnderline(TDiagnostic& d, const QByteArray& text, int column, int length) {
  const int size = static_cast<int>(text.size());
  if (column <= 0 || column > size) {
    if (column > size && size > 0) {
      // Beyond the text: the end of the line, nothing to underline.
      d.Column = size + 1;
      d.Length = 0;
      return;
    }
    int first = 0;
    while (first < size && isBlank(text[first])) ++first;
    int last = size;
    while (last > first && isBlank(text[last - 1])) --last;
    d.Column = first + 1;
    d.Length = last - first;
    return;
  }
  d.Column = column;
  if (length > 0) {
    d.Length = std::min(length, size - column + 1);
    return;
  }
  int end = column - 1;
  if (isWordByte(text[end])) {
    while (end < size && isWordByte(text[end])) ++end;
  } else {
    ++end;
  }
  d.Length = end - (column - 1);
}

}  // namespace

bool IsWarningMessage(QStringView message) {
  return message.sliced(ParseLinePrefix(message).Length)
      .startsWith(u"waarschuwing:", Qt::CaseInsensitive);
}

QList<TDiagnostic> MapDiagnostics(const QStringList& messages,
                                  const QList<ValidatorProtocol::TPlace>& places,
                                  const QList<QByteArray>& lines) {
  const TLocalEditWrapper wrapper = FindLocalEditWrapper(lines);
  const bool placed = places.size() == messages.size();
  // The last line of code: before the footer, and not a blank one at the end.
  int lastCode = wrapper.Footer > 0 ? wrapper.Footer - 1 : static_cast<int>(lines.size());
  while (lastCode > wrapper.Header && lines[lastCode - 1].trimmed().isEmpty()) --lastCode;

  QList<TDiagnostic> out;
  for (qsizetype i = 0; i < messages.size(); ++i) {
    const QString& message = messages[i];
    TDiagnostic d;
    d.Message = message;
    d.Warning = IsWarningMessage(message);
    int column = 0;
    int length = 0;
    if (placed) {
      const ValidatorProtocol::TPlace& p = places[i];
      d.Line = p.Line;
      column = p.Column;
      length = p.Length;
      d.Warning = d.Warning || p.Warning != 0;
    } else {
      d.Line = ParseLinePrefix(message).Line;
    }
    if (d.Line <= wrapper.Header || d.Line > lines.size() + 1) continue;
    if (d.Line > lastCode) {
      // After the last line of code come only blank lines and the footer: the fault
      // is the end of the code.
      if (lastCode <= wrapper.Header) continue;
      d.EndOfCode = true;
      d.Line = lastCode;
      column = static_cast<int>(lines[lastCode - 1].size()) + 1;
      length = 0;
    }
    placeUnderline(d, lines[d.Line - 1], column, length);
    out.append(d);
  }
  std::stable_sort(out.begin(), out.end(), [](const TDiagnostic& a, const TDiagnostic& b) {
    return a.Line != b.Line ? a.Line < b.Line : a.Column < b.Column;
  });
  return out;
}
