// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocalEditFile.h"

#include <algorithm>

#include <QStringList>

namespace {

// Kept in lower case because IsProgramHeader lowers only the line's start before comparing; its
// length is also where SameHeader cuts.
const QByteArray Program = QByteArrayLiteral("@program");

bool isBlank(char c) { return c == ' ' || c == '\t'; }

qsizetype skipBlanks(QStringView text, qsizetype i) {
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  return i;
}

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
  const QList<QByteArray> words = header.simplified().split(' ');
  return words.size() >= 2 && IsProgramHeader(words[0]) ? QString::fromLatin1(words[1]) : QString();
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

TLocalEditWrapper FindLocalEditWrapper(const QList<QByteArray>& lines) {
  return FindLocalEditWrapper(int(lines.size()), [&lines](int i) { return lines[i]; });
}

TLinePrefix ParseLinePrefix(QStringView message) {
  qsizetype i = skipBlanks(message, 0);
  qsizetype word = 0;
  for (QStringView name : {QStringView(u"Regel"), QStringView(u"Line")}) {
    if (message.sliced(i).startsWith(name, Qt::CaseInsensitive)) {
      word = name.size();
      break;
    }
  }
  if (word == 0) return {};
  i = skipBlanks(message, i + word);
  const qsizetype digits = i;
  long long n = 0;
  while (i < message.size() && message[i] >= u'0' && message[i] <= u'9') {
    n = n * 10 + (message[i].unicode() - u'0');
    // No document has a billion lines: such a number is no line.
    if (n > 1'000'000'000) return {};
    ++i;
  }
  if (i == digits) return {};
  i = skipBlanks(message, i);
  if (i >= message.size() || message[i] != u':') return {};
  return {int(n), skipBlanks(message, i + 1)};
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
  if (!FDoubled) return FHeader + serverLine;
  // The inverse of serverLine(): an even number is a code line's, an odd one the empty line
  // the client sent after a code line, which stands for that line. The first empty line
  // follows the header, and leads to the first code line.
  return FHeader + std::max(1, serverLine / 2);
}

QString TServerLines::describe(const QString& message, int editorLine, bool endOfCode) const {
  const TLinePrefix prefix = ParseLinePrefix(message);
  int line = prefix.Line;
  // Without a number in the message: the mark's line, or for the end of the code the line
  // after the code (a local-edit file's footer).
  if (line == 0) line = !endOfCode ? editorLine : localEdit() ? FFooter : editorLine + 1;
  const bool server = localEdit() && line > FHeader;
  if (!server && !endOfCode) return message;
  QStringList notes;
  if (server) notes.append(QStringLiteral("server: regel %1").arg(serverLine(line)));
  if (endOfCode) notes.append(QStringLiteral("het einde van de code"));
  return QStringLiteral("Regel %1 (%2): %3")
      .arg(line)
      .arg(notes.join(QStringLiteral(", ")), message.sliced(prefix.Length));
}
