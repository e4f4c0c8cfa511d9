// SPDX-License-Identifier: GPL-3.0-or-later
#include "ValidatorHostLoop.h"

#include "HostChannel.h"
#include "ValidatorLibrary.h"
#include "ValidatorProtocol.h"

#include <string>
#include <vector>

using namespace ValidatorProtocol;

namespace {

// Reads exactly size bytes; false when the pipe ends or fails first.
bool readExactly(char* at, size_t size) {
  while (size > 0) {
    const long n = ReadHostChannel(at, static_cast<long>(size));
    if (n <= 0) return false;
    at += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool send(const std::string& bytes) {
  return WriteHostChannel(bytes.data(), static_cast<long>(bytes.size()));
}

// The reply to one request; empty when the request's payload is malformed. The payload's
// lines are ended in place for the library.
std::string answer(const TValidatorLibrary& library, const THeader& request,
                   std::vector<char>& payload, std::vector<const char*>& entries) {
  const bool places = request.Kind == TKind::Places;
  if (request.Kind != TKind::Validate && !(places && library.hasPlacesEntry()))
    return EncodeUnsupported(request.Id);
  if (!DecodeRequest(payload.data(), request.Size, entries, true)) return {};
  const TValidatorAnswer found =
      library.call(entries.data(), static_cast<int32_t>(entries.size()), places);
  if (!places) return EncodeValidateReply(request.Id, found.Result, found.Messages);
  std::vector<TPlace> records;
  records.reserve(found.Places.size());
  for (const TolmarMessagePlace& place : found.Places)
    records.push_back(TPlace{place.line, place.column, place.length, place.warning});
  return EncodePlacesReply(request.Id, found.Result, found.Messages, records);
}

}  // namespace

int RunValidatorHost(const std::filesystem::path& path) {
  if (!OpenHostChannel()) return 3;

  const TValidatorLibrary library(path);
  uint32_t flags = 0;
  if (library.loaded()) flags |= LibraryLoaded;
  if (library.hasEntry()) flags |= ValidateEntry;
  if (library.hasPlacesEntry()) flags |= PlacesEntry;
  if (!send(EncodeHello(flags, library.loadError()))) return 0;

  // The payload is read straight into this buffer, which keeps its room from one
  // request to the next, and handed to the library from there.
  std::vector<char> payload;
  std::vector<const char*> entries;
  for (;;) {
    char bytes[HeaderSize];
    if (!readExactly(bytes, HeaderSize)) return 0;
    THeader header;
    // A malformed header: the stream is out of step and cannot be trusted.
    if (!GetHeader(bytes, header)) return 4;
    payload.resize(header.Size);
    if (!readExactly(payload.data(), header.Size)) return 0;
    const std::string reply = answer(library, header, payload, entries);
    if (reply.empty()) return 4;
    if (!send(reply)) return 0;
  }
}
