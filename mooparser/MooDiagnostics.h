// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mooparser {

// One fault as the validator reports it: the message text ("Regel N: ...") and
// where it lies. Column counts bytes of the line from 1; 0 means the fault has
// no narrower place than its line (and then length is 0 too).
struct MooMessage {
  std::string text;
  int32_t line = 0;
  uint32_t column = 0;
  uint32_t length = 0;
  bool warning = false;  // the text begins with "waarschuwing:" after its line prefix
};

// Collects the faults that the lexer and the parser find, each with the
// document line (counted from 1) it belongs to and, where a token is at hand,
// the token's column and length.
class MooDiagnostics {
public:
  static constexpr std::size_t kMaxMessages = 10;

  void add(int32_t line, std::string text, uint32_t column = 0, uint32_t length = 0);
  std::size_t count() const { return FEntries.size(); }
  // Enough errors have been found: later messages cannot make the first ten.
  // A few spare entries cover a check that is stamped with the line of the
  // token before the one the lexer has just read. Warnings do not count: they
  // give way to errors (see finish).
  bool full() const { return FErrors >= kMaxMessages + 4; }
  // Whether a message other than a warning was added.
  bool hasError() const { return FErrors > 0; }

  // The messages ordered by line (ties keep the order in which they were
  // found), at most kMaxMessages, each as "Regel N: text". Errors come
  // before warnings: a warning is among them only while the errors leave
  // room.
  std::vector<std::string> finish() const;
  // The same messages with their places.
  std::vector<MooMessage> finishPlaced() const;

private:
  struct Entry {
    int32_t line;
    uint32_t column;
    uint32_t length;
    std::string text;
  };
  std::vector<Entry> FEntries;
  std::size_t FErrors = 0;
  std::size_t FWarnings = 0;
};

}  // namespace mooparser
