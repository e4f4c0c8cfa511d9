// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormatCode.h"

#include <QByteArray>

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
  // One copy of the text as the editor hands it out (edited lines without their trailing
  // blanks, a break after every line); the formatter reads its lines where they lie.
  QByteArray current = editor.text("\n");
  std::vector<std::string_view> views;
  views.reserve(size_t(editor.lineCount()));
  for (qsizetype from = 0; from <= current.size() && views.size() < size_t(editor.lineCount());) {
    const qsizetype lf = current.indexOf('\n', from);
    const qsizetype end = lf < 0 ? current.size() : lf;
    views.emplace_back(current.constData() + from, size_t(end - from));
    from = end + 1;
  }

  mooparser::MooFormatted result = mooparser::MooFormatter::format(views);
  views = {};
  if (!result.ok) {
    return {false, QStringLiteral("Niet opgemaakt: ") + QString::fromUtf8(result.fault)};
  }

  // The document holds lines; the result ends each of its lines with LF.
  if (!result.text.empty() && result.text.back() == '\n') result.text.pop_back();
  const std::string_view formatted(result.text);
  // The editor's text ends each line with its break, the last one too.
  std::string_view now(current.constData(), size_t(current.size()));
  if (!now.empty() && now.back() == '\n') now.remove_suffix(1);
  if (formatted == now) return {false, QStringLiteral("De code was al opgemaakt")};
  current = QByteArray();

  // The statement the caret is on: the last one that begins on or before its line.
  const int caretLine = editor.caretXY().Line - 1;
  int target = 0;
  for (const mooparser::MooFormatted::Place& p : result.places) {
    if (p.from > caretLine) break;
    target = p.to;
  }

  editor.beginUndoBlock();
  editor.selectAll();
  // The result's own bytes go in (a std::string ends in a NUL, as the editor's insertion
  // wants): no copy of the whole text is made for the hand-over.
  editor.replaceSelection(QByteArray::fromRawData(formatted.data(), qsizetype(formatted.size())));
  editor.endUndoBlock();
  const int line = target + 1;
  editor.setCaretXY({line, IndentedColumn(editor.line(line - 1))});
  return {true, QStringLiteral("Code opgemaakt zoals de server haar toont")};
}
