// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A MOO client's local-edit file: the verb's code between a first line
// "@program #N:verb ..." (blanks before it allowed) and a last non-blank line ".". The
// client sends the file to the server as it stands; the server numbers the code from the
// line after the header, so its line 1 is the editor's line 2. Some clients send an empty
// line after every line they upload, the header's included: the server then counts each
// code line twice, and the editor's line 3 is its line 4.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>

// Whether `line` is a header: "@program" (any case) after optional blanks, then a blank or
// the line's end.
bool IsProgramHeader(const QByteArray& line);
// The header that opens `text` (its first line, trimmed), or empty when it has none.
QByteArray ProgramHeaderOf(const QByteArray& text);
// The verb a header names: the word after "@program" ("#12:go"); empty if there is none.
QString HeaderVerb(const QByteArray& header);
// Whether two headers are one: the same words, whatever blanks stand between them.
bool SameHeader(const QByteArray& a, const QByteArray& b);

// Where a document's header and footer are (lines from 1; 0 where there is none).
struct TLocalEditWrapper {
  int Header = 0;
  int Footer = 0;
};
// `lineAt` gives line i (from 0) of `lineCount`; only the first line and the last
// non-blank ones are asked for.
TLocalEditWrapper FindLocalEditWrapper(int lineCount, const std::function<QByteArray(int)>& lineAt);
TLocalEditWrapper FindLocalEditWrapper(const QList<QByteArray>& lines);

// The line a validator's message names in a leading "Regel N:" or "Line N:" (any case;
// blanks may come before it, around N and after the colon). Line is 0 and Length 0 when
// the message does not start so; Length covers the prefix and the blanks after it.
struct TLinePrefix {
  int Line = 0;
  qsizetype Length = 0;
};
TLinePrefix ParseLinePrefix(QStringView message);

// The server's line numbers for a document: its own numbers for a local-edit file (a
// header and a footer), the editor's for any other.
class TServerLines {
public:
  TServerLines() = default;  // a plain document
  TServerLines(TLocalEditWrapper wrapper, bool doubled);

  // Both a header and a footer.
  bool localEdit() const { return FHeader > 0 && FFooter > FHeader; }
  bool doubled() const { return FDoubled; }

  // The server's number for an editor line (from 1); 0 for the header and the lines above
  // it. The footer gets the number the server gives the end of the code.
  int serverLine(int editorLine) const;
  // The editor's line for a number the server gave (from 1): the line after the header
  // for 1; with doubled numbers, an even number's code line and for an odd one (an empty
  // line the client sent) the code line before it, so that a number serverLine() gave
  // leads back to its line.
  int editorLine(int serverLine) const;
  // The largest number worth going to: the footer's.
  int lastServerLine() const { return serverLine(FFooter); }

  // How a fault's message is shown, with one "Regel N" in front: the line the message
  // names, else `editorLine` (the line of its mark). For a local-edit file the server's
  // number goes beside it, "Regel 3 (server: regel 2): ..."; a fault at `endOfCode` (marked
  // at the end of the last code line, its message naming the line after) says so there,
  // "Regel 4 (server: regel 3, het einde van de code): ...". Other messages of a plain
  // document, and those on the header, are shown as they are.
  QString describe(const QString& message, int editorLine, bool endOfCode = false) const;

private:
  int FHeader = 0;
  int FFooter = 0;
  bool FDoubled = false;
};
