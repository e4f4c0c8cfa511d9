// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocalEditFile.h"

#include <QList>
#include <QRegularExpression>

namespace {

// Kept in lower case because IsProgramHeader lowers only the line's start before comparing; its
// length is also where SameHeader cuts.
const QByteArray Program = QByteArrayLiteral("@program");

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool IsProgramHeader(const QByteArray& line) {
  const QByteArray t = line.trimmed();
  // The size is tested first because first() needs that many bytes. The character after the word
  // must be blank, so "@programmer" is no header.
  return t.size() >= Program.size() && t.first(Program.size()).toLower() == Program &&
         (t.size() == Program.size() || isBlank(t[Program.size()]));
}

QByteArray ProgramHeaderOf(const QByteArray& text) {
  qsizetype end = 0;
  while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
  const QByteArray first = text.first(end);
  return IsProgramHeader(first) ? first.trimmed() : QByteArray();
}

QString HeaderVerb(const QByteArray& header) {
  // simplified() turns tabs and runs of blanks into single spaces, so split(' ') yields no empty
  // word between two others; empty input gives one empty word and fails the size test.
  const QList<QByteArray> words = header.simplified().split(' ');
  return words.size() >= 2 && IsProgramHeader(words[0]) ? QString::fromLatin1(words[1])
                                                        : QString();
}

// Two lines that are no headers never match, even when they are equal. The part after "@program"
// is compared case-sensitively.
bool SameHeader(const QByteArray& a, const QByteArray& b) {
  if (!IsProgramHeader(a) || !IsProgramHeader(b)) return false;
  // "@program" itself may be written in any case; the rest names objects and verbs.
  return a.simplified().mid(Program.size()) == b.simplified().mid(Program.size());
}

TLocalEditWrapper FindLocalEditWrapper(int lineCount,
                                       const std::function<QByteArray(int)>& lineAt) {
  TLocalEditWrapper w;
  if (lineCount > 0 && IsProgramHeader(lineAt(0))) w.Header = 1;
  int last = lineCount;
  QByteArray text;
  while (last > 0 && (text = lineAt(last - 1).trimmed()).isEmpty()) --last;
  // `text` holds the last non-blank line here. Requiring `last` to lie beyond the header rules out
  // an all-blank document, where `last` is 0.
  if (last > w.Header && text == ".") w.Footer = last;
  return w;
}

TServerLines::TServerLines(TLocalEditWrapper wrapper, bool doubled)
    : FHeader(wrapper.Header), FFooter(wrapper.Footer), FDoubled(doubled) {}

int TServerLines::serverLine(int editorLine) const {
  if (!localEdit()) return editorLine;
  if (editorLine <= FHeader) return 0;
  const int code = editorLine - FHeader;
  // Doubled: the empty line after the header is the server's line 1, the first code line
  // its line 2, and so on; the end of the code (N lines, N empty ones) is line 2N + 2.
  return FDoubled ? 2 * code : code;
}

int TServerLines::editorLine(int serverLine) const {
  if (!localEdit()) return serverLine;
  if (serverLine < 1) return FHeader + 1;
  return FHeader + (FDoubled ? (serverLine + 1) / 2 : serverLine);
}

QString TServerLines::describe(const QString& message, int editorLine) const {
  if (!localEdit()) return message;
  // At most nine digits are accepted, so toInt() cannot overflow.
  static const QRegularExpression prefix(QStringLiteral("^\\s*(?:Regel|Line)\\s*(\\d{1,9})\\s*:"),
                                         QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = prefix.match(message);
  if (match.hasMatch()) {
    // The number in the message counts as an editor line and takes precedence over the
    // `editorLine` argument.
    const int named = match.capturedView(1).toInt();
    if (named <= FHeader) return message;
    QString shown = message;
    // Inserted right after the digits, so the colon and the rest of the message stay as they were.
    shown.insert(match.capturedEnd(1),
                 QStringLiteral(" (server: regel %1)").arg(serverLine(named)));
    return shown;
  }
  if (editorLine <= FHeader) return message;
  // The message is filled in last, so a "%1" or "%2" inside it is not taken for a placeholder.
  return QStringLiteral("Regel %1 (server: regel %2): %3")
      .arg(editorLine)
      .arg(serverLine(editorLine))
      .arg(message);
}
