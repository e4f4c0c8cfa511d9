// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The document file format: 8-bit text, one line per line. Reading cuts lines at CR LF,
// LF, CR or NUL; writing puts one break of the document's style after every line.

#include <QByteArray>
#include <QString>

#include "FileStamp.h"

#include <functional>
#include <stdexcept>

enum class TLineBreakStyle { CRLF, LF, CR };

QByteArray LineBreakBytes(TLineBreakStyle style);

// A file's content as the editor takes it: the lines joined by LF, their number (a
// document of one empty line differs from one without lines) and the break style.
struct TDocumentImage {
  QByteArray LfText;
  int LineCount = 0;
  TLineBreakStyle Style = TLineBreakStyle::CRLF;
};

// Takes the bytes over: their buffer becomes the text.
TDocumentImage ParseDocument(QByteArray bytes);

// A file that cannot be read or written; the message is what the user sees.
class EFileError : public std::runtime_error {
public:
  explicit EFileError(const QString& message)
      : std::runtime_error(message.toStdString()), FMessage(message) {}
  const QString& Message() const { return FMessage; }

private:
  QString FMessage;
};

// Reads the whole file and, given `stamp`, notes the stamp of the file it read. Only a
// plain file is read (a FIFO or device could block or never end). Throws EFileError
// "Cannot open file "<path>". <reason>".
QByteArray ReadDocumentFile(const QString& path, TFileStamp* stamp = nullptr);

// Writes `bytes` as the file's new content without ever leaving it half written: the
// content goes to a new file beside it that replaces the old one only when complete.
// Permissions are kept, a symlink is written through to its target, and a file with
// several hard links is rewritten in place (its old content restored if that fails).
// Only a plain file (or a new one) is written: a FIFO or device is refused at once, as
// opening it could block. Given `stamp`, notes the stamp of the file as written.
// Throws EFileError "Cannot create file "<path>". <reason>"; the old file is then intact.
// Not QSaveFile: its new file would take a file with other hard links out of their group,
// lose the file's owner (and on Windows its access list, creation time and hidden or
// system attribute), and it cannot rewrite a file in place in a folder the user may not
// create files in.
void WriteDocumentFile(const QString& path, const QByteArray& bytes, TFileStamp* stamp = nullptr);

// Test seam: replaces the write(2) calls of WriteDocumentFile (for failure injection).
using TWriteFunction = std::function<long(int fd, const char* data, long size)>;
void SetDocumentWriteFunction(TWriteFunction fn);
