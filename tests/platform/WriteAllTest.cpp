// SPDX-License-Identifier: GPL-3.0-or-later
// The one write-all loop: short writes are continued, an interrupted call is tried again,
// a failure or a call that writes nothing ends it (instead of trying for ever).
#include "WriteAll.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

// What each call does: a positive number writes that many bytes (at most what it is
// given), 0 writes nothing, -1 fails with EINTR, -2 fails with EIO.
struct TCase {
  const char* what;
  std::string data;
  std::vector<int> calls;
  TWriteAllResult result;
  std::string written;
  int callsMade;
};

}  // namespace

TEST(WriteAll, Cases) {
  const std::vector<TCase> cases = {
      {"all at once", "abcdef", {6}, TWriteAllResult::Written, "abcdef", 1},
      {"short writes are continued", "abcdef", {1, 2, 3}, TWriteAllResult::Written, "abcdef", 3},
      {"interrupted, then tried again", "abc", {-1, -1, 3}, TWriteAllResult::Written, "abc", 3},
      {"a write of nothing ends it", "abc", {1, 0, 2}, TWriteAllResult::NoProgress, "a", 2},
      {"a failure ends it", "abc", {2, -2, 1}, TWriteAllResult::Failed, "ab", 2},
      {"nothing to write calls nothing", "", {}, TWriteAllResult::Written, "", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string written;
    int made = 0;
    const auto writeSome = [&](const char* p, size_t n) -> long {
      const int step = made < int(c.calls.size()) ? c.calls[size_t(made)] : 0;
      ++made;
      if (step == -1) {
        errno = EINTR;
        return -1;
      }
      if (step == -2) {
        errno = EIO;
        return -1;
      }
      const size_t count = std::min(size_t(step), n);
      written.append(p, count);
      return long(count);
    };
    const TWriteAllResult result =
        WriteAll(c.data.data(), c.data.size(), writeSome, [] { return errno == EINTR; });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(made, c.callsMade);
  }
}
