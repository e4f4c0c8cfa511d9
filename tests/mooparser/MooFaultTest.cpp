// SPDX-License-Identifier: GPL-3.0-or-later
// Faults the compiler reports: each row gives every message expected, by line
// and a part of its text, so a follow-up message counts as a failure too.
#include "MooTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

namespace mooparser::test {
namespace {

// Feeds faulty programs to validate() and compares all messages with a table, by number, order,
// line and a part of the text. The tables go from single characters through comments, integers,
// line numbers and grammar to checks on code that parses, and end with how the parser finds its
// way back after a fault. The Limits tests build larger programs for the bounds: ten messages at
// most, the server's limits on targets and arms, and the depth of nesting.
struct Expected {
  int line;
  const char* part;
};

struct FaultCase {
  const char* name;
  const char* code;
  std::vector<Expected> messages;
};

// Gives GoogleTest the row's name to print; it would otherwise dump the struct's bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class Reports : public ::testing::TestWithParam<FaultCase> {};

// Messages are matched by position, so a row must list them in the order reported, also when two
// stand on one line. The part may match anywhere in the message: a row tells a warning from an
// error only if its part includes the word 'waarschuwing'.
TEST_P(Reports, ExactlyTheseMessages) {
  const FaultCase& c = GetParam();
  const std::vector<std::string> got = validate(c.code);
  std::string all;
  for (const std::string& m : got) all += "\n  " + m;
  // An assertion rather than an expectation, because the loop below indexes both lists with i and
  // would run past the shorter one.
  ASSERT_EQ(got.size(), c.messages.size()) << c.code << "\n->" << all;
  for (std::size_t i = 0; i < got.size(); ++i) {
    const std::string prefix = "Regel " + std::to_string(c.messages[i].line) + ": ";
    // Position 0 is the only place rfind may match here, which makes it a test for how the message
    // begins.
    EXPECT_EQ(got[i].rfind(prefix, 0), 0u) << got[i];
    EXPECT_NE(got[i].find(c.messages[i].part), std::string::npos)
        << got[i] << "\n   should contain: " << c.messages[i].part;
  }
}

const FaultCase kLexical[] = {
    {"MalformedFloatTakesTheWord",
     "x = 1else;",
     {{1, "ongeldig getal met drijvende komma '1else'"}}},
    {"ExponentWithoutDigits", "x = 2.5e;\ny = 1e+;", {{1, "'2.5e'"}, {2, "'1e+'"}}},
    {"FloatOutOfRange", "x = 1e999;", {{1, "'1e999' valt buiten het bereik"}}},
    {"DotDigitIsAFloatNotAProperty", "x = y.1;", {{1, "';' verwacht, maar '.1' gevonden"}}},
    {"HashWithoutDigits",
     "x = #;\ny = #abc;\nz = #-;",
     {{1, "ongeldig objectnummer '#'"}, {2, "'#abc'"}, {3, "'#-'"}}},
    {"ObjectFollowedByName", "x = #12abc;", {{1, "';' verwacht, maar 'abc' gevonden"}}},
    {"MissingQuoteOnly", "x = \"abc;\ny = 1;", {{1, "aanhalingsteken"}}},
    {"UnterminatedComment", "x = 1;\n/* open\nstill open", {{2, "'/*' wordt nergens afgesloten"}}},
    {"LoneAmpersand", "x = a & b;", {{1, "ongeldig teken '&' (bedoelt u '&&'?)"}}},
    {"NonAsciiOutsideString",
     "x = caf\xc3\xa9;",
     {{1,
       "ongeldig teken '\xc3\xa9' buiten een tekenreeks (de server laat de code vanaf "
       "dit teken zonder melding weg)"}}},
    {"NonAsciiInStringUtf8",
     "x = \"caf\xc3\xa9\";",
     {{1, "waarschuwing: teken '\xc3\xa9' in tekenreeks wordt door de server weggelaten"}}},
    {"NonAsciiInStringLatin1", "x = 1;\nx = \"na\xefve\";", {{2, "teken '\xef' in tekenreeks"}}},
    {"ByteFFEndsTheText", "x = 1;\ny = \xff 2;\nz = ;", {{2, "0xFF"}}},
};

// The server drops comments, and inside one a star takes the character after it along,
// so only an odd run of stars before the slash ends it.
const FaultCase kComments[] = {
    {"CommentIsDroppedStringIsKept",
     "x = 1; /* note */\n\"kept\";",
     {{1,
       "waarschuwing: commentaar tussen '/*' en '*/' bewaart de server niet: bij de volgende "
       "@list is het weg (een tekenreeks als opdracht, \"...\";, blijft wel staan)"}}},
    {"OnlyACommentIsAProgram", "\n  \n/* nothing */\n", {{3, "waarschuwing: commentaar"}}},
    {"CommentsAcrossLines",
     "/* one\n   two */ x = 1; /* three */\ny = /* inline */ 2;",
     {{1, "waarschuwing: commentaar"},
      {2, "waarschuwing: commentaar"},
      {3, "waarschuwing: commentaar"}}},
    {"EvenStarsEndNoComment",
     "/* a **/ x = 1;",
     {{1,
       "commentaar '/*' wordt nergens afgesloten met '*/' ('**/' op regel 1 sluit het niet af: "
       "een even aantal sterren voor de '/' telt niet als '*/')"}}},
    {"CodeSwallowedByAComment",
     "/* note **/ x = 1;\n/* other */ return x;",
     {{1,
       "waarschuwing: '**/' sluit het commentaar niet af (een even aantal sterren voor de '/' "
       "telt niet als '*/'); wat erna komt tot de '*/' op regel 2 is ook commentaar, code "
       "incluis"}}},
    {"OddStarsEndIt",
     "/* a ***/ x = 1;\n/****/",
     {{1, "waarschuwing: commentaar"}, {2, "waarschuwing: commentaar"}}},
    {"TheOpeningStarClosesNothing", "/*/ x = 1;", {{1, "'/*' wordt nergens afgesloten met '*/'"}}},
};

// The server adds up an integer's digits in 32 bits and lets them wrap.
const FaultCase kIntegers[] = {
    {"BeyondThirtyTwoBits",
     "x = 123456789012;\ny = 2147483648;\nz = 123456789012345678901234;",
     {{1,
       "waarschuwing: getal 123456789012 is groter dan 2147483647; de server bewaart het als "
       "-1097262572"},
      {2, "de server bewaart het als -2147483648"},
      {3, "de server bewaart het als 1821814770"}}},
    {"NegatedByAMinus",
     "x = -4294967297;\ny = - 2147483649;\nreturn -2147483648;",
     {{1,
       "waarschuwing: getal -4294967297 is kleiner dan -2147483648; de server bewaart het als -1"},
      {2, "getal -2147483649 is kleiner dan -2147483648; de server bewaart het als 2147483647"}}},
    {"ASubtractionIsNoNegation",
     "x = y -2147483648;\nz = length(y)[2] - 2147483648;",
     {{1, "getal 2147483648 is groter"}, {2, "getal 2147483648 is groter"}}},
};

const FaultCase kLineNumbers[] = {
    {"EndOfTextIsTheLineAfterTheLast",
     "if (x)\n  y;\nz = 1;",
     {{4, "'endif' verwacht voor de 'if' van regel 1, maar einde van de code bereikt"}}},
    {"MissingSemicolonShowsOnTheNextToken",
     "x = 1\ny = 2;",
     {{2, "';' verwacht, maar 'y' gevonden (ontbreekt er een ';' aan het einde van regel 1?)"}}},
    {"AfterMultiLineComment",
     "/* a\nb\nc */ x = ;",
     {{1, "waarschuwing: commentaar"}, {3, "expressie verwacht, maar ';' gevonden"}}},
    {"AfterOpenString",
     "x = \"abc\ny = 1;\nz = ;",
     {{1, "aanhalingsteken"}, {3, "expressie verwacht"}}},
    {"BuiltinNameAtTheClosingParenthesis",
     "x = strsubb(a,\n  b);",
     {{2, "onbekende ingebouwde functie 'strsubb'"}}},
    {"AssignmentTargetAfterTheRightHandSide", "length(x) = 1\n;", {{2, "links van '='"}}},
    {"WrapperLinesCount",
     "@program #1:x\nif (a)\n.",
     {{3, "'endif' verwacht voor de 'if' van regel 2"}}},
};

// Each row breaks one rule of the grammar and expects one message, at the first token that cannot
// follow. ANY must stand alone in its code list, so the fault in '(ANY, E_PERM)' is the comma. A
// second '?' after the '|' is refused, though a conditional nested between '?' and '|' is
// accepted. '{?a}' could still become a scatter assignment, so it is wrong only once no '='
// follows.
const FaultCase kSyntax[] = {
    {"WrongCloser",
     "if (x)\n  y;\nendwhile",
     {{3, "'endif' verwacht voor de 'if' van regel 1, maar sleutelwoord 'endwhile' gevonden"}}},
    {"MissingEndforBeforeEndif",
     "if (a)\n  for x in (l)\n    y;\nendif",
     {{4, "'endfor' verwacht voor de 'for' van regel 2, maar sleutelwoord 'endif' gevonden"}}},
    {"CloserWithoutOpener", "x = 1;\nendif\ny = 2;", {{2, "'endif' zonder bijbehorende 'if'"}}},
    {"SecondElse", "if (a)\nelse\nelse\nendif", {{3, "na 'else' volgt alleen nog 'endif'"}}},
    {"ElseifAfterElse",
     "if (a)\nelse\nelseif (b)\nendif",
     {{3, "na 'else' volgt alleen nog 'endif'"}}},
    {"IfNeedsParentheses", "if x\n  y;\nendif", {{1, "'(' verwacht, maar 'x' gevonden"}}},
    {"ForNeedsIn", "for x (l)\nendfor", {{1, "'in' verwacht, maar '(' gevonden"}}},
    {"ForNeedsBracketsOrParentheses", "for x in l\nendfor", {{1, "'(' of '[' verwacht na 'in'"}}},
    {"TryWithoutArms",
     "try\n  x;\nendtry",
     {{3, "'except' of 'finally' verwacht, maar 'endtry' gevonden"}}},
    {"ExceptAndFinallyTogether",
     "try\nexcept (ANY)\nfinally\nendtry",
     {{3, "'except' en 'finally' gaan niet samen"}}},
    {"AnyCombinedWithCodes",
     "try\nexcept (ANY, E_PERM)\nendtry",
     {{2, "')' verwacht, maar ',' gevonden"}}},
    {"AnyOutsideCodes", "any = 1;", {{1, "'ANY' kan alleen in de codelijst"}}},
    {"NonAssociativeConditional", "x = a ? b | c ? d | e;", {{1, "'?' kan hier niet staan"}}},
    {"TwoIndexesInOneBracket", "x = y[1, 2];", {{1, "']' of '..' verwacht, maar ',' gevonden"}}},
    {"OpenRange", "x = y[1..];", {{1, "expressie verwacht, maar ']' gevonden"}}},
    {"CaretIsNotAnIndexMarker", "x = y[^];", {{1, "expressie verwacht, maar '^' gevonden"}}},
    {"CommaIsNotAnOperator", "x = (a, b);", {{1, "')' verwacht, maar ',' gevonden"}}},
    {"TrailingCommaInArguments", "notify(a, );", {{1, "expressie verwacht, maar ')' gevonden"}}},
    {"DoubleSlashIsNoComment", "x = 1; // note", {{1, "opdracht verwacht, maar '/' gevonden"}}},
    {"KeywordAsPropertyName",
     "x = y.endif;",
     {{1, "naam verwacht na '.', maar sleutelwoord 'endif' gevonden"}}},
    {"KeywordAfterDollar", "x = $while;", {{1, "naam verwacht na '$'"}}},
    {"ErrorCodeAsVerbName", "y:E_PERM();", {{1, "naam verwacht na ':'"}}},
    {"StringAsVerbName",
     "x:\"v\"();",
     {{1, "naam of '(' verwacht na ':', maar tekenreeks '\"v\"' gevonden"}}},
    {"VerbCallNeedsArguments", "x:v;", {{1, "'(' verwacht na de naam van het werkwoord"}}},
    {"KeywordAsVariable", "for = 1;", {{1, "'=' "}}},
    {"CatchNeedsClosingQuote",
     "x = `y ! ANY;",
     {{1, "afsluitende ''' van de catch-expressie verwacht"}}},
    {"OptionalTargetOutsideScatter", "{?a};", {{1, "'=' verwacht na een lijst met '?'-doelen"}}},
};

// These statements have the right shape but break a rule about meaning. A range may only be the
// last index of a target, so 'x[1..2][1] = 3' is refused while 'x[1][2..3]' is fine. '$ = 7'
// breaks two rules and gets two messages. The brackets of 'for i in [1..$]' index nothing, so '$'
// has no length to stand for. A fork body runs as its own task: break and continue cannot reach a
// loop around it, and the fork's name is not a loop's name.
const FaultCase kChecks[] = {
    {"DollarOutsideBrackets", "x = $;", {{1, "'$' zonder naam"}}},
    {"DollarInForRange", "for i in [1..$]\nendfor", {{1, "'$' zonder naam"}}},
    {"IllegalTargets",
     "length(x) = 1;\nx + 1 = 2;\nx[1..2][1] = 3;\na ? b | c = d;\nx:y() = 5;\n1 = 6;\n$ = 7;",
     {{1, "links van '='"},
      {2, "links van '='"},
      {3, "links van '='"},
      {4, "links van '='"},
      {5, "links van '='"},
      {6, "links van '='"},
      {7, "'$' zonder naam"},
      {7, "links van '='"}}},
    {"ScatterFaults",
     "{} = x;\n{a.b} = x;\n{a, 1} = x;\n{@a, @b} = x;\n{a, ?b.c} = x;",
     {{1, "lege lijst"},
      {2, "gewone variabelen"},
      {3, "gewone variabelen"},
      {4, "meer dan een '@'-doel"},
      {5, "',' of '}' verwacht, maar '.' gevonden"}}},
    {"BreakOutsideLoop",
     "break;\ncontinue;",
     {{1, "'break' staat niet binnen een lus"}, {2, "'continue' staat niet binnen een lus"}}},
    {"UnknownLoopName",
     "while (1)\n  break foo;\nendwhile",
     {{2, "'break foo': er is geen omsluitende lus met de naam 'foo'"}}},
    {"WhileNameIsNotTheForkName",
     "fork f (0)\n  while (1)\n    continue f;\n  endwhile\nendfork",
     {{3, "geen omsluitende lus met de naam 'f'"}}},
    {"ForkIsABarrier",
     "for x in (l)\n  fork (0)\n    break;\n    continue x;\n  endfork\nendfor",
     {{3, "'break' staat niet binnen een lus (een 'fork'-blok"}, {4, "'continue x'"}}},
    {"UnreachableExcept",
     "try\nexcept (ANY)\nexcept (E_PERM)\nendtry",
     {{3, "onbereikbare 'except'"}}},
    {"UnknownBuiltins",
     "strsubb(x);\nx = zork(1) + bar();",
     {{1, "'strsubb' (bedoelde je 'strsub'?)"}, {2, "'zork'"}, {2, "'bar'"}}},
    {"VariablesAreNotFunctions", "player(1);", {{1, "onbekende ingebouwde functie 'player'"}}},
};

// After a fault the parser must go on without follow-up messages. Indentation decides which block
// a wrong closer ends: an 'endwhile' indented like the inner 'if' is taken as its misspelled
// 'endif', while one at the left margin closes the 'while' and means that the 'endif' is absent.
// With three blocks open at the end only the innermost is reported. A misspelled keyword gets one
// message and is then read as the keyword, so 'frk (0)' opens a block and its 'endfork' fits. A
// bad header still opens its block for the same reason.
const FaultCase kRecovery[] = {
    {"IndependentFaultsEachReported",
     "x = ;\ny = 1;\nstrsubb(1);\nif (a)\n  z = (;\nendif\nw = #;",
     {{1, "expressie verwacht"}, {3, "'strsubb'"}, {5, "expressie verwacht"}, {7, "objectnummer"}}},
    {"OneFaultOneMessage",
     "x = foo(a\n  b);\ny = 1;",
     {{2, "',' of ')' verwacht, maar 'b' gevonden"}}},
    {"HeaderFaultKeepsTheBlock",
     "if (x y)\n  z = 1;\nendif\nq = ;",
     {{1, "')' verwacht, maar 'y' gevonden"}, {4, "expressie verwacht"}}},
    {"MisspelledCloserClosesItsBlock",
     "while (a)\n  if (b)\n    x;\n  endwhile\n  y;\nendwhile",
     {{4, "'endif' verwacht voor de 'if' van regel 2"}}},
    {"MissingCloserFoundByIndentation",
     "while (a)\n  if (b)\n    x;\nendwhile",
     {{4, "'endif' verwacht voor de 'if' van regel 2"}}},
    {"NestedMissingClosersOneMessage",
     "if (a)\n  while (b)\n    for x in (y)\n",
     {{4, "'endfor' verwacht"}}},
    {"LostIfLineKeepsItsArms",
     "x = 1;\n  y;\nelse\n  z;\nendif\nw = ;",
     {{3, "'else' zonder bijbehorende 'if'"}, {6, "expressie verwacht"}}},
    {"MisspelledCloserReadAsTheCloser",
     "if (a)\n  x;\nedif\ny = 1;\nz = ;",
     {{4, "('edif' op regel 3 is geen sleutelwoord; bedoelt u 'endif'?)"},
      {5, "expressie verwacht"}}},
    {"MisspelledHeadReadAsTheWord",
     "frk (0)\n  x;\nendfork\nif (a)\neseif (b)\nendif",
     {{1, "onbekende ingebouwde functie 'frk' (bedoelt u 'fork'?)"},
      {5, "onbekende ingebouwde functie 'eseif' (bedoelt u 'elseif'?)"}}},
};

// Row names end up in test names, so within a table they must differ and consist of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Lexical, Reports, ::testing::ValuesIn(kLexical),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Comments, Reports, ::testing::ValuesIn(kComments),
                         [](const auto& info) { return std::string(info.param.name); });
// The stored values, worked out: 123456789012 less 28 times 4294967296 leaves 3197704724, which is
// above 2147483647, so taking off 4294967296 once more gives -1097262572. The minus is applied
// after the wrap: 2147483649 is stored as -2147483647, and negating that gives 2147483647.
INSTANTIATE_TEST_SUITE_P(Integers, Reports, ::testing::ValuesIn(kIntegers),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(LineNumbers, Reports, ::testing::ValuesIn(kLineNumbers),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Syntax, Reports, ::testing::ValuesIn(kSyntax),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Checks, Reports, ::testing::ValuesIn(kChecks),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Recovery, Reports, ::testing::ValuesIn(kRecovery),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Limits, AtMostTenMessagesTheFirstTen) {
  std::string code;
  for (int i = 0; i < 25; ++i) code += "x = ;\ny = 1;\n";
  const std::vector<std::string> got = validate(code);
  // front() and back() below need a list that is not empty.
  ASSERT_EQ(got.size(), 10u);
  EXPECT_EQ(got.front().rfind("Regel 1: ", 0), 0u);
  EXPECT_EQ(got.back().rfind("Regel 19: ", 0), 0u);
}

TEST(Limits, WarningsGiveWayToErrors) {
  // Many comments before the faults: every error is found and shown, and warnings
  // fill only the slots left.
  std::string code;
  for (int i = 0; i < 30; ++i) code += "/* note */\n";
  code += "x = ;\ny = ;\n";
  const std::vector<std::string> got = validate(code);
  ASSERT_EQ(got.size(), 10u);
  EXPECT_EQ(got[0].rfind("Regel 1: waarschuwing:", 0), 0u);
  EXPECT_EQ(got[7].rfind("Regel 8: waarschuwing:", 0), 0u);
  // The errors were given their places first, yet they are shown last: the list stays in line
  // order.
  EXPECT_EQ(got[8].rfind("Regel 31: expressie verwacht", 0), 0u);
  EXPECT_EQ(got[9].rfind("Regel 32: expressie verwacht", 0), 0u);
}

// Warnings, however many come first, do not hide a fault.
TEST(Limits, FaultAfterManyWarningsIsReported) {
  std::string code;
  // Each line draws a warning for the character in its string, twice as many as the list can hold.
  // Cutting off after the first ten messages would leave only warnings.
  for (int i = 0; i < 20; ++i) code += "x = \"\xc3\xa9\";\n";
  code += "if (x\n";
  const std::vector<std::string> got = validate(code);
  ASSERT_EQ(got.size(), 10u);
  // A message without the word 'waarschuwing' is an error; one is enough, wherever it stands.
  EXPECT_TRUE(std::any_of(got.begin(), got.end(), [](const std::string& m) {
    return m.find("waarschuwing") == std::string::npos;
  })) << got.back();
}

// a0 and a1 to a255 make 256 targets, one more than is allowed. The single message shows that the
// excess is reported once.
TEST(Limits, TooManyScatterTargets) {
  std::string code = "{a0";
  for (int i = 1; i < 256; ++i) code += ", a" + std::to_string(i);
  code += "} = args;";
  const std::vector<std::string> got = validate(code);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_NE(got[0].find("te veel doelen"), std::string::npos) << got[0];
}

TEST(Limits, TooManyExceptArms) {
  std::string code = "try\n";
  for (int i = 0; i < 256; ++i) code += "except (E_PERM)\n";
  code += "endtry";
  const std::vector<std::string> got = validate(code);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0],
            "Regel 257: te veel 'except'-takken in een 'try' (hoogstens 255: een 256e "
            "neemt de server aan, maar dan kan hij het werkwoord niet meer tonen)");
}

TEST(Limits, DeepNestingIsAFaultNotACrash) {
  // Each opening nests by another route through the grammar: parentheses, index, list, minus, not,
  // if, assignment and power. A route without its own depth check would use up the stack at 100000
  // levels and end the whole test run.
  for (const char* open :
       {"x = (", "y[", "x = {", "x = -", "x = !", "if (1) ", "x = ", "x = 2 ^ "}) {
    std::string code;
    for (int i = 0; i < 100000; ++i) code += open;
    const std::vector<std::string> got = validate(code);
    ASSERT_FALSE(got.empty()) << open;
    // The depth fault must come first. Everything is still open at the end of the text, but that
    // is not what the user should read about.
    EXPECT_NE(got[0].find("te diep genest"), std::string::npos) << open << ": " << got[0];
  }
}

// The other side of the depth limit: 40 blocks inside each other, each with a condition in many
// parentheses. The parentheses close before the next block opens, so only those of the current
// condition add to the depth of the blocks. A lower limit has to leave room for this.
TEST(Limits, NestingRealCodeUsesIsFine) {
  std::string code;
  for (int i = 0; i < 40; ++i) code += "if (((((((((((x)))))))))))\n";
  for (int i = 0; i < 40; ++i) code += "endif\n";
  EXPECT_TRUE(validate(code).empty());
}

}  // namespace
}  // namespace mooparser::test
