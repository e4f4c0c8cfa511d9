// SPDX-License-Identifier: GPL-3.0-or-later
// tolmar-validator-host32: the validator helper for 32-bit Windows libraries. A 64-bit
// editor cannot load a 32-bit DLL, so this 32-bit process loads it and answers the editor
// over the same pipe protocol as tolmar-validator-host (ValidatorProtocol.h, which holds
// the frame layout this file follows). It needs no Qt, so that no 32-bit Qt is shipped.
//
//   tolmar-validator-host32 LIBRARY-PATH

#include "HostChannel.h"
#include "moo_validator.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The protocol's values, as ValidatorProtocol.h defines them.
constexpr uint32_t Version = 1;
constexpr char Hello = 'H';
constexpr char Validate = 'V';
constexpr char Places = 'P';
constexpr char Unsupported = 'U';
constexpr uint32_t LibraryLoaded = 1u << 0;
constexpr uint32_t ValidateEntry = 1u << 1;
constexpr uint32_t PlacesEntry = 1u << 2;
constexpr size_t HeaderSize = 12;
constexpr uint32_t MaxPayload = 1u << 30;

uint32_t get32(const char* at) {
  uint32_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

void put32(std::string& out, uint32_t value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

std::string frame(char kind, uint32_t id, const std::string& payload) {
  std::string bytes;
  bytes.reserve(HeaderSize + payload.size());
  bytes.push_back(kind);
  bytes.append(3, '\0');
  put32(bytes, id);
  put32(bytes, uint32_t(payload.size()));
  bytes += payload;
  return bytes;
}

void putList(std::string& out, const std::vector<std::string>& texts) {
  put32(out, uint32_t(texts.size()));
  for (const std::string& text : texts) put32(out, uint32_t(text.size()));
  for (const std::string& text : texts) out += text;
}

// n, n lengths, then the texts back to back, filling the payload exactly.
bool getList(std::string_view payload, std::vector<std::string_view>& texts) {
  if (payload.size() < 4) return false;
  const size_t n = get32(payload.data());
  if (n > (payload.size() - 4) / 4) return false;
  size_t text = 4 + 4 * n;
  texts.clear();
  texts.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const size_t length = get32(payload.data() + 4 + 4 * i);
    if (length > payload.size() - text) return false;
    texts.push_back(payload.substr(text, length));
    text += length;
  }
  return text == payload.size();
}

class TLibrary {
public:
  explicit TLibrary(const wchar_t* path) {
    if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) return;
    DWORD oldMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &oldMode);
    FModule = LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    SetThreadErrorMode(oldMode, nullptr);
    if (!FModule) return;
    FValidate = reinterpret_cast<TValidateMOOCode>(entry("ValidateMOOCode", 12));
    FPlaces = reinterpret_cast<TValidateMOOCodePlaces>(entry("ValidateMOOCodePlaces", 16));
  }
  ~TLibrary() {
    if (FModule) FreeLibrary(FModule);
  }
  TLibrary(const TLibrary&) = delete;
  TLibrary& operator=(const TLibrary&) = delete;

  uint32_t flags() const {
    return (FModule ? LibraryLoaded : 0) | (FValidate ? ValidateEntry : 0) |
           (FPlaces ? PlacesEntry : 0);
  }
  bool hasPlaces() const { return FPlaces != nullptr; }

  // Calls an entry with the lines as the contract passes them; the result clamped to the
  // slots, the messages read (none for a negative result) and, with places, their records.
  int32_t call(const std::vector<std::string_view>& lines, std::vector<std::string>& messages,
               std::vector<TolmarMessagePlace>* places) const {
    if (!(places ? bool(FPlaces) : bool(FValidate))) return 0;
    // NUL-terminated copies, cut at a line's first NUL; an empty line is a null pointer.
    std::vector<std::string> copies;
    copies.reserve(lines.size());
    std::vector<const char*> entries;
    entries.reserve(lines.size());
    for (std::string_view line : lines) {
      copies.emplace_back(line.substr(0, line.find('\0')));
      entries.push_back(copies.back().empty() ? nullptr : copies.back().c_str());
    }
    std::array<char*, TOLMAR_VALIDATE_SLOTS> slots{};
    std::array<TolmarMessagePlace, TOLMAR_VALIDATE_SLOTS> records{};
    int32_t result = 0;
    try {
      const char* const* data = entries.empty() ? nullptr : entries.data();
      result = places ? FPlaces(data, int32_t(entries.size()), slots.data(), records.data())
                      : FValidate(data, int32_t(entries.size()), slots.data());
    } catch (...) {
      result = 0;
    }
    result = std::min<int32_t>(result, TOLMAR_VALIDATE_SLOTS);
    for (int32_t i = 0; i < result; ++i) {
      messages.emplace_back(slots[size_t(i)] ? slots[size_t(i)] : "");
      if (places) places->push_back(records[size_t(i)]);
    }
    // Every slot the library filled is released, counted or not.
    for (char* slot : slots)
      if (slot) LocalFree(slot);
    return result;
  }

private:
  // A stdcall entry may be exported only under its decorated name: "_name@bytes" from
  // Microsoft's compilers, "name@bytes" from GCC's.
  void* entry(const char* name, int argumentBytes) const {
    const std::string suffix = "@" + std::to_string(argumentBytes);
    for (const std::string& candidate : {std::string(name), "_" + std::string(name) + suffix,
                                         std::string(name) + suffix}) {
      if (FARPROC found = GetProcAddress(FModule, candidate.c_str()))
        return reinterpret_cast<void*>(found);
    }
    return nullptr;
  }

  HMODULE FModule = nullptr;
  TValidateMOOCode FValidate = nullptr;
  TValidateMOOCodePlaces FPlaces = nullptr;
};

// The reply to one request; empty when the request's payload is malformed.
std::string answer(const TLibrary& library, char kind, uint32_t id, std::string_view payload) {
  const bool places = kind == Places;
  if (kind != Validate && !(places && library.hasPlaces())) return frame(Unsupported, id, {});
  std::vector<std::string_view> lines;
  if (!getList(payload, lines)) return {};
  std::vector<std::string> messages;
  std::vector<TolmarMessagePlace> records;
  const int32_t result = library.call(lines, messages, places ? &records : nullptr);
  std::string reply;
  if (places) {
    put32(reply, uint32_t(messages.size()));
    for (const TolmarMessagePlace& r : records)
      for (int32_t field : {r.line, r.column, r.length, r.warning}) put32(reply, uint32_t(field));
  }
  put32(reply, uint32_t(result));
  putList(reply, messages);
  return frame(kind, id, reply);
}

bool send(const std::string& bytes) { return WriteHostChannel(bytes.data(), long(bytes.size())); }

}  // namespace

int main() {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!args || count != 2) return 2;
  if (!OpenHostChannel()) return 3;

  const TLibrary library(args[1]);
  std::string hello;
  put32(hello, Version);
  put32(hello, library.flags());
  if (!send(frame(Hello, 0, hello))) return 0;

  std::string buffer;
  std::vector<char> chunk(1 << 20);
  for (;;) {
    const long n = ReadHostChannel(chunk.data(), long(chunk.size()));
    if (n <= 0) return 0;
    buffer.append(chunk.data(), size_t(n));
    size_t at = 0;
    while (buffer.size() - at >= HeaderSize) {
      const char* p = buffer.data() + at;
      const uint32_t size = get32(p + 8);
      // A malformed header: the stream is out of step and cannot be trusted.
      if (p[1] != 0 || p[2] != 0 || p[3] != 0 || size > MaxPayload) return 4;
      if (buffer.size() - at - HeaderSize < size) break;
      const std::string reply =
          answer(library, p[0], get32(p + 4), std::string_view(p + HeaderSize, size));
      if (reply.empty() || !send(reply)) return 4;
      at += HeaderSize + size;
    }
    buffer.erase(0, at);
  }
}
