// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormatCode.h"

#include <QByteArray>
#include <QList>

#include <string_view>
#include <vector>

#include "MooFormatter.h"
#include "SynEdit.h"

namespace {

// The first non-blank column (1-based) of `line`.
int IndentedColumn(const QByteArray& line) {
  int column = 1;
  while (column <= line.size() && line.at(column - 1) == ' ') ++column;
  return column;
}

}  // namespace

TFormatOutcome FormatMooCode(TSynEdit& editor) {
  const QList<QByteArray> lines = editor.lines();
  std::vector<std::string_view> views;
  views.reserve(size_t(lines.size()));
  for (const QByteArray& l : lines) views.emplace_back(l.constData(), size_t(l.size()));

  const mooparser::MooFormatted result = mooparser::MooFormatter::format(views);
  if (!result.ok) {
    return {false, QStringLiteral("Niet opgemaakt: ") + QString::fromUtf8(result.fault)};
  }

  // The document holds lines; the result ends each of its lines with LF.
  QByteArray formatted = QByteArray::fromStdString(result.text);
  if (formatted.endsWith('\n')) formatted.chop(1);
  QByteArray current = lines.join('\n');
  if (formatted == current) return {false, QStringLiteral("De code was al opgemaakt")};

  // The statement the caret is on: the last one that begins on or before its line.
  const int caretLine = editor.caretXY().Line - 1;
  int target = 0;
  for (const mooparser::MooFormatted::Place& p : result.places) {
    if (p.from > caretLine) break;
    target = p.to;
  }

  editor.beginUndoBlock();
  editor.selectAll();
  editor.replaceSelection(formatted);
  editor.endUndoBlock();
  const int line = target + 1;
  editor.setCaretXY({line, IndentedColumn(editor.line(line - 1))});
  return {true, QStringLiteral("Code opgemaakt zoals de server haar toont")};
}
