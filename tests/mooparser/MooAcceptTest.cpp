// SPDX-License-Identifier: GPL-3.0-or-later
// Code the LambdaMOO 1.8.3 compiler accepts must draw no message at all.
#include "MooTestSupport.h"

#include <gtest/gtest.h>

namespace mooparser::test {
namespace {

// Runs small programs through validate() and requires an empty result, so a warning fails a row
// just as an error does. The tables supply the programs, one test per row, and the last test
// builds a program at the size limit. Many rows read names that are never assigned, such as a and
// b; that is the business of the run-time check, not of this one.
struct AcceptCase {
  const char* name;
  const char* code;
};

// GoogleTest finds this by the argument's type and prints the row's name instead of the bytes of
// the struct.
void PrintTo(const AcceptCase& c, std::ostream* os) { *os << c.name; }

class Accepts : public ::testing::TestWithParam<AcceptCase> {};

TEST_P(Accepts, WithoutMessage) {
  const std::vector<std::string> messages = validate(GetParam().code);
  // front() is reached only when the expectation fails, and then the list has at least one
  // message.
  EXPECT_TRUE(messages.empty()) << GetParam().code << "\n-> " << messages.front();
}

// Near misses of the faults: a break inside a fork is fine when the loop starts inside the fork
// too, 'except (ANY)' is fine as the last arm, and a line with only a dot may end the text without
// a program line before it.
const AcceptCase kStatements[] = {
    {"EmptyProgram", ""},
    {"OnlyBlankLines", "\n   \n\n"},
    {"ExpressionAndEmptyStatements", "x = 1;\n;;\n  ;"},
    {"ReturnForms", "return;\nreturn x + 1;"},
    {"IfElseifElse", "if (a)\n  x;\nelseif (b)\n  y;\nelseif (c)\nelse\n  z;\nendif"},
    {"EmptyBodies",
     "if (a)\nendif\nwhile (b)\nendwhile\nfor x in (y)\nendfor\ntry\nfinally\nendtry"},
    {"ForList", "for x in ({1, 2, 3})\n  notify(player, tostr(x));\nendfor"},
    {"ForRange", "for i in [1..length(args)]\n  x = args[i];\nendfor"},
    {"WhileAndNamedWhile",
     "while (x)\n  x = x - 1;\nendwhile\nwhile loop (1)\n  break loop;\nendwhile"},
    {"ForkAndNamedFork",
     "fork (5)\n  notify(player, \"hi\");\nendfork\nfork tid (0)\n  return;\nendfork"},
    {"TryExceptArms",
     "try\n  x = y / 0;\nexcept err (E_DIV)\n  return err;\nexcept (E_PERM, E_TYPE)\n  return 0;\n"
     "except (ANY)\n  raise(E_INVARG);\nendtry"},
    {"TryExceptSplicedCodes", "try\n  x;\nexcept (@codes, E_PERM)\nendtry"},
    {"TryFinally", "try\n  x = 1;\nfinally\n  x = 2;\nendtry"},
    {"BreakAndContinueInLoops", "for x in (l)\n  if (x)\n    continue;\n  endif\n  break;\nendfor"},
    {"LoopNamesAreCaseInsensitive",
     "for Item in (l)\n  while (1)\n    break ITEM;\n    continue item;\n  endwhile\nendfor"},
    {"LoopInsideForkBody", "fork (0)\n  while (1)\n    break;\n  endwhile\nendfork"},
    {"KeywordsAnyCase", "IF (x)\n  WHILE (y)\n  ENDWHILE\nElse\nEndIf"},
    {"ProgramWrapper", "@program #123:look_self this none this\nx = 1;\n."},
    {"DotProgramWrapper", ".program #5:foo\nreturn;\n.\n\n"},
    {"DotOnlyAtTheEnd", "return 1;\n  .  "},
};

// Row names speak of precedence, but only acceptance is checked, not how an expression is grouped.
// In IntegersWithin32Bits, 2147483648 is one too many by itself and fits only because of the minus
// before it. An unknown name such as E_FOO is an ordinary variable and can be assigned.
const AcceptCase kExpressions[] = {
    {"LogicalOperatorsShareALevel", "x = a || b && c;"},
    {"ComparisonsShareALevel", "x = a == b < c != d in e;"},
    {"ConditionalNestedInTheMiddle", "x = a ? b ? c | d | e;"},
    {"ConditionalNestedInParentheses", "x = a ? (b ? c | d) | e;"},
    {"AssignmentIsRightAssociative", "x = y = z;"},
    {"UnaryMinusBeforePower", "x = -y ^ 2;\nx = 2 ^ -1;\nx = a ^ b ^ c;"},
    {"NotBeforeIn", "x = !a in b;"},
    {"NegatedSelectorChain", "x = -a.b[1]:c();"},
    {"DoubleMinusFolds", "x = - -5;"},
    {"Floats", "x = {1.5, .5, 3., 1e6, 3.e2, 2.5E-3, 1E+2, 0.0};"},
    {"IntegerRangeInsideBrackets", "x = y[1..2];\nz = s[3..$];"},
    {"ObjectNumbers", "x = {#0, #123, #-1};"},
    {"ErrorCodesAndUnknownEName", "x = {E_NONE, e_perm, E_FLOAT};\nE_FOO = 1;"},
    {"PredefinedVariablesAssignable", "player = caller;\nargs = {};\nNUM = STR;"},
    {"Strings", "x = \"a \\\"quoted\\\" \\\\ word\";\ny = \"\";"},
    {"StringLooksLikeComment", "x = \"/* not a comment\";"},
    {"DollarInsideBrackets",
     "x = y[$];\nx = y[length(z) + $];\nx = y[length(`a[$] ! ANY => $')];\nx = y[{$}[1]];"},
    {"DollarProperty", "x = $foo;\nx = $ foo.bar;\n$foo:bar(1);\nx = $foo(2);"},
    {"PropertyAndVerbForms",
     "x.p = 1;\nx.(\"endif\") = 2;\nx:(\"v\")(3);\nx:v(@args, 4);\nx = x.p[1][2];"},
    {"ListsAndSplices", "x = {};\nx = {@a, b, @c};\nnotify(@args);"},
    {"CatchExpressions",
     "x = `y ! E_PERM, E_INVARG => 0';\nx = `y ! ANY';\nx = `y.z ! @errs => \"none\"';"},
    {"AssignmentTargets",
     "x[1] = 1;\nx[1][2] = 2;\nx[1..2] = 3;\nx[1][2..3] = 4;\nx.p[1] = 5;\n$p[1] = 6;\n"
     "(x) = 7;\nparent(x).p = 8;"},
    {"ScatterForms",
     "{a, ?b, ?c = 5, @d} = args;\n{a, b} = {c, d} = args;\n{@rest} = args;\n{?only} = args;"},
    {"IntegersWithin32Bits", "x = 2147483647;\ny = -2147483648;\nz = x - 2147483647;"},
    {"BuiltinsAnyCase", "LENGTH(x);\nToStr(1);\ncall_function(\"strsubb\", 1);"},
    {"ThisMooExtensionsAndPass",
     "x = strip_ansi(y);\nis_group(g);\nisa(x, y);\nus_time();\npass(@args);"},
};

// The row's name becomes the end of the test's name, so it must be unique within its table and
// free of spaces and punctuation. The prefix keeps the tables apart.
INSTANTIATE_TEST_SUITE_P(Statements, Accepts, ::testing::ValuesIn(kStatements),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Expressions, Accepts, ::testing::ValuesIn(kExpressions),
                         [](const auto& info) { return std::string(info.param.name); });

// a0 and a1 to a254 make 255 targets, the most that is accepted; the fault tests hold the same
// code with one more.
TEST(AcceptsLarge, TwoHundredFiftyFiveScatterTargets) {
  std::string code = "{a0";
  for (int i = 1; i < 255; ++i) code += ", a" + std::to_string(i);
  code += "} = args;";
  EXPECT_TRUE(validate(code).empty());
}

}  // namespace
}  // namespace mooparser::test
