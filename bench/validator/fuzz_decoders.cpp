// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the pipe protocol's decoders (validator/ValidatorProtocol.h): each
// input is offered to every decoder as a payload, and to the frame reader as a stream cut
// into pieces. Besides the sanitizers' findings, a payload that a reply decoder accepts
// must encode back to the same bytes, and an accepted request has exactly its lines.
// Built and run by run_fuzz.sh.
#include "ValidatorProtocol.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace ValidatorProtocol;

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

std::vector<std::string> strings(const std::vector<std::string_view>& views) {
  return {views.begin(), views.end()};
}

// The payload of an encoded frame.
std::string payloadOf(const std::string& frame) { return frame.substr(HeaderSize); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A heap copy of exactly the input's size, so that a read past it is caught.
  std::vector<char> bytes(data, data + size);
  const std::string_view payload(bytes.data(), bytes.size());

  uint32_t version = 0;
  uint32_t flags = 0;
  if (DecodeHello(payload, version, flags)) require(size >= 8);

  int32_t result = 0;
  std::vector<std::string_view> messages;
  if (DecodeValidateReply(payload, result, messages))
    require(payloadOf(EncodeValidateReply(0, result, strings(messages))) == payload);

  std::vector<TPlace> places;
  if (DecodePlacesReply(payload, result, messages, places)) {
    require(places.size() == messages.size());
    require(payloadOf(EncodePlacesReply(0, result, strings(messages), places)) == payload);
  }

  std::vector<const char*> entries;
  std::vector<char> request(bytes);
  if (DecodeRequest(request.data(), request.size(), entries, true)) {
    uint32_t n = 0;
    std::memcpy(&n, bytes.data(), 4);
    require(entries.size() == n);
    for (const char* entry : entries)
      require(!entry || (entry >= request.data() && entry < request.data() + size));
  }

  // As a stream, in pieces whose sizes the input's first byte sets.
  TFrameReader reader;
  const size_t piece = size > 0 ? 1 + data[0] % 32 : 1;
  size_t taken = 0;
  for (size_t at = 0; at < size; at += piece) {
    reader.append(bytes.data() + at, std::min(piece, size - at));
    TFrame frame;
    while (reader.next(frame)) taken += HeaderSize + frame.Payload.size();
  }
  require(taken <= size);
  return 0;
}
