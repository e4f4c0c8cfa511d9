// SPDX-License-Identifier: GPL-3.0-or-later
// The pipe protocol's decoders: what every encoder writes comes back whole, and every
// malformed payload (short, counts or lengths beyond its end, bytes left over, counts that
// disagree) is refused without a read past its end. The payloads are copied into buffers
// of exactly their size, so that AddressSanitizer (the sanitizer build) sees any such read.
#include "ValidatorProtocol.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace ValidatorProtocol;

namespace {

// The four bytes as they lie in memory, in the machine's own byte order. The explicit length keeps
// zero bytes, which a plain C string would end at.
std::string u32(uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

// The conversion keeps the bit pattern: -3 is written as 0xFFFFFFFD and reads back as -3.
std::string i32(int32_t value) { return u32(static_cast<uint32_t>(value)); }

// A buffer of exactly the payload's bytes, on the heap.
struct Exact {
  // An empty payload takes one byte of memory while size stays 0, so view() is then an empty range
  // at a valid address.
  explicit Exact(const std::string& bytes)
      : size(bytes.size()), data(new char[bytes.empty() ? 1 : bytes.size()]) {
    std::memcpy(data.get(), bytes.data(), bytes.size());
  }
  // Valid only while this object lives, and so are the views a decoder cuts from it.
  std::string_view view() const { return {data.get(), size}; }
  size_t size;
  std::unique_ptr<char[]> data;
};

// The decoders have different parameters. Naming them by a value lets one table hold cases for
// them all, with decode() making the matching call.
enum class TDecoder { Hello, ValidateReply, PlacesReply, Request };

const char* name(TDecoder decoder) {
  switch (decoder) {
    case TDecoder::Hello: return "Hello";
    case TDecoder::ValidateReply: return "ValidateReply";
    case TDecoder::PlacesReply: return "PlacesReply";
    case TDecoder::Request: return "Request";
  }
  // Not reached for the four values above; it gives the function a return on every path for
  // compilers that do not take the switch as complete.
  return "?";
}

// Only the verdict leaves this function. The decoded messages and entries refer to the local copy
// and end with it.
bool decode(TDecoder decoder, const std::string& payload) {
  // A fresh copy for each call, so whatever a decoder does to its input stays out of the table of
  // cases.
  Exact exact(payload);
  int32_t result = 0;
  std::vector<std::string_view> messages;
  std::vector<TPlace> places;
  uint32_t version = 0;
  uint32_t flags = 0;
  std::vector<const char*> entries;
  switch (decoder) {
    case TDecoder::Hello: return DecodeHello(exact.view(), version, flags);
    case TDecoder::ValidateReply: return DecodeValidateReply(exact.view(), result, messages);
    case TDecoder::PlacesReply: return DecodePlacesReply(exact.view(), result, messages, places);
    case TDecoder::Request: return DecodeRequest(exact.data.get(), exact.size, entries, true);
  }
  return false;
}

// The payload is a std::string with its own length, so it can hold the zero bytes that counts and
// lengths are full of.
struct TCase {
  const char* what;
  TDecoder decoder;
  std::string payload;
  bool accepted;
};

// A Places reply's records for m messages, all zero.
std::string records(uint32_t m) { return std::string(16 * m, '\0'); }

// The rows spell out the layouts. A Validate reply is the result, the message count, one length
// per message and then the texts: one message "ab" is 1, 1, 2 and two bytes, 14 bytes in all. A
// Places reply puts a record count and 16 bytes per record in front of that. A request is a line
// count and then the lines, each ended by LF. Only Hello may have more after its fields; the
// others must end exactly where their counts say.
const std::vector<TCase>& cases() {
  // Some rows aim at the arithmetic of the bounds checks. 0x10000000 records of 16 bytes are 2^32
  // bytes, which wraps to 0 in 32 bits and would seem to fit. Two lengths of 2 each fit in the
  // three bytes "abc", but their sum of 4 does not, so checking each length against the whole text
  // is not enough. The message count must equal the result, or be 0 when the result is negative,
  // and the record count must equal the message count.
  static const std::vector<TCase> table = {
      {"hello: empty", TDecoder::Hello, "", false},
      {"hello: version only", TDecoder::Hello, u32(Version), false},
      {"hello: seven bytes", TDecoder::Hello, u32(Version) + "abc", false},
      {"hello: version and flags", TDecoder::Hello, u32(Version) + u32(3), true},
      {"hello: more after the flags", TDecoder::Hello, u32(Version) + u32(3) + u32(9), true},

      {"validate reply: empty", TDecoder::ValidateReply, "", false},
      {"validate reply: result cut", TDecoder::ValidateReply, "\1\0", false},
      {"validate reply: no list count", TDecoder::ValidateReply, i32(0), false},
      {"validate reply: list count cut", TDecoder::ValidateReply, i32(0) + "\0\0", false},
      {"validate reply: nothing", TDecoder::ValidateReply, i32(0) + u32(0), true},
      {"validate reply: negative result, no messages", TDecoder::ValidateReply, i32(-3) + u32(0),
       true},
      {"validate reply: one message", TDecoder::ValidateReply, i32(1) + u32(1) + u32(2) + "ab",
       true},
      {"validate reply: an empty message", TDecoder::ValidateReply, i32(1) + u32(1) + u32(0), true},
      {"validate reply: more messages than lengths fit", TDecoder::ValidateReply,
       i32(3) + u32(3) + u32(0), false},
      {"validate reply: huge message count", TDecoder::ValidateReply,
       i32(1) + u32(0xFFFFFFFF) + u32(0), false},
      {"validate reply: length past the end", TDecoder::ValidateReply,
       i32(1) + u32(1) + u32(3) + "ab", false},
      {"validate reply: huge length", TDecoder::ValidateReply,
       i32(1) + u32(1) + u32(0xFFFFFFFF) + "ab", false},
      {"validate reply: lengths summing past the end", TDecoder::ValidateReply,
       i32(2) + u32(2) + u32(2) + u32(2) + "abc", false},
      {"validate reply: bytes left over", TDecoder::ValidateReply, i32(1) + u32(1) + u32(1) + "ab",
       false},
      {"validate reply: fewer messages than the result", TDecoder::ValidateReply,
       i32(2) + u32(1) + u32(1) + "a", false},
      {"validate reply: messages with a negative result", TDecoder::ValidateReply,
       i32(-1) + u32(1) + u32(1) + "a", false},

      {"places reply: empty", TDecoder::PlacesReply, "", false},
      {"places reply: count cut", TDecoder::PlacesReply, "\0\0\0", false},
      {"places reply: count only", TDecoder::PlacesReply, u32(0), false},
      {"places reply: five bytes", TDecoder::PlacesReply, u32(0) + "\0", false},
      {"places reply: seven bytes", TDecoder::PlacesReply, u32(0) + "\0\0\0", false},
      {"places reply: no list count", TDecoder::PlacesReply, u32(0) + i32(0), false},
      {"places reply: nothing", TDecoder::PlacesReply, u32(0) + i32(0) + u32(0), true},
      {"places reply: one message", TDecoder::PlacesReply,
       u32(1) + records(1) + i32(1) + u32(1) + u32(1) + "x", true},
      {"places reply: records cut", TDecoder::PlacesReply, u32(1) + records(1), false},
      {"places reply: records and result, no list", TDecoder::PlacesReply,
       u32(1) + records(1) + i32(1), false},
      {"places reply: more records than fit", TDecoder::PlacesReply,
       u32(2) + records(1) + i32(1) + u32(0), false},
      {"places reply: huge record count", TDecoder::PlacesReply, u32(0x10000000) + i32(0) + u32(0),
       false},
      {"places reply: records and messages disagree", TDecoder::PlacesReply,
       u32(0) + i32(1) + u32(1) + u32(1) + "x", false},
      {"places reply: a record without its message", TDecoder::PlacesReply,
       u32(1) + records(1) + i32(1) + u32(0), false},
      {"places reply: result and records disagree", TDecoder::PlacesReply,
       u32(1) + records(1) + i32(2) + u32(1) + u32(1) + "x", false},
      {"places reply: message length past the end", TDecoder::PlacesReply,
       u32(1) + records(1) + i32(1) + u32(1) + u32(5) + "x", false},
      {"places reply: bytes left over", TDecoder::PlacesReply, u32(0) + i32(0) + u32(0) + "z",
       false},

      {"request: empty", TDecoder::Request, "", false},
      {"request: count cut", TDecoder::Request, "\0\0", false},
      {"request: no lines", TDecoder::Request, u32(0), true},
      {"request: no lines, bytes left over", TDecoder::Request, u32(0) + "x\n", false},
      {"request: two lines", TDecoder::Request, u32(2) + "a\n\n", true},
      {"request: last line without its LF", TDecoder::Request, u32(2) + "a\nb", false},
      {"request: fewer lines than counted", TDecoder::Request, u32(3) + "a\nb\n", false},
      {"request: huge count", TDecoder::Request, u32(0xFFFFFFFF) + "a\n", false},
      {"request: more lines than counted", TDecoder::Request, u32(1) + "a\nb\n", false},
      {"request: NUL inside a line", TDecoder::Request, u32(1) + std::string("a\0b\n", 4), true},
  };
  return table;
}

}  // namespace

TEST(ValidatorProtocol, EveryDecoderRefusesMalformedPayloads) {
  for (const TCase& c : cases()) {
    // Names the row in a failure message, since every row fails at the same source line.
    SCOPED_TRACE(std::string(name(c.decoder)) + ": " + c.what);
    // EXPECT rather than ASSERT, so that one wrong row does not hide those after it.
    EXPECT_EQ(decode(c.decoder, c.payload), c.accepted);
  }
}

// Every prefix of a well-formed payload is short, and refused.
TEST(ValidatorProtocol, EveryTruncationIsRefused) {
  // The decoders take the payload alone; the header is read separately, by GetHeader() or the
  // frame reader.
  const auto payloadOf = [](const std::string& frame) { return frame.substr(HeaderSize); };
  // The Hello here carries only version and flags. With a load error after them it would not suit
  // this test, because a cut inside that text leaves a payload that is still accepted.
  const std::vector<std::pair<TDecoder, std::string>> whole = {
      {TDecoder::Hello, payloadOf(EncodeHello(LibraryLoaded))},
      {TDecoder::ValidateReply, payloadOf(EncodeValidateReply(1, 2, {"first", "second"}))},
      {TDecoder::PlacesReply,
       payloadOf(EncodePlacesReply(1, 2, {"first", "second"}, {{1, 2, 3, 0}, {4, 5, 6, 1}}))},
      {TDecoder::Request, payloadOf(EncodeRequest(TKind::Validate, 1, {"x = 1;", "", "y"}))},
  };
  for (const auto& [decoder, payload] : whole) {
    // The whole payload has to pass first; otherwise the refusals below would prove nothing about
    // the cut.
    EXPECT_TRUE(decode(decoder, payload)) << name(decoder);
    // Runs from the empty payload to one byte short of the whole. For the request, that last cut
    // takes away only the final LF.
    for (size_t size = 0; size < payload.size(); ++size)
      EXPECT_FALSE(decode(decoder, payload.substr(0, size)))
          << name(decoder) << " cut to " << size << " bytes";
  }
}

TEST(ValidatorProtocol, WhatIsEncodedIsDecoded) {
  // A negative result has no messages and no records, but must itself survive the trip.
  const std::string places = EncodePlacesReply(7, -1, {}, {}).substr(HeaderSize);
  int32_t result = 0;
  std::vector<std::string_view> messages;
  std::vector<TPlace> records;
  ASSERT_TRUE(DecodePlacesReply(places, result, messages, records));
  EXPECT_EQ(result, -1);
  EXPECT_TRUE(messages.empty());

  // Two messages but only one place, so the encoder has to fill in the second record to keep the
  // counts equal.
  const std::string reply = EncodePlacesReply(7, 2, {"a", "bc"}, {{3, 4, 5, 1}});
  THeader header;
  ASSERT_TRUE(GetHeader(reply.data(), header));
  EXPECT_EQ(header.Kind, TKind::Places);
  EXPECT_EQ(header.Id, 7u);
  // The size in the header counts the payload only, not the header's own bytes.
  EXPECT_EQ(header.Size, reply.size() - HeaderSize);
  const std::string payload = reply.substr(HeaderSize);  // the messages point into it
  ASSERT_TRUE(DecodePlacesReply(payload, result, messages, records));
  EXPECT_EQ(result, 2);
  EXPECT_EQ(messages, (std::vector<std::string_view>{"a", "bc"}));
  // ASSERT, because the lines below index into the list and must not run when it is shorter.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].Line, 3);
  EXPECT_EQ(records[0].Warning, 1);
  EXPECT_EQ(records[1].Line, 0);  // a record the host did not have is written as zero

  // A request's lines arrive ended by NUL, as the library wants them; an empty line and
  // one that starts with NUL are null.
  std::string request =
      EncodeRequest(TKind::Validate, 1, {"ab", "", std::string_view("\0c", 2), "d"})
          .substr(HeaderSize);
  // The entries are bare pointers into the request's own bytes, so request has to stay alive and
  // unchanged while they are used.
  std::vector<const char*> entries;
  ASSERT_TRUE(DecodeRequest(request.data(), request.size(), entries, true));
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_STREQ(entries[0], "ab");
  EXPECT_EQ(entries[1], nullptr);
  EXPECT_EQ(entries[2], nullptr);
  EXPECT_STREQ(entries[3], "d");
}

// First headers that can never become a frame, then good frames that arrive in pieces; the reader
// has to tell the two apart.
TEST(ValidatorProtocol, MalformedHeadersStopTheReader) {
  struct THeaderCase {
    const char* what;
    std::string bytes;
  };
  // Each header is four bytes of kind and reserved bytes, then the id, then the payload size. The
  // string lengths are given because the reserved bytes are NUL. The last one is a single byte
  // over the limit and is refused from the header alone, without waiting for a payload.
  const std::vector<THeaderCase> headers = {
      {"reserved byte set", std::string("V\1\0\0", 4) + u32(1) + u32(0)},
      {"last reserved byte set", std::string("V\0\0\1", 4) + u32(1) + u32(0)},
      {"size above the limit", std::string("V\0\0\0", 4) + u32(1) + u32(MaxPayload + 1)},
  };
  for (const THeaderCase& c : headers) {
    SCOPED_TRACE(c.what);
    // A new reader for each header, so that the failure of one cannot pass for the failure of the
    // next.
    TFrameReader reader;
    reader.append(c.bytes.data(), c.bytes.size());
    TFrame frame;
    EXPECT_FALSE(reader.next(frame));
    // next() also gives false while a frame is merely incomplete. Only failed() tells a caller
    // that waiting for more bytes is of no use.
    EXPECT_TRUE(reader.failed());
  }

  // Frames cut anywhere arrive whole, in order, and an empty payload is a frame.
  const std::string stream = EncodeUnsupported(3) + EncodeHello(1) + EncodeUnsupported(4);
  TFrameReader reader;
  std::vector<uint32_t> ids;
  // One byte at a time puts a cut at every possible place, inside the headers, between header and
  // payload, and inside the payload.
  for (char byte : stream) {
    reader.append(&byte, 1);
    TFrame frame;
    while (reader.next(frame)) ids.push_back(frame.Id);
  }
  // The 0 in the middle is the id of the Hello, which answers no request.
  EXPECT_EQ(ids, (std::vector<uint32_t>{3, 0, 4}));
  EXPECT_FALSE(reader.failed());
}
