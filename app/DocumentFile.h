#pragma once

// The document file format: 8-bit text, one line per line. Reading cuts lines at CR LF,
// LF, CR or NUL; writing puts one break of the document's style after every line.

#include <QByteArray>
#include <QString>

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

TDocumentImage ParseDocument(const QByteArray& bytes);

// A file that cannot be read or written; the message is what the user sees.
class EFileError : public std::runtime_error {
public:
  explicit EFileError(const QString& message)
      : std::runtime_error(message.toStdString()), FMessage(message) {}
  const QString& Message() const { return FMessage; }

private:
  QString FMessage;
};

// Reads the whole file. Throws EFileError "Cannot open file "<path>". <reason>".
QByteArray ReadDocumentFile(const QString& path);

// Writes `bytes` as the file's new content without ever leaving it half written: the
// content goes to a new file beside it that replaces the old one only when complete.
// Permissions are kept, a symlink is written through to its target, and a file with
// several hard links is rewritten in place (its old content restored if that fails).
// Throws EFileError "Cannot create file "<path>". <reason>"; the old file is then intact.
void WriteDocumentFile(const QString& path, const QByteArray& bytes);

// Test seam: replaces the write(2) calls of WriteDocumentFile (for failure injection).
using TWriteFunction = std::function<long(int fd, const char* data, long size)>;
void SetDocumentWriteFunction(TWriteFunction fn);
