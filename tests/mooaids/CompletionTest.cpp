// SPDX-License-Identifier: GPL-3.0-or-later
// Completion candidates: built-in functions, the language's own words and the document's
// words that start with the prefix, each once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "MooCompletion.h"
#include "TestLines.h"

namespace {

using V = std::vector<std::string>;

TEST(Completion, CandidatesFromEverySource) {
  const TestLines doc(
      "myCounter = 0;\n"
      "for thing in (player:contents_list())\n"
      "  notify(player, \"myString is no word here\");\n"
      "  Player.notified = 1; /* myComment\n"
      "  myWordInAComment */\n"
      "endfor\n"
      "my");
  // The "my" being typed on the last line is no candidate for itself.
  const V words = mooaids::documentWords(doc, 6, 0, 2);
  struct Row {
    const char* prefix;
    V expected;
  };
  const Row rows[] = {
      {"noti", {"notified", "notify", "notify_ansi"}},
      {"endw", {"endwhile"}},
      {"e_pe", {"E_PERM"}},
      {"my", {"myCounter"}},  // not the words of strings and comments
      {"contents", {"contents_list"}},
      {"PLAY", {"player", "players"}},  // "Player" in the document is the same word
      {"str", {"STR", "strcmp", "string_hash", "strip_ansi", "strsub"}},
      {"zzz", {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.prefix);
    EXPECT_EQ(mooaids::completionCandidates(r.prefix, words), r.expected);
  }
  // Without a prefix everything is offered, sorted and each word once.
  const V all = mooaids::completionCandidates("", words);
  EXPECT_GT(all.size(), 170u);
  EXPECT_TRUE(
      std::is_sorted(all.begin(), all.end(), [](const std::string& a, const std::string& b) {
        std::string la = a, lb = b;
        for (char& c : la) c = char(std::tolower(static_cast<unsigned char>(c)));
        for (char& c : lb) c = char(std::tolower(static_cast<unsigned char>(c)));
        return la < lb;
      }));
}

TEST(Completion, WordBeforeTheCaret) {
  EXPECT_EQ(mooaids::wordStartBefore("  x = noti", 10), 6);
  EXPECT_EQ(mooaids::wordStartBefore("player:te", 9), 7);
  EXPECT_EQ(mooaids::wordStartBefore("x = ", 4), 4);
  EXPECT_EQ(mooaids::wordStartBefore("abc", 99), 0);
}

}  // namespace
