// SPDX-License-Identifier: GPL-3.0-or-later
// The keyword table: its words and kinds, how they fall into the hash slots, and the
// case-insensitive lookup of whole words.

#include "MooTokens.h"
#include "SynHighlighterLambdaMOO.h"
#include "SynHighlighterLambdaMOOKeywords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using enum TMooTokenKind;

// Checks keyword lookup from the bottom up: the value of each character, the table of words, the
// slots that the summed values sort the words into, and finally the lookup and scan of words in a
// line. Words with the same sum share a slot, so the sum only narrows the search and the letters
// still have to be compared. Lower adds 32 to A to Z and leaves other bytes alone; it gives the
// folded form for the duplicate check and the base for the other spellings.
std::string Lower(std::string_view word) {
  std::string s(word);
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return s;
}

TEST(CharTables, LettersCountTheirPlaceUnderscoreIs31RestZero) {
  int identifiers = 0;
  for (int c = 0; c < 256; ++c) {
    SCOPED_TRACE(c);
    // Upper and lower case of a letter share one value, 1 for A and a up to 26 for Z and z. A hash
    // built from these values therefore ignores case.
    std::int32_t expected = 0;
    if (c >= 'A' && c <= 'Z') expected = c - 'A' + 1;
    if (c >= 'a' && c <= 'z') expected = c - 'a' + 1;
    if (c == '_') expected = 31;
    EXPECT_EQ(CharHashValues[c], expected);
    EXPECT_EQ(IdentifierFlags[c], expected != 0);
    // A set flag adds 1, so two alphabets and the underscore give 26 + 26 + 1 = 53.
    identifiers += IdentifierFlags[c];
  }
  EXPECT_EQ(identifiers, 53);
  TSynLambdaMOOSyn hl;
  // Compares addresses: the highlighter hands out this very table, not a copy of it.
  EXPECT_EQ(hl.IdentifierChars(), IdentifierFlags.data());
}

TEST(KeywordTable, HoldsTheWordsOfEachKindOnceIgnoringCase) {
  std::map<TMooTokenKind, int> perKind;
  std::set<std::string> seen;
  for (const TMooKeyword& kw : MooKeywords) {
    SCOPED_TRACE(std::string(kw.Word));
    ++perKind[kw.Kind];
    // insert reports false for a word already in the set, so two entries that differ only in case
    // fail here.
    EXPECT_TRUE(seen.insert(Lower(kw.Word)).second);
    EXPECT_TRUE(std::all_of(kw.Word.begin(), kw.Word.end(),
                            [](char c) { return IdentifierFlags[static_cast<unsigned char>(c)]; }));
  }
  EXPECT_EQ(MooKeywords.size(), 188u);
  EXPECT_EQ(perKind,
            (std::map<TMooTokenKind, int>{{Key, 18}, {MooTypes, 6}, {Error, 16}, {Builtin, 148}}));
}

TEST(KeywordTable, SlotsHoldTheWordsOfTheirHash) {
  TSynLambdaMOOSyn hl;
  std::map<std::size_t, int> slotsBySize;
  std::size_t words = 0;
  for (int slot = 0; slot < TSynLambdaMOOSyn::KeywordSlotCount; ++slot) {
    const auto inSlot = hl.KeywordSlot(slot);
    for (const TMooKeyword& kw : inSlot) EXPECT_EQ(WordHash(kw.Word), slot) << kw.Word;
    if (!inSlot.empty()) ++slotsBySize[inSlot.size()];
    words += inSlot.size();
  }
  EXPECT_EQ(words, 188u);
  // The sizes account for the whole table: 86 * 1 + 26 * 2 + 12 * 3 + 2 * 4 + 1 * 6 = 188. Adding,
  // removing or respelling a word can shift these counts.
  EXPECT_EQ(slotsBySize, (std::map<std::size_t, int>{{1, 86}, {2, 26}, {3, 12}, {4, 2}, {6, 1}}));
  // The longest sum in the table is 330, for "open_network_connection". A slot number outside the
  // range gives an empty result, so callers need no range check of their own.
  EXPECT_TRUE(hl.KeywordSlot(331).empty());
  EXPECT_TRUE(hl.KeywordSlot(-1).empty());
}

TEST(KeywordTable, TellingSlots) {
  using Words = std::set<std::pair<std::string, TMooTokenKind>>;
  // Slot numbers are sums of character values: "if" is 9 + 6 = 15, "E_NACC" is 5 + 31 + 14 + 1 + 3
  // + 3 = 57. Using sets leaves the order within a slot open.
  const std::map<int, Words> expected = {
      {15, {{"if", Key}}},
      {31, {{"dobj", Builtin}}},
      {38, {{"max", Builtin}, {"endif", Key}, {"acos", Builtin}}},
      {57, {{"while", Key}, {"E_NACC", Error}, {"STR", MooTypes}}},
      {66, {{"floor", Builtin}, {"verbs", Builtin}, {"length", Builtin}}},
      {123, {{"verb_args", Builtin}, {"escape_ansi", Builtin}, {"ansi_escape", Builtin}}},
      {136,
       {{"decode_binary", Builtin},
        {"binary_hash", Builtin},
        {"is_player", Builtin},
        {"is_group", Builtin},
        {"task_stack", Builtin},
        {"ticks_left", Builtin}}},
      {330, {{"open_network_connection", Builtin}}},
  };
  TSynLambdaMOOSyn hl;
  for (const auto& [slot, words] : expected) {
    Words actual;
    for (const TMooKeyword& kw : hl.KeywordSlot(slot))
      actual.emplace(std::string(kw.Word), kw.Kind);
    EXPECT_EQ(actual, words) << "slot " << slot;
  }
}

// Every table word, in its own spelling, in lower and upper case and in a mixed case,
// scans as one token of its kind.
TEST(KeywordTable, EveryWordScansAsItsKindInAnyCase) {
  TSynLambdaMOOSyn hl;
  for (const TMooKeyword& kw : MooKeywords) {
    std::string lower = Lower(kw.Word);
    std::string upper = lower;
    std::string mixed = lower;
    for (std::size_t i = 0; i < lower.size(); ++i) {
      // Underscore has no other case: 95 - 32 is '?', which would cut the word in two.
      if (lower[i] == '_') continue;
      upper[i] = static_cast<char>(lower[i] - 32);
      if (i % 2 == 0) mixed[i] = upper[i];
    }
    for (const std::string& spelling : {std::string(kw.Word), lower, upper, mixed}) {
      EXPECT_EQ(ScanLine(hl, spelling), (std::vector<Tok>{{kw.Kind, spelling}})) << spelling;
    }
  }
}

struct LookupCase {
  std::string Word;
  TMooTokenKind Kind;
};

TEST(KeywordKind, IgnoresCaseAndComparesWholeWords) {
  const LookupCase cases[] = {
      {"if", Key},
      {"IF", Key},
      {"If", Key},
      {"Player", Builtin},
      {"str", MooTypes},
      {"Str", MooTypes},
      {"STR", MooTypes},
      {"fLoAt", MooTypes},
      {"LIST", MooTypes},
      {"Int", MooTypes},
      {"oBj", MooTypes},
      {"err", MooTypes},
      {"e_perm", Error},
      {"E_Perm", Error},
      // Same hash as "if".
      {"fi", Identifier},
      {"floatstr", Builtin},
      {"float", MooTypes},
      // Starts like a table word and goes on.
      {"format", Identifier},
      {"iffy", Identifier},
      {"players", Builtin},
      {"playerss", Identifier},
      // Same hash and length as "open_network_connection", other letters.
      {"noitcennoc_krowten_nepo", Identifier},
      {"OPEN_NETWORK_CONNECTION", Builtin},
      // Hash 31, the slot of "dobj".
      {"_", Identifier},
      // Hash 520: past the last slot.
      {std::string(20, 'z'), Identifier},
      {std::string(500, '_'), Identifier},
  };
  TSynLambdaMOOSyn hl;
  for (const LookupCase& c : cases) {
    // The two blanks put the word at offset 2 and the parenthesis ends it, so start and length are
    // checked away from both ends of the line.
    const std::string line = "  " + c.Word + "(";
    hl.StartLine(line.c_str(), 0);
    EXPECT_EQ(hl.KeywordKind(2), c.Kind) << c.Word;
    EXPECT_EQ(hl.WordStart(), 2) << c.Word;
    EXPECT_EQ(hl.WordLength(), static_cast<std::int32_t>(c.Word.size())) << c.Word;
  }
}

}  // namespace
