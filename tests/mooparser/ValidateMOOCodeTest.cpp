// SPDX-License-Identifier: GPL-3.0-or-later
// The C entry of parser.so as the editor calls it: line area, count, 10 slots.
#include "moo_validator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>
#ifdef _WIN32
#include <windows.h>
#endif

// The contract's release: free(), LocalFree() on Windows.
static void releaseSlot(char* slot) {
#ifdef _WIN32
  LocalFree(slot);
#else
  // Unfilled slots come here too; free() does nothing with a null pointer.
  std::free(slot);
#endif
}

namespace {

// Keeps the returned count apart from the number of filled slots, so that a test can compare the
// two.
struct Result {
  int32_t count = 0;
  std::vector<std::string> messages;
  int nonNullSlots = 0;
};

Result call(const char* const* lines, int32_t count) {
  // Starts all slots at null, so a slot that is not filled is neither counted nor read as a
  // message.
  char* slots[TOLMAR_VALIDATE_SLOTS] = {};
  Result r;
  r.count = ValidateMOOCode(lines, count, slots);
  for (char* slot : slots) {
    if (slot != nullptr) {
      ++r.nonNullSlots;
      // Copies the text, because the slot's own memory is released just below.
      r.messages.emplace_back(slot);
    }
    releaseSlot(slot);  // the caller releases every slot
  }
  return r;
}

TEST(ValidateMOOCode, NoLinesAtAll) {
  const Result r = call(nullptr, 0);
  EXPECT_EQ(r.count, 0);
  EXPECT_EQ(r.nonNullSlots, 0);
}

TEST(ValidateMOOCode, NullLinesAreEmptyLinesAndStillCount) {
  const char* lines[] = {"if (x)", nullptr, nullptr, "  y = ;", "  z = 1;", nullptr};
  const Result r = call(lines, 6);
  // Stops the test on another count, since both messages are indexed next.
  ASSERT_EQ(r.count, 2);
  EXPECT_EQ(r.messages[0], "Regel 4: expressie verwacht, maar ';' gevonden");
  // rfind with position 0 matches only at the start, which leaves the rest of the message free.
  EXPECT_EQ(r.messages[1].rfind("Regel 7: 'endif' verwacht", 0), 0u) << r.messages[1];
}

TEST(ValidateMOOCode, CorrectCodeGivesZeroAndNoSlots) {
  const char* lines[] = {"@program #1:go", "for x in ({1, 2})", "  notify(player, tostr(x));",
                         "endfor", "."};
  const Result r = call(lines, 5);
  EXPECT_EQ(r.count, 0);
  EXPECT_EQ(r.nonNullSlots, 0);
}

TEST(ValidateMOOCode, CountMatchesTheFilledSlotsAndNeverPassesTen) {
  // Forty faulty lines, four times what the slots can hold.
  std::vector<const char*> lines(40, "x = ;");
  const Result r = call(lines.data(), static_cast<int32_t>(lines.size()));
  EXPECT_EQ(r.count, 10);
  EXPECT_EQ(r.nonNullSlots, 10);
}

TEST(ValidateMOOCode, BadArgumentsAreHarmless) {
  const char* lines[] = {"x = ;"};
  // The line has a fault, but without slots to put a message in the answer is 0. A negative count,
  // and a null line area with a positive count, give 0 too.
  EXPECT_EQ(ValidateMOOCode(lines, 1, nullptr), 0);
  EXPECT_EQ(call(lines, -3).count, 0);
  EXPECT_EQ(call(nullptr, 7).count, 0);
}

// The second entry: every message of the first, and where each one lies.
struct Placed {
  int32_t count = 0;
  std::vector<std::string> messages;
  std::vector<TolmarMessagePlace> places;
};

Placed callPlaces(const char* const* lines, int32_t count) {
  char* slots[TOLMAR_VALIDATE_SLOTS] = {};
  TolmarMessagePlace places[TOLMAR_VALIDATE_SLOTS] = {};
  Placed r;
  r.count = ValidateMOOCodePlaces(lines, count, slots, places);
  // places[i] belongs to slots[i]; only the first count entries are read, while the release below
  // goes over all slots.
  for (int32_t i = 0; i < r.count; ++i) {
    // A string cannot be built from a null pointer; an empty slot within the count becomes "" and
    // shows up as a difference from the messages of call().
    r.messages.emplace_back(slots[i] ? slots[i] : "");
    r.places.push_back(places[i]);
  }
  for (char* slot : slots) releaseSlot(slot);
  return r;
}

TEST(ValidateMOOCodePlaces, TellsWhereEachMessageLies) {
  struct Case {
    const char* name;
    std::vector<const char*> lines;
    TolmarMessagePlace first;  // of the first message
  };
  // Places are line, column, length and warning, with columns counted in bytes from 1: in "x = ;"
  // the ';' is byte 5, one long. Column 0 with length 0 stands for the whole line.
  const Case cases[] = {
      {"the token where the code could not go on", {"x = 1;", "x = ;"}, {2, 5, 1, 0}},
      {"lines count the client's header",
       {"@program #1:go", "  y = nosuchfunc(1);", "."},
       {2, 7, 10, 0}},
      {"a warning, at the byte the server drops", {"s = \"caf\xe9\";"}, {1, 9, 1, 1}},
      {"a string without its closing quote runs to the line's end", {"s = \"abc"}, {1, 5, 4, 0}},
      {"a fault without a token of its own: the line", {"1 = 2;"}, {1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t n = static_cast<int32_t>(c.lines.size());
    const Placed placed = callPlaces(c.lines.data(), n);
    // Guards the reads of entry 0 below.
    ASSERT_GE(placed.count, 1);
    EXPECT_EQ(placed.places[0].line, c.first.line);
    EXPECT_EQ(placed.places[0].column, c.first.column);
    EXPECT_EQ(placed.places[0].length, c.first.length);
    EXPECT_EQ(placed.places[0].warning, c.first.warning);
    EXPECT_EQ(placed.messages[0].rfind("Regel " + std::to_string(c.first.line) + ": ", 0), 0u)
        << placed.messages[0];
    // The same messages as the first entry gives.
    const Result plain = call(c.lines.data(), n);
    EXPECT_EQ(plain.messages, placed.messages);
  }
}

TEST(ValidateMOOCodePlaces, BadArgumentsAreHarmless) {
  const char* lines[] = {"x = ;"};
  char* slots[TOLMAR_VALIDATE_SLOTS] = {};
  // Slots alone are not enough: without an array for the places the faulty line also gives 0.
  EXPECT_EQ(ValidateMOOCodePlaces(lines, 1, slots, nullptr), 0);
  EXPECT_EQ(ValidateMOOCodePlaces(lines, 1, nullptr, nullptr), 0);
  EXPECT_EQ(callPlaces(nullptr, 3).count, 0);
}

}  // namespace
