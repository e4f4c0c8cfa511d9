// SPDX-License-Identifier: GPL-3.0-or-later
#include "ValidatorProtocol.h"

#include <cstring>

namespace ValidatorProtocol {

namespace {

// Copies the bytes with memcpy because a field can sit at an unaligned position, where access
// through a uint32_t pointer would be undefined.
void put32(char* at, uint32_t value) { std::memcpy(at, &value, sizeof value); }

uint32_t get32(const char* at) {
  uint32_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

void append32(std::string& out, uint32_t value) {
  char bytes[4];
  put32(bytes, value);
  out.append(bytes, 4);
}

// A frame whose payload the caller appends; the size is filled in by finish().
std::string start(TKind kind, uint32_t id, size_t payloadSize) {
  std::string bytes;
  // payloadSize only reserves room so that the appends needn't reallocate. A wrong estimate costs
  // time, never correctness, since finish() counts the real bytes.
  bytes.reserve(HeaderSize + payloadSize);
  bytes.resize(HeaderSize);
  PutHeader(bytes.data(), kind, id, 0);
  return bytes;
}

std::string finish(std::string bytes) {
  // Offset 8 is the header's size field, which start() left at 0.
  put32(bytes.data() + 8, static_cast<uint32_t>(bytes.size() - HeaderSize));
  return bytes;
}

// m, m lengths, then the texts: a Validate reply after its result.
size_t listSize(const std::vector<std::string>& texts) {
  // The count, one length per text, then the bytes: "ab" and "" give 4 + 8 + 2 = 14.
  size_t size = 4 + 4 * texts.size();
  for (const std::string& text : texts) size += text.size();
  return size;
}

void appendList(std::string& out, const std::vector<std::string>& texts) {
  append32(out, static_cast<uint32_t>(texts.size()));
  // All lengths go before the first text, so getList() can find where the texts begin from the
  // count alone.
  for (const std::string& text : texts) append32(out, static_cast<uint32_t>(text.size()));
  for (const std::string& text : texts) out += text;
}

// Reads a list written by appendList from payload[offset..], which it must fill exactly.
bool getList(std::string_view payload, size_t offset, std::vector<std::string_view>& texts) {
  texts.clear();
  // The offset is compared first, since the unsigned subtraction would wrap if it lay past the
  // end.
  if (offset > payload.size() || payload.size() - offset < 4) return false;
  const size_t n = get32(payload.data() + offset);
  offset += 4;
  // Dividing the room left, rather than multiplying n, can't overflow. It also bounds the
  // reserve() below by the payload's real size.
  if (n > (payload.size() - offset) / 4) return false;
  size_t text = offset + 4 * n;
  texts.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const size_t length = get32(payload.data() + offset + 4 * i);
    // text never passes payload.size(), so the subtraction can't wrap; each accepted length keeps
    // it so.
    if (length > payload.size() - text) return false;
    texts.push_back(payload.substr(text, length));
    text += length;
  }
  return text == payload.size();
}

// The reply's message count as its result promises it.
bool countMatches(int32_t result, size_t messages) {
  // A result of 3 needs three messages; 0 and -1 both need none.
  return messages == static_cast<size_t>(result < 0 ? 0 : result);
}

}  // namespace

void PutHeader(char* at, TKind kind, uint32_t id, uint32_t size) {
  at[0] = static_cast<char>(kind);
  at[1] = at[2] = at[3] = 0;
  put32(at + 4, id);
  put32(at + 8, size);
}

bool GetHeader(const char* at, THeader& header) {
  const uint32_t size = get32(at + 8);
  if (at[1] != 0 || at[2] != 0 || at[3] != 0 || size > MaxPayload) return false;
  // The kind isn't checked against the enumerators: an unknown byte passes through, which lets the
  // helper answer it with Unsupported instead of giving up on the stream. On failure, header is
  // left as it was.
  header.Kind = static_cast<TKind>(static_cast<uint8_t>(at[0]));
  header.Id = get32(at + 4);
  header.Size = size;
  return true;
}

void PutRequestLineCount(char* payload, uint32_t lineCount) { put32(payload, lineCount); }

std::string EncodeRequest(TKind kind, uint32_t id, const std::vector<std::string_view>& lines) {
  size_t size = RequestTextOffset;
  for (std::string_view line : lines) size += line.size() + 1;
  std::string bytes = start(kind, id, size);
  append32(bytes, static_cast<uint32_t>(lines.size()));
  for (std::string_view line : lines) {
    bytes += line;
    bytes += '\n';
  }
  return finish(std::move(bytes));
}

// The entries point into payload, so it must stay in place while they are used. A false return can
// leave some entries filled and some LFs already overwritten. With n = 2 and the text "a\n\n", the
// entries are a pointer to "a" and null.
bool DecodeRequest(char* payload, size_t size, std::vector<const char*>& entries, bool terminate) {
  entries.clear();
  if (size < RequestTextOffset) return false;
  const size_t n = get32(payload);
  char* p = payload + RequestTextOffset;
  char* const end = payload + size;
  // Every line takes at least its LF.
  if (n > static_cast<size_t>(end - p)) return false;
  entries.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    // Searches by length, since a line may hold a NUL. With too few lines p reaches end, nothing
    // is found and the request is refused.
    char* lf = static_cast<char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    if (!lf) return false;
    entries.push_back(lf == p || *p == '\0' ? nullptr : p);
    if (terminate) *lf = '\0';
    p = lf + 1;
  }
  // Text beyond the n-th line is refused, so n = 0 is valid only with no text at all.
  return p == end;
}

std::string EncodeHello(uint32_t flags, std::string_view loadError) {
  std::string bytes = start(TKind::Hello, 0, 8 + loadError.size());
  append32(bytes, Version);
  append32(bytes, flags);
  bytes.append(loadError);
  return finish(std::move(bytes));
}

bool DecodeHello(std::string_view payload, uint32_t& version, uint32_t& flags,
                 std::string* loadError) {
  // Version and flags take 8 bytes. The version is handed out without being compared, which leaves
  // that decision to the caller.
  if (payload.size() < 8) return false;
  version = get32(payload.data());
  flags = get32(payload.data() + 4);
  if (loadError) *loadError = std::string(payload.substr(8));
  return true;
}

std::string EncodeValidateReply(uint32_t id, int32_t result,
                                const std::vector<std::string>& messages) {
  std::string bytes = start(TKind::Validate, id, 4 + listSize(messages));
  // A negative result travels as its unsigned bit pattern, -1 as 0xFFFFFFFF, and the decoder's
  // cast restores it.
  append32(bytes, static_cast<uint32_t>(result));
  appendList(bytes, messages);
  return finish(std::move(bytes));
}

bool DecodeValidateReply(std::string_view payload, int32_t& result,
                         std::vector<std::string_view>& messages) {
  messages.clear();
  if (payload.size() < 4) return false;
  result = static_cast<int32_t>(get32(payload.data()));
  // After a false return, result and messages may already hold part of the reply and mustn't be
  // used.
  return getList(payload, 4, messages) && countMatches(result, messages.size());
}

std::string EncodePlacesReply(uint32_t id, int32_t result, const std::vector<std::string>& messages,
                              const std::vector<TPlace>& places) {
  const size_t m = messages.size();
  // Record count, 16 bytes per record, result, then the list: two messages take 4 + 32 + 4 bytes
  // before it.
  std::string bytes = start(TKind::Places, id, 4 + 16 * m + 4 + listSize(messages));
  append32(bytes, static_cast<uint32_t>(m));
  for (size_t i = 0; i < m; ++i) {
    const TPlace place = i < places.size() ? places[i] : TPlace{};
    // This field order is the wire format; DecodePlacesReply() reads the four values back by
    // position.
    for (int32_t field : {place.Line, place.Column, place.Length, place.Warning})
      append32(bytes, static_cast<uint32_t>(field));
  }
  append32(bytes, static_cast<uint32_t>(result));
  appendList(bytes, messages);
  return finish(std::move(bytes));
}

bool DecodePlacesReply(std::string_view payload, int32_t& result,
                       std::vector<std::string_view>& messages, std::vector<TPlace>& places) {
  messages.clear();
  places.clear();
  if (payload.size() < 4) return false;
  const char* p = payload.data();
  const size_t m = get32(p);
  // The records, then at least the result and the list's count.
  if (m > (payload.size() - 4) / 16 || payload.size() - 4 - 16 * m < 8) return false;
  places.reserve(m);
  size_t at = 4;
  for (size_t i = 0; i < m; ++i, at += 16) {
    places.push_back(
        TPlace{static_cast<int32_t>(get32(p + at)), static_cast<int32_t>(get32(p + at + 4)),
               static_cast<int32_t>(get32(p + at + 8)), static_cast<int32_t>(get32(p + at + 12))});
  }
  result = static_cast<int32_t>(get32(p + at));
  // Three counts must agree: the records, the list's messages and the one the result implies.
  // Otherwise a message could be paired with no record.
  return getList(payload, at + 4, messages) && messages.size() == m && countMatches(result, m);
}

std::string EncodeUnsupported(uint32_t id) { return finish(start(TKind::Unsupported, id, 0)); }

void TFrameReader::append(const char* data, size_t size) {
  // What was taken goes once it is most of the buffer, so that taking is never a copy
  // of everything behind it.
  if (FStart > 0 && FStart >= FBuffer.size() / 2) {
    FBuffer.erase(0, FStart);
    FStart = 0;
  }
  FBuffer.append(data, size);
}

bool TFrameReader::next(TFrame& frame) {
  // FStart never exceeds the buffer's size, so these subtractions can't wrap.
  if (FFailed || FBuffer.size() - FStart < HeaderSize) return false;
  THeader header;
  if (!GetHeader(FBuffer.data() + FStart, header)) {
    FFailed = true;
    return false;
  }
  // Nothing is taken yet, so the same header is read again on the next call, after more bytes have
  // been appended.
  if (FBuffer.size() - FStart - HeaderSize < header.Size) return false;
  frame.Kind = header.Kind;
  frame.Id = header.Id;
  // The payload is copied, so the frame outlasts later changes to the buffer.
  frame.Payload.assign(FBuffer, FStart + HeaderSize, header.Size);
  FStart += HeaderSize + header.Size;
  if (FStart == FBuffer.size()) {
    FBuffer.clear();
    FStart = 0;
  }
  return true;
}

// Also lifts the failed state, which nothing else resets, so the reader can start on a new stream.
void TFrameReader::clear() {
  FBuffer.clear();
  FStart = 0;
  FFailed = false;
}

}  // namespace ValidatorProtocol
