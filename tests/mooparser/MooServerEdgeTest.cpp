// SPDX-License-Identifier: GPL-3.0-or-later
// Where the server's own limits lie: programs as long and as deep as it compiles them,
// the line it names for faults that a recursive-descent reading finds elsewhere, the
// literals its compiler shares, and a file's lines as moo-format reads them.
#include "MooFormatter.h"
#include "MooTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace mooparser::test {
namespace {

std::string repeated(std::string_view piece, int count) {
  std::string out;
  out.reserve(piece.size() * size_t(count));
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

// A chain as long as the text: each written messily and as the server lists it.
struct Chain {
  const char* name;
  std::function<std::string(bool listed)> make;
};

void PrintTo(const Chain& c, std::ostream* os) { *os << c.name; }

class LongChains : public ::testing::TestWithParam<Chain> {};

TEST_P(LongChains, ListAsTheServerDoesAndAgain) {
  const std::string code = GetParam().make(false);
  const std::string listed = GetParam().make(true);
  EXPECT_TRUE(validate(code).empty());
  const MooFormatted once = format(code);
  ASSERT_TRUE(once.ok) << once.fault;
  EXPECT_TRUE(once.text == listed) << once.text.substr(0, 200);
  const MooFormatted twice = format(once.text);
  ASSERT_TRUE(twice.ok) << twice.fault;
  EXPECT_TRUE(twice.text == once.text);
}

const Chain kChains[] = {
    {"Properties50000", [](bool) { return "x = y" + repeated(".p", 50000) + ";\n"; }},
    {"Sum60000", [](bool l) { return "x = y" + repeated(l ? " + y" : "+y", 59999) + ";\n"; }},
    {"Indexes20000", [](bool l) { return "x = y" + repeated(l ? "[1]" : "[ 1 ]", 20000) + ";\n"; }},
    {"VerbCalls20000",
     [](bool l) { return "y" + repeated(l ? ":v(1)" : ":v( 1 )", 20000) + ";\n"; }},
    {"MixedSelectors20000",
     [](bool l) {
       return "x = #0" + repeated(l ? ".(\"a b\")[$..2]" : ".(\"a b\")[$ .. 2]", 20000) + ";\n";
     }},
    {"Conjunctions30000",
     [](bool l) { return "return a" + repeated(l ? " && b || c" : "&&b||c", 15000) + ";\n"; }},
    {"ParenthesesTheServerTakes",
     [](bool l) {
       return l ? std::string("x = 1;\n")
                : "x = " + repeated("(", 9993) + "1" + repeated(")", 9993) + ";\n";
     }},
    {"PowersTheServerTakes",
     [](bool l) { return "x = 2" + repeated(l ? " ^ 2" : "^2", 4990) + ";\n"; }},
    {"NegationsTheServerTakes",
     [](bool l) { return "x = " + repeated(l ? "-!" : "- !", 4990) + "y;\n"; }},
};

INSTANTIATE_TEST_SUITE_P(Formatter, LongChains, ::testing::ValuesIn(kChains),
                         [](const auto& info) { return std::string(info.param.name); });

// The server's parser holds at most 9,998 symbols on its stack: an open bracket one,
// a pending assignment two ("x =" below the brackets), the statement list one; the
// fault is on the line of the token that would need one more (the first ')').
struct Depth {
  const char* name;
  std::string code;
  int32_t faultLine;  // 0: compiles
};

TEST(ServerLimits, NestingStopsWhereTheServersParserStops) {
  const Depth cases[] = {
      {"Parentheses9993", "x = " + repeated("(", 9993) + "1" + repeated(")", 9993) + ";", 0},
      {"Parentheses9994", "x = " + repeated("(", 9994) + "1" + repeated(")", 9994) + ";", 1},
      {"ParenthesesOverLines9994",
       "x =\n" + repeated("(\n", 9994) + "1" + repeated(")", 9994) + ";", 9996},
      {"Lists4997", "x = " + repeated("{", 4997) + repeated("}", 4997) + ";", 0},
      {"Negations9995", "return " + repeated("-", 9995) + "y;", 0},
      {"Negations9996", "return " + repeated("-", 9996) + "y;", 1},
      {"AnErrorBeforeTheDepthComesFirst",
       "x = ;\ny = " + repeated("(", 9994) + "1" + repeated(")", 9994) + ";", 1},
      {"DeeperThanOldLimitWithAnErrorLater",
       "x = " + repeated("(", 500) + "1" + repeated(")", 500) + ";\ny = ;", 2},
      {"Calls4996", "x = " + repeated("length(", 4996) + "1" + repeated(")", 4996) + ";", 0},
      {"Calls4997", "x = " + repeated("length(", 4997) + "1" + repeated(")", 4997) + ";", 1},
      // if ( condition ) and the body's list: five symbols a level, the missing
      // elseif and else parts and the endif three more at the innermost.
      {"NestedIfs1998", repeated("if (1)\n", 1998) + repeated("endif\n", 1998), 0},
      {"NestedIfs1999", repeated("if (1)\n", 1999) + repeated("endif\n", 1999), 2000},
      {"NestedIfs2500", repeated("if (1)\n", 2500) + repeated("endif\n", 2500), 2000},
  };
  for (const Depth& c : cases) {
    const std::vector<std::string> got = validate(c.code);
    if (c.faultLine == 0) {
      EXPECT_TRUE(got.empty()) << c.name << ": " << got.front();
      continue;
    }
    ASSERT_FALSE(got.empty()) << c.name;
    EXPECT_EQ(got.front().rfind("Regel " + std::to_string(c.faultLine) + ":", 0), 0u)
        << c.name << ": " << got.front();
  }
  const std::vector<std::string> deep =
      validate("x = " + repeated("(", 9994) + "1" + repeated(")", 9994) + ";");
  ASSERT_EQ(deep.size(), 1u);
  EXPECT_NE(deep[0].find("te diep genest voor de server"), std::string::npos) << deep[0];
}

// The line the server names where reading on a little further finds the fault elsewhere.
TEST(ServerLimits, FaultLinesAsTheServerNamesThem) {
  const struct {
    const char* code;
    int32_t line;
  } cases[] = {
      // After a '?' target only names, '@name' and '?' targets follow: the server
      // stops at the '+', not at the '='.
      {"{?k, y + 1,\n z} = x;", 1},
      {"{?k, @y(1)} = x;", 1},
      {"{a, ?k, 5} = x;", 1},
      // A loop name is judged when the ';' after it is read.
      {"while (1)\n  break y\n  ;\nendwhile", 3},
      {"while (1)\n  continue\n  y\n  ;\nendwhile", 4},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> got = validate(c.code);
    ASSERT_FALSE(got.empty()) << c.code;
    EXPECT_EQ(got.front().rfind("Regel " + std::to_string(c.line) + ":", 0), 0u)
        << c.code << ": " << got.front();
  }
  EXPECT_TRUE(validate("{a, ?b = 1, c, @d} = x;").empty());
}

// The compiler keeps one copy of literals that compare equal, the first it generates
// code for: 0.0 and -0.0 list with that one's sign.
TEST(ServerLimits, EqualLiteralsListAsTheFirstTheCompilerMeets) {
  const struct {
    const char* code;
    const char* listed;
  } cases[] = {
      {"x = 0.0;\ny = -0.0;", "x = 0.0;\ny = 0.0;\n"},
      {"y = -0.0;\nx = 0.0;", "y = -0.0;\nx = -0.0;\n"},
      {"x = {-(-0.0), -0.0};", "x = {0.0, 0.0};\n"},
      {"x = 1.0; y = -0.0; z = 0.0;", "x = 1.0;\ny = -0.0;\nz = -0.0;\n"},
      // The value of a scattering assignment before its defaults,
      {"{?a = 0.0} = {-0.0};", "{?a = -0.0} = {-0.0};\n"},
      // every except arm's codes before the try's body,
      {"try x = 0.0; except (-0.0) endtry", "try\n  x = -0.0;\nexcept (-0.0)\nendtry\n"},
      // a catch expression's codes before the expression.
      {"x = `0.0 ! -0.0';", "x = `-0.0 ! -0.0';\n"},
      {"x = 0; y = -0.0;", "x = 0;\ny = -0.0;\n"},
  };
  for (const auto& c : cases) {
    const MooFormatted result = format(c.code);
    ASSERT_TRUE(result.ok) << c.code << ": " << result.fault;
    EXPECT_EQ(result.text, c.listed) << c.code;
  }
}

TEST(MooFormatLines, CutAsTheEditorReadsAFile) {
  using Lines = std::vector<std::string_view>;
  const struct {
    std::string_view text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"a\n", {"a"}},
      {"a\nb", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\r\rb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {std::string_view("a\0b", 3), {"a", "b"}},
      {std::string_view("a\r\n\0b", 5), {"a", "b"}},
      {std::string_view("a\0\0b", 4), {"a", "", "b"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MooFormatter::linesOf(c.text), c.lines) << testing::PrintToString(c.text);
}

}  // namespace
}  // namespace mooparser::test
