// SPDX-License-Identifier: GPL-3.0-or-later
// The variables of a verb and the places that name them, as the editor's highlight and
// rename use them, and the names a rename refuses.
#include "MooTestSupport.h"
#include "MooVariables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mooparser::test {
namespace {

// Runs findVariables on short pieces of verb code and checks the places it lists, the variables
// behind them and the answers of renameRefusal. list() keeps the split lines beside the result,
// since describe() cuts each name back out of them by line, column and length. The table cases
// compare that description as one string; the separate tests look up single variables and places.
struct Listed {
  std::vector<std::string> lines;
  MooVariables variables;
};

Listed list(std::string_view code) {
  Listed out{splitLines(code), {}};
  // The views point into out.lines, so the lines are split first and stay untouched until
  // findVariables returns.
  const std::vector<std::string_view> views(out.lines.begin(), out.lines.end());
  out.variables = findVariables(views);
  return out;
}

// Each place as "line:column text r|w" (line and column from 1), the text as it stands in
// the line at that place.
std::string describe(const Listed& l) {
  std::string out;
  for (const VariableOccurrence& o : l.variables.occurrences) {
    if (!out.empty()) out += ", ";
    out += std::to_string(o.line + 1) + ":" + std::to_string(o.column + 1) + " " +
           l.lines[o.line].substr(o.column, o.length) + (o.write ? " w" : " r");
  }
  return out;
}

struct PlacesCase {
  const char* name;
  const char* code;
  const char* places;
};

// GoogleTest finds this by its argument type and shows the case's name in a failure instead of the
// bytes of the struct.
void PrintTo(const PlacesCase& c, std::ostream* os) { *os << c.name; }

class Places : public ::testing::TestWithParam<PlacesCase> {};

TEST_P(Places, EveryPlaceReadOrWritten) {
  const Listed l = list(GetParam().code);
  // Code with a fault lists no places, so a mistyped case stops here instead of failing on an
  // empty description.
  ASSERT_TRUE(l.variables.compiled);
  EXPECT_EQ(describe(l), GetParam().places);
}

// Places stand in the order of the text, not of evaluation: in "l[1][2] = l;" the written l comes
// before the read one. An "@program" line names no variable but still counts as a line, so the x
// below it is at 2:1.
const PlacesCase kPlaces[] = {
    {"AssignmentAndRead", "x = 1;\nreturn x + y;", "1:1 x w, 2:8 x r, 2:12 y r"},
    {"ForListVariable", "for x in ({1, 2})\n  y = x;\nendfor", "1:5 x w, 2:3 y w, 2:7 x r"},
    {"ForRangeAfterAComment", "for /* i */ i in [1..n]\nendfor", "1:13 i w, 1:22 n r"},
    {"ForVariableOnTheNextLine", "for\n  k in ({})\nendfor", "2:3 k w"},
    {"ExceptVariable", "try\n  x = 1;\nexcept e (ANY)\n  return e;\nendtry",
     "2:3 x w, 3:8 e w, 4:10 e r"},
    {"ExceptWithoutVariable", "try\nexcept (E_TYPE)\n  e = 1;\nendtry", "3:3 e w"},
    {"ForkTask", "fork t (0)\nendfork\nkill_task(t);", "1:6 t w, 3:11 t r"},
    {"NamedWhileAndItsBreak", "while loop (1)\n  break loop;\nendwhile", "1:7 loop w, 2:9 loop r"},
    {"ContinueOfANamedFor", "for v in ({})\n  continue v;\nendfor", "1:5 v w, 2:12 v r"},
    {"ScatterTargets", "{a, ?b = a, @c} = args;",
     "1:2 a w, 1:6 b w, 1:10 a r, 1:14 c w, 1:19 args r"},
    {"IndexedTargetWritesTheList", "l[1][2] = l;", "1:1 l w, 1:11 l r"},
    {"PropertyTargetReadsTheObject", "x.p = 1;\nx:v(y = 2);", "1:1 x r, 2:1 x r, 2:5 y w"},
    {"AssignmentInsideAnExpression", "if ((n = length(args)) > 1)\nendif", "1:6 n w, 1:17 args r"},
    {"CatchExpression", "x = `y ! ANY => z';", "1:1 x w, 1:6 y r, 1:17 z r"},
    {"ClientsUploadLines", "@program #1:v this none this\nx = 1;\nreturn x;\n.",
     "2:1 x w, 3:8 x r"},
};

// The case name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Variables, Places, ::testing::ValuesIn(kPlaces),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Variables, NamesAreOneVariableWhateverTheirCase) {
  const Listed l = list("Foo = 1;\nreturn fOO + PLAYER;");
  ASSERT_EQ(l.variables.occurrences.size(), 3u);
  const auto& o = l.variables.occurrences;
  EXPECT_EQ(o[0].variable, o[1].variable);
  // The name is kept in lower case, though the code spells it "Foo" and "fOO".
  EXPECT_EQ(l.variables.names[std::size_t(o[0].variable)], "foo");
  EXPECT_TRUE(l.variables.predefined(o[2].variable));
  EXPECT_FALSE(l.variables.predefined(o[0].variable));
  EXPECT_EQ(l.variables.find("FOO"), o[0].variable);
}

TEST(Variables, ThePlaceAtAColumnIncludesTheEndOfTheName) {
  // The name fills columns 0 to 2. Column 3, just behind its last letter, still finds it, as for a
  // caret at the end of the word; column 4 does not.
  const Listed l = list("abc = 1;");
  const struct {
    uint32_t column;
    bool found;
  } rows[] = {{0, true}, {2, true}, {3, true}, {4, false}};
  for (const auto& row : rows)
    EXPECT_EQ(l.variables.at(0, row.column) != nullptr, row.found) << row.column;
  // A line past the end of the code gives null as well.
  EXPECT_EQ(l.variables.at(1, 0), nullptr);
}

TEST(Variables, CodeWithAFaultListsNothing) {
  // The first line lacks an expression; the second is correct by itself, yet its x is not listed
  // either.
  const Listed l = list("x = ;\nreturn x;");
  EXPECT_FALSE(l.variables.compiled);
  EXPECT_TRUE(l.variables.occurrences.empty());
}

TEST(Variables, RenameRefusesWhatIsNoFreeName) {
  const Listed l = list("x = 1;\ny = x;\nreturn player;");
  const int32_t x = l.variables.find("x");
  const struct {
    const char* name;
    const char* refusal;  // part of the reason, or "" when the name is taken
  } rows[] = {
      {"total", ""},
      {"X", ""},  // the same variable, spelt otherwise
      {"_ok2", ""},
      {"Y", "deze verb heeft al een variabele 'Y'"},
      {"Player", "'Player' is al een variabele van de server"},
      {"num", "is al een variabele van de server"},
      {"if", "'if' is een gereserveerd woord"},
      {"ENDWHILE", "gereserveerd woord"},
      {"any", "gereserveerd woord"},
      {"E_TYPE", "gereserveerd woord"},
      {"1x", "'1x' is geen geldige naam"},
      {"a b", "geen geldige naam"},
      {"a.b", "geen geldige naam"},
      {"", "geen geldige naam"},
      {"\"s\"", "geen geldige naam"},
  };
  for (const auto& row : rows) {
    const std::string got = renameRefusal(l.variables, x, row.name);
    // An accepted name is compared as a whole: searching for "" would succeed in every string and
    // hide a refusal.
    if (*row.refusal == 0)
      EXPECT_EQ(got, "") << row.name;
    else
      EXPECT_NE(got.find(row.refusal), std::string::npos) << row.name << ": " << got;
  }
  // Here the variable to be renamed is the server's own, so the refusal quotes the old name,
  // 'player', although 'speler' would be free.
  EXPECT_NE(renameRefusal(l.variables, l.variables.find("player"), "speler")
                .find("'player' is een variabele van de server"),
            std::string::npos);
}

}  // namespace
}  // namespace mooparser::test
