// SPDX-License-Identifier: GPL-3.0-or-later
// What a verb that compiles does wrong when it runs. Each row is a verb, the arguments
// that choose its path and what a LambdaMOO 1.8.3 server does when the verb is called with
// them (the error it raises, or "OK"), with every warning expected by line and a part of
// its text: a missing warning and a warning too many both fail.
#include "MooAnalysis.h"
#include "MooTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mooparser::test {
namespace {

// Runs verbs through the validator with its run-time check switched on and compares the warnings
// with a table, in number, order, line and text. The tables cover reads of variables that may hold
// no value, calls with a wrong number or type of arguments, and code that no path reaches. Rows
// that expect no warning matter as much as the others: they hold the check to what can really go
// wrong. A last test feeds it very long expressions.
struct Expected {
  int line;
  const char* part;
};

// The test takes code and warnings from a row. args and outcome record the server run that
// justifies them, so whoever changes the code of a row has to work these two out again by hand.
struct RunCase {
  const char* name;
  const char* code;
  const char* args;     // the verb's arguments on the server
  const char* outcome;  // what the server did with them
  std::vector<Expected> warnings;
};

// Makes GoogleTest show the row's name for a parameter in its output.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

// The views point into lines, which must therefore stay alive until ValidateMoo returns; the
// messages that come back are strings of their own. MooCheck::RunTime asks for the warnings tested
// here.
std::vector<std::string> check(std::string_view code) {
  const std::vector<std::string> lines = splitLines(code);
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  return ValidateMoo(views, MooCheck::RunTime);
}

class Warns : public ::testing::TestWithParam<RunCase> {};

TEST_P(Warns, ExactlyTheseWarnings) {
  const RunCase& c = GetParam();
  const std::vector<std::string> got = check(c.code);
  std::string all;
  for (const std::string& m : got) all += "\n  " + m;
  // Stops the test when the counts differ, since the loop below uses one index for both lists. The
  // message shows all that was reported.
  ASSERT_EQ(got.size(), c.warnings.size()) << c.code << "\n->" << all;
  for (std::size_t i = 0; i < got.size(); ++i) {
    const std::string prefix = "Regel " + std::to_string(c.warnings[i].line) + ": waarschuwing: ";
    EXPECT_EQ(got[i].rfind(prefix, 0), 0u) << got[i];
    EXPECT_NE(got[i].find(c.warnings[i].part), std::string::npos)
        << got[i] << "\n   should contain: " << c.warnings[i].part;
  }
}

// For a read that no path reaches with a value in the name. In 'x = x + 1' the right side is read
// before x is assigned, so the assignment on the same line does not help.
constexpr const char* kNever = "is nooit toegekend: E_VARNF";
constexpr const char* kMaybe = "is mogelijk niet toegekend";

// A name counts as assigned only if every path that reaches the read has assigned it; if just some
// have, the text says 'mogelijk'. An arm that returns does not reach the read and does not count.
// A loop body may run zero times, but 'while (1)' is left only by its break, so z is set after it.
// A try body may stop at any point: with empty args, 'x = args[1]' raises E_RANGE before x gets a
// value. A fork body assigns in its own task, while the fork's name is set in the task that forks.
const RunCase kVariables[] = {
    {"ReadNeverAssigned", "return foo;", "{}", "E_VARNF", {{1, kNever}}},
    {"ServerNamesHoldValues",
     "return {player, this, caller, verb, args, argstr, dobj, dobjstr, prepstr, iobj,\n"
     "iobjstr, NUM, OBJ, STR, LIST, ERR, INT, FLOAT};",
     "{}",
     "OK",
     {}},
    {"NamesIgnoreCase", "Foo = 1;\nreturn {fOO, PLAYER};", "{}", "OK", {}},
    {"ReadInItsOwnAssignment", "x = x + 1;", "{}", "E_VARNF", {{1, "'x' is nooit"}}},
    {"IndexAssignmentReadsTheList", "l[1] = 5;", "{}", "E_VARNF", {{1, "'l' is nooit"}}},
    {"AssignedLaterOnly",
     "y = z;\nz = 1;",
     "{}",
     "E_VARNF",
     {{1, "de toekenning op regel 2 komt hier nooit eerder langs"}}},
    {"IfWithoutElse",
     "if (args[1])\n  x = 1;\nendif\nreturn x;",
     "{0}",
     "E_VARNF",
     {{4, "'x' is mogelijk niet toegekend (toegekend op regel 2"}}},
    {"IfAndElseBothAssign",
     "if (args[1])\n  x = 1;\nelse\n  x = 2;\nendif\nreturn x;",
     "{0}",
     "OK",
     {}},
    {"ElseIfWithoutElse",
     "if (args[1] == 1)\n  x = 1;\nelseif (args[1] == 2)\n  x = 2;\nendif\nreturn x;",
     "{3}",
     "E_VARNF",
     {{6, "toegekend op regel 2, 4"}}},
    {"ArmThatReturnsLeavesNoPath",
     "if (args[1])\n  x = 1;\nelse\n  return 0;\nendif\nreturn x;",
     "{1}",
     "OK",
     {}},
    {"ForListMayNotRun",
     "for i in (args)\nendfor\nreturn i;",
     "{}",
     "E_VARNF",
     {{3, "'i' is mogelijk"}}},
    {"ForRangeMayNotRun",
     "for i in [1..args[1]]\nendfor\nreturn i;",
     "{0}",
     "E_VARNF",
     {{3, "'i' is mogelijk"}}},
    {"InnerLoopMayNotRun",
     "for i in ({1})\n  for j in ({})\n  endfor\nendfor\nreturn j;",
     "{}",
     "E_VARNF",
     {{5, "'j' is mogelijk"}}},
    {"WhileBodyMayNotRun",
     "while (args[1])\n  y = 1;\n  args[1] = 0;\nendwhile\nreturn y;",
     "{0}",
     "E_VARNF",
     {{5, "'y' is mogelijk"}}},
    {"ReadBeforeTheLoopAssigns",
     "for i in ({1, 2})\n  if (i == 1)\n    return s;\n  endif\n  s = i;\nendfor",
     "{}",
     "E_VARNF",
     {{3, "'s' is mogelijk"}}},
    {"WhileNameHoldsTheCondition", "while w (0)\nendwhile\nreturn w;", "{}", "OK", {}},
    {"EndlessLoopLeftByBreak",
     "while (1)\n  z = 1;\n  break;\nendwhile\nreturn z;",
     "{}",
     "OK",
     {}},
    {"ExceptVariable",
     "try\n  raise(E_PERM);\nexcept e (ANY)\n  return e[1];\nendtry",
     "{}",
     "OK",
     {}},
    {"TryBodyMayStopEarly",
     "try\n  x = args[1];\nexcept (E_RANGE)\nendtry\nreturn x;",
     "{}",
     "E_VARNF",
     {{5, "'x' is mogelijk"}}},
    {"FinallyAfterAnError",
     "try\n  x = args[1];\nfinally\n  return x;\nendtry",
     "{}",
     "E_VARNF",
     {{4, "'x' is mogelijk"}}},
    {"ForkTaskVariable", "fork t (0)\nendfork\nreturn t;", "{}", "OK", {}},
    {"ForkBodyAssignsOnlyInItsTask",
     "fork (0)\n  q = 1;\nendfork\nreturn q;",
     "{}",
     "E_VARNF",
     {{4, "'q' is nooit"}}},
    {"CatchDefaultHoldsValue", "x = `args[1] ! E_RANGE => 0';\nreturn x;", "{}", "OK", {}},
    {"CatchMayStopBeforeTheAssignment",
     "`(y = args[1]) ! E_RANGE';\nreturn y;",
     "{}",
     "E_VARNF",
     {{2, "'y' is mogelijk"}}},
    {"CatchDefaultReadsUnassigned",
     "return `args[1] ! ANY => z';",
     "{}",
     "E_VARNF",
     {{1, "'z' is nooit"}}},
    {"AndRightSideMayNotRun",
     "args[1] && (a = 1);\nreturn a;",
     "{0}",
     "E_VARNF",
     {{2, "'a' is mogelijk"}}},
    {"OrRightSideMayNotRun",
     "args[1] || (o = 1);\nreturn o;",
     "{1}",
     "E_VARNF",
     {{2, "'o' is mogelijk"}}},
    {"ConditionalOneArm",
     "args[1] ? (c = 1) | 0;\nreturn c;",
     "{0}",
     "E_VARNF",
     {{2, "'c' is mogelijk"}}},
    {"ConditionalBothArms", "args[1] ? (c = 1) | (c = 2);\nreturn c;", "{0}", "OK", {}},
    {"AssignmentInACondition", "if ((n = args[1]) > 0)\nendif\nreturn n;", "{1}", "OK", {}},
    // A condition's '&&', '||' and '!' tell where it came out true from where it came out
    // false: what its right side assigns holds on one of the two.
    {"AndConditionAssignsInTheBody",
     "if ((s = args[1]) && (i = index(s, \"x\")))\n  return i;\nendif\nreturn 0;",
     "{\"ax\"}",
     "OK",
     {}},
    {"OrConditionAssignsInTheElse",
     "if (args || (l = 1))\n  return 1;\nelse\n  return l;\nendif",
     "{}",
     "OK",
     {}},
    {"NegatedGuardReturns",
     "if (!args || !(o = args[1]))\n  return 0;\nendif\nreturn o;",
     "{5}",
     "OK",
     {}},
    {"WhileConditionAssignsInTheBody",
     "while (args && (x = args[1]))\n  args = listdelete(args, 1);\n  y = x;\nendwhile\nreturn 0;",
     "{1, 2}",
     "OK",
     {}},
    {"AndConditionFalseLeavesItUnset",
     "if (args && (i = 1))\nelse\n  return i;\nendif",
     "{}",
     "E_VARNF",
     {{3, "'i' is mogelijk"}}},
    {"ConditionalOnAnAndCondition", "return args && (v = args[1]) ? v | 0;", "{4}", "OK", {}},
    {"ScatterRequired", "{a, b} = {1, 2};\nreturn a + b;", "{}", "OK", {}},
    {"ScatterOptionalWithoutDefault",
     "{a, ?b} = args;\nreturn b;",
     "{1}",
     "E_VARNF",
     {{2, "'b' is mogelijk"}}},
    {"ScatterOptionalWithDefault", "{a, ?b = 5} = args;\nreturn b;", "{1}", "OK", {}},
    {"ScatterDefaultReadsAnEarlierTarget", "{a, ?b = a} = args;\nreturn b;", "{1}", "OK", {}},
    {"ScatterRest", "{a, @r} = args;\nreturn r;", "{1}", "OK", {}},
    {"NearServerName", "return plaer;", "{}", "E_VARNF", {{1, "(bedoelde je 'player'?)"}}},
    {"NearAssignedName",
     "count = 1;\nreturn cuont;",
     "{}",
     "E_VARNF",
     {{2, "(bedoelde je 'count'?)"}}},
};
INSTANTIATE_TEST_SUITE_P(Variables, Warns, ::testing::ValuesIn(kVariables),
                         [](const auto& info) { return std::string(info.param.name); });

// Only certain errors are reported. A splice may be empty and counts as zero arguments:
// random(@args, 1, 2) has at least 2 where one is the most, so it always fails, while
// random(@args) may be right and draws nothing. The type rows use literals, whose type is known
// from the text; -3 is still an integer.
const RunCase kCalls[] = {
    {"TooManyArguments",
     "return length(1, 2);",
     "{}",
     "E_ARGS",
     {{1, "length() neemt 1 argument, hier 2: E_ARGS"}}},
    {"TooFewArguments", "notify(player);", "{}", "E_ARGS", {{1, "notify() neemt 2 tot 3"}}},
    {"NoneWhereOneIsNeeded", "return min();", "{}", "E_ARGS", {{1, "minstens 1 argument"}}},
    {"SpliceCountsAsAFloor",
     "return random(@args, 1, 2);",
     "{}",
     "E_ARGS",
     {{1, "hier minstens 2"}}},
    {"SpliceMayFillTheRest", "return random(@args);", "{}", "OK", {}},
    {"WrongLiteralType",
     "return length(5);",
     "{}",
     "E_TYPE",
     {{1, "length() wil als argument 1 een lijst of string, hier een geheel getal"}}},
    {"IntegerWhereFloatIsNeeded", "return sqrt(4);", "{}", "E_TYPE", {{1, "een float"}}},
    {"NegatedLiteral", "return abs(-3);", "{}", "OK", {}},
    {"ListLiteral",
     "return strsub({}, \"a\", \"b\");",
     "{}",
     "E_TYPE",
     {{1, "argument 1 een string, hier een lijst"}}},
};
// The part before the slash in a test's name comes from here, so one table can be run by itself
// with a filter.
INSTANTIATE_TEST_SUITE_P(Calls, Warns, ::testing::ValuesIn(kCalls),
                         [](const auto& info) { return std::string(info.param.name); });

const RunCase kUnreachable[] = {
    {"AfterReturn",
     "return 1;\nx = 2;\ny = 3;",
     "{}",
     "OK",
     {{2, "deze code draait nooit: ze volgt op 'return' op regel 1"}}},
    {"AfterBreak",
     "for i in ({1})\n  break;\n  y = 1;\nendfor",
     "{}",
     "OK",
     {{3, "volgt op 'break'"}}},
    {"AfterContinue",
     "for i in ({1})\n  continue;\n  y = 1;\nendfor",
     "{}",
     "OK",
     {{3, "volgt op 'continue'"}}},
    {"AfterRaise", "raise(E_PERM);\nreturn 1;", "{}", "E_PERM", {{2, "volgt op 'raise()'"}}},
    {"AfterEveryArmReturns",
     "if (args[1])\n  return 1;\nelse\n  return 2;\nendif\nx = 3;",
     "{0}",
     "OK",
     {{6, "elk pad hierheen eindigt eerder"}}},
    {"CommentsAfterReturnAreNoNews", "return 1;\n\"a comment\";", "{}", "OK", {}},
};
INSTANTIATE_TEST_SUITE_P(Unreachable, Warns, ::testing::ValuesIn(kUnreachable),
                         [](const auto& info) { return std::string(info.param.name); });

// The walk keeps its own stack: a chain as long as the text allows costs no recursion,
// and the one unassigned name in it is reported once.
TEST(Analysis, LongChainsWarnOnce) {
  std::string sum = "x = y";
  std::string both = "z = 1";
  for (int i = 0; i < 50000; ++i) {
    sum += " + y";
    both += " && (w = 1)";
  }
  const std::vector<std::string> got = check(sum + ";\n" + both + ";\nreturn w;");
  // Guards the two indexes below as well as checking that nothing was reported twice.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_NE(got[0].find("Regel 1: waarschuwing: variabele 'y' is nooit"), std::string::npos);
  EXPECT_NE(got[1].find("Regel 3: waarschuwing: variabele 'w' is mogelijk"), std::string::npos);
}

}  // namespace
}  // namespace mooparser::test
