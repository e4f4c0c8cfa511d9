// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pipe protocol between the editor (TValidatorClient) and the validator helpers
// (tolmar-validator-host, and tolmar-validator-host32 for 32-bit Windows libraries), the
// small processes that load the validator library and call it on the editor's behalf, so
// that a library that crashes or never returns costs one answer and never the editor.
// Plain C++ without Qt, so that both helpers and the editor share this one definition.
//
// The editor starts a helper with one argument, the full path of the library, and talks
// to it over the helper's stdin (requests) and stdout (replies). The library's own output
// never reaches that stdout: the helper keeps the pipes on private descriptors and points
// descriptors 0 and 1 at /dev/null and stderr before it loads the library.
//
// Every message is a frame: a 12-byte header followed by `size` bytes of payload.
//
//   offset 0   uint8   kind        what the frame is (TKind)
//   offset 1   uint8[3] reserved   zero
//   offset 4   uint32  id          the request's number, chosen by the editor; a reply
//                                  carries the id of its request; Hello has 0
//   offset 8   uint32  size        payload bytes that follow (at most MaxPayload)
//
// Integers are in the machine's own byte order: both ends are built together and run on
// the same machine.
//
// Frames:
//
//   Hello      helper -> editor, once, right after the helper has tried to load the
//              library. payload: uint32 protocol version (Version), uint32 flags
//              (THelloFlag), then, for a file that did not load, the system loader's
//              reason (UTF-8, the rest of the payload).
//   Validate   editor -> helper: call the library's ValidateMOOCode entry.
//              payload: uint32 n, then the n lines' bytes, each line followed by one LF
//              (8-bit text, unconverted; a line holds no LF). The helper turns each LF into
//              the NUL that ends the line for the library, in place.
//              helper -> editor, the reply with the same id:
//              payload: int32 result as the library returned it (0 without a library or
//              entry, at most TOLMAR_VALIDATE_SLOTS, a negative result unchanged), uint32 m
//              (the messages read, m == max(result, 0)), then m uint32 lengths, then the
//              messages' bytes back to back.
//   Places     editor -> helper: call the library's optional second entry,
//              ValidateMOOCodePlaces, which also tells where each message lies. Sent only
//              when Hello carried PlacesEntry.
//              payload: as for Validate.
//              helper -> editor, the reply with the same id:
//              payload: uint32 m, then m records of four int32 (line, column, length,
//              warning) in message order, then the payload of a Validate reply (whose
//              message count is m).
//   Unsupported helper -> editor, the reply to a request of a kind the helper does not
//              know (an older helper), or of an optional kind whose library entry is
//              missing. Empty payload. (Validate is always answered with its reply:
//              without the entry the result is 0, as the library contract says.)
//
// Room to grow: a request of a new kind gets a kind byte of its own, its own reply
// payload and a Hello flag that says the library has it. Older helpers answer it with
// Unsupported, so neither end needs to change its framing.
//
// The helper answers requests one at a time, in order. It ends when its stdin closes.
//
// Every decoder checks its input against the payload's size before it reads: a payload
// that is short, holds counts or lengths that do not fit, or has bytes left over is
// refused (false), and the reader of the stream gives up on it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ValidatorProtocol {

constexpr uint32_t Version = 2;

enum class TKind : uint8_t {
  Hello = 'H',
  Validate = 'V',
  Places = 'P',
  Unsupported = 'U',
};

enum THelloFlag : uint32_t {
  LibraryLoaded = 1u << 0,  // a library file was found and loaded
  ValidateEntry = 1u << 1,  // it exports ValidateMOOCode
  PlacesEntry = 1u << 2,    // it exports ValidateMOOCodePlaces
};

// Where a message lies, as the library's second entry reports it (see moo_validator.h).
struct TPlace {
  int32_t Line = 0;
  int32_t Column = 0;
  int32_t Length = 0;
  int32_t Warning = 0;
};

constexpr size_t HeaderSize = 12;
// A larger size in a header means the stream is out of step; the reader gives up.
constexpr uint32_t MaxPayload = 1u << 30;
// A request's payload: the line count, then the text.
constexpr size_t RequestTextOffset = 4;

struct THeader {
  TKind Kind = TKind::Unsupported;
  uint32_t Id = 0;
  uint32_t Size = 0;
};

struct TFrame {
  TKind Kind = TKind::Unsupported;
  uint32_t Id = 0;
  std::string Payload;
};

void PutHeader(char* at, TKind kind, uint32_t id, uint32_t size);
// Reads the HeaderSize bytes at `at`; false for a malformed header (reserved bytes set, a
// size above MaxPayload).
bool GetHeader(const char* at, THeader& header);

// The line count at the start of a request's payload.
void PutRequestLineCount(char* payload, uint32_t lineCount);
// A whole request frame, for callers that have the lines one by one.
std::string EncodeRequest(TKind kind, uint32_t id, const std::vector<std::string_view>& lines);
// Checks a request's payload: n, then exactly n lines each ended by LF. For each line,
// `entries` gets what the library is handed: a pointer to the line, or null for a line
// that is empty or starts with NUL. With `terminate`, each LF is overwritten by NUL, so
// that the lines end as the library contract wants.
bool DecodeRequest(char* payload, size_t size, std::vector<const char*>& entries, bool terminate);

std::string EncodeHello(uint32_t flags, std::string_view loadError = {});
bool DecodeHello(std::string_view payload, uint32_t& version, uint32_t& flags,
                 std::string* loadError = nullptr);

std::string EncodeValidateReply(uint32_t id, int32_t result,
                                const std::vector<std::string>& messages);
// The messages point into payload.
bool DecodeValidateReply(std::string_view payload, int32_t& result,
                         std::vector<std::string_view>& messages);

// places holds one record per message (missing ones are written as zero).
std::string EncodePlacesReply(uint32_t id, int32_t result, const std::vector<std::string>& messages,
                              const std::vector<TPlace>& places);
bool DecodePlacesReply(std::string_view payload, int32_t& result,
                       std::vector<std::string_view>& messages, std::vector<TPlace>& places);

std::string EncodeUnsupported(uint32_t id);

// Cuts frames out of the bytes as they arrive from a pipe.
class TFrameReader {
public:
  void append(const char* data, size_t size);

  // Takes the next complete frame out of the buffer; false while none is complete, or
  // for good once a header was malformed (see failed()).
  bool next(TFrame& frame);

  bool failed() const { return FFailed; }
  void clear();

private:
  std::string FBuffer;
  size_t FStart = 0;  // bytes at the front already taken
  bool FFailed = false;
};

}  // namespace ValidatorProtocol
