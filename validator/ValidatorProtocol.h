// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pipe protocol between the editor (TValidatorClient) and tolmar-validator-host, the
// small process that loads the validator library and calls it on the editor's behalf, so
// that a library that crashes or never returns costs one answer and never the editor.
//
// The editor starts the host with one argument, the full path of the library, and talks
// to it over the host's stdin (requests) and stdout (replies). The library's own output
// never reaches that stdout: the host keeps the pipes on private descriptors and points
// descriptors 0 and 1 at /dev/null and stderr before it loads the library.
//
// Every message is a frame: a 12-byte header followed by `Size` bytes of payload.
//
//   offset 0   uint8   kind        what the frame is (TKind)
//   offset 1   uint8[3] reserved   zero
//   offset 4   uint32  id          the request's number, chosen by the editor; a reply
//                                  carries the id of its request; Hello has 0
//   offset 8   uint32  size        payload bytes that follow
//
// Integers are in the machine's own byte order: both ends are built together and run on
// the same machine.
//
// Frames:
//
//   Hello      host -> editor, once, right after the host has tried to load the library.
//              payload: uint32 protocol version (Version), uint32 flags (THelloFlag),
//              then, for a library that did not load, the loader's reason (UTF-8, the
//              rest of the payload; older decoders read only the first 8 bytes).
//   Validate   editor -> host: call the library's ValidateMOOCode entry.
//              payload: uint32 n, then n uint32 line lengths, then the n lines' bytes
//              back to back (8-bit text without line breaks, unconverted).
//              host -> editor, the reply with the same id:
//              payload: int32 result as TVerbParser::Validate returns it (0 without a
//              library or entry, at most TOLMAR_VALIDATE_SLOTS, a negative result
//              unchanged), uint32 m (the messages read, m == max(result, 0)), then m
//              uint32 lengths, then the messages' bytes back to back.
//   Places     editor -> host: call the library's optional second entry,
//              ValidateMOOCodePlaces, which also tells where each message lies. Sent only
//              when Hello carried PlacesEntry.
//              payload: as for Validate.
//              host -> editor, the reply with the same id:
//              payload: uint32 m, then m records of four int32 (line, column, length,
//              warning) in message order, then the payload of a Validate reply (whose
//              message count is m).
//   Unsupported host -> editor, the reply to a request of a kind the host does not know
//              (an older host), or of an optional kind whose library entry is missing.
//              Empty payload. (Validate is always answered with its reply: without the
//              entry the result is 0, as the library contract says.)
//
// Room to grow: a request of a new kind gets a kind byte of its own, its own reply
// payload and a Hello flag that says the library has it. Older hosts answer it with
// Unsupported, so neither end needs to change its framing.
//
// The host answers requests one at a time, in order. It ends when its stdin closes.

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <cstring>

namespace ValidatorProtocol {

constexpr uint32_t Version = 1;

enum class TKind : uint8_t {
    Hello = 'H',
    Validate = 'V',
    Places = 'P',
    Unsupported = 'U',
};

enum THelloFlag : uint32_t {
    LibraryLoaded = 1u << 0, // a library file was found and loaded
    ValidateEntry = 1u << 1, // it exports ValidateMOOCode
    PlacesEntry = 1u << 2,   // it exports ValidateMOOCodePlaces
};

// Where a message lies, as the library's second entry reports it (see moo_validator.h).
struct TPlace
{
    int32_t Line = 0;
    int32_t Column = 0;
    int32_t Length = 0;
    int32_t Warning = 0;
};

constexpr qsizetype HeaderSize = 12;
// A larger size in a header means the stream is out of step; the reader gives up.
constexpr uint32_t MaxPayload = 1u << 30;

struct TFrame
{
    TKind Kind = TKind::Unsupported;
    uint32_t Id = 0;
    QByteArray Payload;
};

namespace Detail {

inline void put32(char* at, uint32_t value)
{
    std::memcpy(at, &value, sizeof value);
}

inline uint32_t get32(const char* at)
{
    uint32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Header plus a payload of `size` bytes still to be filled in after the header.
inline QByteArray frame(TKind kind, uint32_t id, qsizetype size)
{
    QByteArray bytes(HeaderSize + size, Qt::Uninitialized);
    char* p = bytes.data();
    p[0] = static_cast<char>(kind);
    p[1] = p[2] = p[3] = 0;
    put32(p + 4, id);
    put32(p + 8, static_cast<uint32_t>(size));
    return bytes;
}

// n, n lengths, then the texts: the payload of a Validate request and of its reply
// after the result.
inline qsizetype listSize(const QList<QByteArray>& texts)
{
    qsizetype size = 4 + 4 * texts.size();
    for (const QByteArray& text : texts)
        size += text.size();
    return size;
}

inline void putList(char* p, const QList<QByteArray>& texts)
{
    put32(p, static_cast<uint32_t>(texts.size()));
    p += 4;
    for (const QByteArray& text : texts) {
        put32(p, static_cast<uint32_t>(text.size()));
        p += 4;
    }
    for (const QByteArray& text : texts) {
        std::memcpy(p, text.constData(), static_cast<size_t>(text.size()));
        p += text.size();
    }
}

// Reads a list written by putList from payload[offset..]. With `views`, the texts point
// into the payload instead of being copied (they live as long as the payload).
inline bool getList(const QByteArray& payload, qsizetype offset, QList<QByteArray>& texts,
                    bool views)
{
    const char* p = payload.constData();
    const qsizetype size = payload.size();
    if (size - offset < 4)
        return false;
    const qsizetype n = get32(p + offset);
    offset += 4;
    if (n > (size - offset) / 4)
        return false;
    qsizetype text = offset + 4 * n;
    texts.clear();
    texts.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype length = get32(p + offset + 4 * i);
        if (length > size - text)
            return false;
        texts.append(views ? QByteArray::fromRawData(p + text, length)
                           : QByteArray(p + text, length));
        text += length;
    }
    return text == size;
}

} // namespace Detail

inline QByteArray EncodeHello(uint32_t flags, const QByteArray& loadError = {})
{
    QByteArray bytes = Detail::frame(TKind::Hello, 0, 8 + uint32_t(loadError.size()));
    Detail::put32(bytes.data() + HeaderSize, Version);
    Detail::put32(bytes.data() + HeaderSize + 4, flags);
    if (!loadError.isEmpty())
        std::memcpy(bytes.data() + HeaderSize + 8, loadError.constData(), loadError.size());
    return bytes;
}

inline bool DecodeHello(const QByteArray& payload, uint32_t& version, uint32_t& flags,
                        QByteArray* loadError = nullptr)
{
    if (payload.size() < 8)
        return false;
    version = Detail::get32(payload.constData());
    flags = Detail::get32(payload.constData() + 4);
    if (loadError)
        *loadError = payload.mid(8);
    return true;
}

inline QByteArray EncodeValidateRequest(uint32_t id, const QList<QByteArray>& lines)
{
    QByteArray bytes = Detail::frame(TKind::Validate, id, Detail::listSize(lines));
    Detail::putList(bytes.data() + HeaderSize, lines);
    return bytes;
}

// The lines point into payload, which must outlive them.
inline bool DecodeValidateRequest(const QByteArray& payload, QList<QByteArray>& lines)
{
    return Detail::getList(payload, 0, lines, true);
}

inline QByteArray EncodeValidateReply(uint32_t id, int32_t result,
                                      const QList<QByteArray>& messages)
{
    QByteArray bytes = Detail::frame(TKind::Validate, id, 4 + Detail::listSize(messages));
    Detail::put32(bytes.data() + HeaderSize, static_cast<uint32_t>(result));
    Detail::putList(bytes.data() + HeaderSize + 4, messages);
    return bytes;
}

inline bool DecodeValidateReply(const QByteArray& payload, int32_t& result,
                                QList<QByteArray>& messages)
{
    if (payload.size() < 4)
        return false;
    result = static_cast<int32_t>(Detail::get32(payload.constData()));
    return Detail::getList(payload, 4, messages, false);
}

// A Places request carries the same payload as a Validate request.
inline QByteArray EncodePlacesRequest(uint32_t id, const QList<QByteArray>& lines)
{
    QByteArray bytes = Detail::frame(TKind::Places, id, Detail::listSize(lines));
    Detail::putList(bytes.data() + HeaderSize, lines);
    return bytes;
}

inline QByteArray EncodePlacesReply(uint32_t id, int32_t result,
                                    const QList<QByteArray>& messages,
                                    const QList<TPlace>& places)
{
    const qsizetype m = messages.size();
    QByteArray bytes =
        Detail::frame(TKind::Places, id, 4 + 16 * m + 4 + Detail::listSize(messages));
    char* p = bytes.data() + HeaderSize;
    Detail::put32(p, static_cast<uint32_t>(m));
    p += 4;
    for (qsizetype i = 0; i < m; ++i) {
        const TPlace place = i < places.size() ? places[i] : TPlace{};
        for (int32_t field : {place.Line, place.Column, place.Length, place.Warning}) {
            Detail::put32(p, static_cast<uint32_t>(field));
            p += 4;
        }
    }
    Detail::put32(p, static_cast<uint32_t>(result));
    Detail::putList(p + 4, messages);
    return bytes;
}

inline bool DecodePlacesReply(const QByteArray& payload, int32_t& result,
                              QList<QByteArray>& messages, QList<TPlace>& places)
{
    const char* p = payload.constData();
    if (payload.size() < 4)
        return false;
    const qsizetype m = Detail::get32(p);
    if (m > (payload.size() - 8) / 16)
        return false;
    places.clear();
    places.reserve(m);
    qsizetype at = 4;
    for (qsizetype i = 0; i < m; ++i, at += 16) {
        places.append(TPlace{static_cast<int32_t>(Detail::get32(p + at)),
                             static_cast<int32_t>(Detail::get32(p + at + 4)),
                             static_cast<int32_t>(Detail::get32(p + at + 8)),
                             static_cast<int32_t>(Detail::get32(p + at + 12))});
    }
    result = static_cast<int32_t>(Detail::get32(p + at));
    return Detail::getList(payload, at + 4, messages, false) && messages.size() == m;
}

inline QByteArray EncodeUnsupported(uint32_t id)
{
    return Detail::frame(TKind::Unsupported, id, 0);
}

// Cuts frames out of the bytes as they arrive from a pipe.
class TFrameReader
{
public:
    void append(const char* data, qsizetype size) { FBuffer.append(data, size); }
    void append(const QByteArray& bytes) { FBuffer.append(bytes); }

    // Takes the next complete frame out of the buffer; false while none is complete, or
    // for good once a header was malformed (see failed()).
    bool next(TFrame& frame)
    {
        if (FFailed || FBuffer.size() < HeaderSize)
            return false;
        const char* p = FBuffer.constData();
        const uint32_t size = Detail::get32(p + 8);
        if (p[1] != 0 || p[2] != 0 || p[3] != 0 || size > MaxPayload) {
            FFailed = true;
            return false;
        }
        if (FBuffer.size() - HeaderSize < static_cast<qsizetype>(size))
            return false;
        frame.Kind = static_cast<TKind>(static_cast<uint8_t>(p[0]));
        frame.Id = Detail::get32(p + 4);
        frame.Payload = FBuffer.mid(HeaderSize, size);
        FBuffer.remove(0, HeaderSize + size);
        return true;
    }

    bool failed() const { return FFailed; }
    void clear()
    {
        FBuffer.clear();
        FFailed = false;
    }

private:
    QByteArray FBuffer;
    bool FFailed = false;
};

} // namespace ValidatorProtocol
