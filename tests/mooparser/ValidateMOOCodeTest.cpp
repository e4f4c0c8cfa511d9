// The C entry of parser.so as the editor calls it: line area, count, 10 slots.
#include "moo_validator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Result {
    int32_t count = 0;
    std::vector<std::string> messages;
    int nonNullSlots = 0;
};

Result call(const char* const* lines, int32_t count)
{
    char* slots[TOLMAR_VALIDATE_SLOTS] = {};
    Result r;
    r.count = ValidateMOOCode(lines, count, slots);
    for (char* slot : slots) {
        if (slot != nullptr) {
            ++r.nonNullSlots;
            r.messages.emplace_back(slot);
        }
        std::free(slot); // the caller releases every slot with free()
    }
    return r;
}

TEST(ValidateMOOCode, NoLinesAtAll)
{
    const Result r = call(nullptr, 0);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.nonNullSlots, 0);
}

TEST(ValidateMOOCode, NullLinesAreEmptyLinesAndStillCount)
{
    const char* lines[] = {"if (x)", nullptr, nullptr, "  y = ;", "  z = 1;", nullptr};
    const Result r = call(lines, 6);
    ASSERT_EQ(r.count, 2);
    EXPECT_EQ(r.messages[0], "Regel 4: expressie verwacht, maar ';' gevonden");
    EXPECT_EQ(r.messages[1].rfind("Regel 7: 'endif' verwacht", 0), 0u) << r.messages[1];
}

TEST(ValidateMOOCode, CorrectCodeGivesZeroAndNoSlots)
{
    const char* lines[] = {"@program #1:go", "for x in ({1, 2})", "  notify(player, tostr(x));",
                           "endfor", "."};
    const Result r = call(lines, 5);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.nonNullSlots, 0);
}

TEST(ValidateMOOCode, CountMatchesTheFilledSlotsAndNeverPassesTen)
{
    std::vector<const char*> lines(40, "x = ;");
    const Result r = call(lines.data(), static_cast<int32_t>(lines.size()));
    EXPECT_EQ(r.count, 10);
    EXPECT_EQ(r.nonNullSlots, 10);
}

TEST(ValidateMOOCode, BadArgumentsAreHarmless)
{
    const char* lines[] = {"x = ;"};
    EXPECT_EQ(ValidateMOOCode(lines, 1, nullptr), 0);
    EXPECT_EQ(call(lines, -3).count, 0);
    EXPECT_EQ(call(nullptr, 7).count, 0);
}

} // namespace
