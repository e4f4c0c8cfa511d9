// SPDX-License-Identifier: GPL-3.0-or-later
#include "VerbParser.h"

#include <QFileInfo>

#include <cstring>
#include <vector>

namespace {

// NUL-terminated copies of the lines, all in one buffer, and the pointer array the
// library reads. A line that is empty or starts with NUL is passed as a null pointer;
// any other line is cut at its first NUL.
class LineArea {
public:
  // FText gets its full size before a pointer into it is taken, since growing it later could move
  // the bytes and leave FEntries dangling. For "ab" and "" the total is 3 + 1 = 4: "ab" starts at
  // offset 0, and the empty line takes one NUL at offset 3.
  explicit LineArea(const QList<QByteArray>& lines) {
    qsizetype total = 0;
    for (const QByteArray& line : lines) total += line.size() + 1;
    FText.resize(static_cast<size_t>(total));
    FEntries.reserve(lines.size());
    char* next = FText.data();
    for (const QByteArray& line : lines) {
      FEntries.push_back(line.isEmpty() || line[0] == '\0' ? nullptr : next);
      // The whole line is copied, bytes behind an inner NUL included, so next must advance by the
      // full size and not by the visible length.
      std::memcpy(next, line.constData(), static_cast<size_t>(line.size()));
      next[line.size()] = '\0';
      next += line.size() + 1;
    }
  }

  const char* const* data() const { return FEntries.data(); }
  int32_t count() const { return static_cast<int32_t>(FEntries.size()); }

private:
  std::vector<char> FText;
  std::vector<const char*> FEntries;
};

TValidatorAnswer call(const TValidatorLibrary& library, const QList<QByteArray>& lines,
                      bool places) {
  // Tested before the copies are made, so a check without the wanted entry costs no copying and
  // gives an empty answer.
  if (places ? !library.hasPlacesEntry() : !library.hasEntry()) return {};
  // Must stay alive until the call returns, as the library reads straight from its buffers.
  const LineArea area(lines);
  return library.call(area.data(), area.count(), places);
}

void appendMessages(const TValidatorAnswer& answer, QList<QByteArray>& messages) {
  for (const std::string& text : answer.Messages)
    messages.append(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace

TVerbParser::TVerbParser(const QString& libraryPath)
    : FLibrary(libraryPath.isEmpty() ? std::filesystem::path()
                                     : QFileInfo(libraryPath).filesystemFilePath()) {}

QString TVerbParser::LibraryFileName() {
  return QString::fromLatin1(TValidatorLibrary::FileName());
}

// Latin-1 turns each byte into exactly one character, so no message byte can fail to decode: 0xE9
// becomes U+00E9.
int32_t TVerbParser::Validate(const QList<QByteArray>& lines, QStringList& messages) {
  const TValidatorAnswer answer = call(FLibrary, lines, false);
  for (const std::string& text : answer.Messages)
    messages.append(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
  return answer.Result;
}

int32_t TVerbParser::Validate(const QList<QByteArray>& lines, QList<QByteArray>& messages) {
  const TValidatorAnswer answer = call(FLibrary, lines, false);
  appendMessages(answer, messages);
  return answer.Result;
}

// Both lists are appended to, not cleared. Message i and place i match by index only if the lists
// were equally long beforehand.
int32_t TVerbParser::ValidateWithPlaces(const QList<QByteArray>& lines, QList<QByteArray>& messages,
                                        QList<TolmarMessagePlace>& places) {
  const TValidatorAnswer answer = call(FLibrary, lines, true);
  appendMessages(answer, messages);
  for (const TolmarMessagePlace& place : answer.Places) places.append(place);
  return answer.Result;
}
