// SPDX-License-Identifier: GPL-3.0-or-later
// The formatter: hand cases of every statement kind and the server's quirks,
// written messily, against what a LambdaMOO 1.8.3 server lists for them; the
// comments it keeps; local-edit files; faulty code; where the caret goes.
#include "MooFormatter.h"
#include "MooTestSupport.h"

#include <gtest/gtest.h>

namespace mooparser::test {
namespace {

// Runs MOO source through format and compares the result with exact expected text. Two tables of
// cases feed one parameterized test body: one holds listings in the server's style, the other
// holds comments and local-edit lines that must survive. That body also formats its own output a
// second time, so a new row needs an expected text that is itself a fixed point of the formatter.
// Separate tests then cover what a table row cannot express: refusal of faulty code, tolerance of
// many warnings, and the map from source lines to formatted lines.
struct FormatCase {
  const char* name;
  const char* code;
  const char* listed;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of FormatCase. Without it a failing case would be shown as the raw bytes of three pointers
// instead of the row's name.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

// Empty because the rows need no shared set-up. Both instantiations below attach to this fixture,
// so a change to its test body affects the server listings and the kept-text cases alike.
class Formats : public ::testing::TestWithParam<FormatCase> {};

// Formats as listed, and formatting the result again changes nothing.
TEST_P(Formats, AsListedAndStable) {
  const MooFormatted once = format(GetParam().code);
  // Stops the case here on a refusal, with the fault in the message, since there would be no
  // formatted text worth comparing or formatting again.
  ASSERT_TRUE(once.ok) << once.fault;
  // Compares every byte, including indentation and the final line break. A mismatch does not end
  // the case, so the stability check below still reports its own result.
  EXPECT_EQ(once.text, GetParam().listed);
  // Reads back the output, not the original code, which shows that the listing is itself valid
  // input. For instance (5).foo is listed as 5 .foo, and the space must survive this second
  // reading, because a number may also end in a dot, as 1. does in NumbersAsStored.
  const MooFormatted twice = format(once.text);
  ASSERT_TRUE(twice.ok) << twice.fault;
  // Measured against the first result rather than the expected listing, so a wrong listing that is
  // at least stable fails once, above, and not here as well.
  EXPECT_EQ(twice.text, once.text);
}

// Expected listings as the server's own parser and unparser print them.
const FormatCase kServerListings[] = {
    {"IfElseifElseMessy", R"moo(IF(a)x=1;ELSEIF(b)y=2;ElSe z=3;ENDIF)moo",
     R"moo(if (a)
  x = 1;
elseif (b)
  y = 2;
else
  z = 3;
endif
)moo"},
    {"EmptyElseIsDropped",
     R"moo(if (a) x; else endif
if (b) else ; endif)moo",
     R"moo(if (a)
  x;
endif
if (b)
endif
)moo"},
    {"EmptyArmsKept",
     R"moo(if (a) elseif (b) endif
try except (ANY) endtry
try finally endtry)moo",
     R"moo(if (a)
elseif (b)
endif
try
except (ANY)
endtry
try
finally
endtry
)moo"},
    {"IfInsideElseStaysNested", R"moo(if (a) x; else if (b) y; endif endif)moo",
     R"moo(if (a)
  x;
else
  if (b)
    y;
  endif
endif
)moo"},
    {"ForListAndRange",
     R"moo(for x in(l) continue;endfor for i in [1..length(l)] break; endfor)moo",
     R"moo(for x in (l)
  continue;
endfor
for i in [1..length(l)]
  break;
endfor
)moo"},
    {"WhileNamedAndNot",
     R"moo(while(x>0)x=x-1;endwhile
while LOOP (1)
break loop;
continue Loop;
endwhile)moo",
     R"moo(while (x > 0)
  x = x - 1;
endwhile
while loop (1)
  break loop;
  continue loop;
endwhile
)moo"},
    {"ForkNamedAndNot",
     R"moo(fork(0)notify(player,"x");endfork fork T (5 * 60) return; endfork)moo",
     R"moo(fork (0)
  notify(player, "x");
endfork
fork T (5 * 60)
  return;
endfork
)moo"},
    {"TryExceptArms",
     R"moo(try x = y / 0; except e (E_DIV, e_perm) return e[1]; except (@codes) ; except (ANY) raise(E_INVARG); endtry)moo",
     R"moo(try
  x = y / 0;
except e (E_DIV, E_PERM)
  return e[1];
except (@codes)
except (ANY)
  raise(E_INVARG);
endtry
)moo"},
    {"TryFinally",
     R"moo(try
  x = 1;
finally
  x = 2;
ENDTRY)moo",
     R"moo(try
  x = 1;
finally
  x = 2;
endtry
)moo"},
    {"ReturnsBreaksEmptyStatements", R"moo(;;return;;return 1;;;)moo",
     R"moo(return;
return 1;
)moo"},
    {"OneStatementPerLine",
     R"moo(x = 1; y = 2; z = {x,
  y};)moo",
     R"moo(x = 1;
y = 2;
z = {x, y};
)moo"},
    {"StatementBrokenOverLines",
     R"moo(x =
  a
  +
  b
  ;)moo",
     R"moo(x = a + b;
)moo"},
    {"ParenthesesByPrecedence",
     R"moo(x = (a + b) * c;
w = a - b - c;
y = a + (b + c);
z = (a || b) && c;
v = (x = y);
u = (((a)));
t = -(-x);
s = (-2) ^ 2;
r = 2 ^ (3 ^ 4);
q = (2 ^ 3) ^ 4;
p = -(x ^ 2);
o = (!x).y;
n = !(a && b);
m = a < (b < c);
l = (a < b) < c;
k = (x + 1)[2];
j = (x = 1) + 2;)moo",
     R"moo(x = (a + b) * c;
w = a - b - c;
y = a + (b + c);
z = a || b && c;
v = x = y;
u = a;
t = --x;
s = -2 ^ 2;
r = 2 ^ 3 ^ 4;
q = (2 ^ 3) ^ 4;
p = -(x ^ 2);
o = (!x).y;
n = !(a && b);
m = a < (b < c);
l = a < b < c;
k = (x + 1)[2];
j = (x = 1) + 2;
)moo"},
    {"ConditionalNesting",
     R"moo(a = x ? (y ? 1 | 2) | 3;
b = x ? 1 | (y ? 2 | 3);
c = (x ? 1 | 2) ? 3 | 4;
d = x ? y = 1 | (z = 2);)moo",
     R"moo(a = x ? y ? 1 | 2 | 3;
b = x ? 1 | (y ? 2 | 3);
c = (x ? 1 | 2) ? 3 | 4;
d = x ? y = 1 | (z = 2);
)moo"},
    {"NumbersAsStored",
     R"moo(x = {1.50, 1e10, 1.0E-3, 1., .5, 1e-5, 1e15, 1e14, 0.1, 123456789012, 2147483648, -2147483648, 1.23456789012345678, 007};)moo",
     R"moo(x = {1.5, 10000000000.0, 0.001, 1.0, 0.5, 1e-05, 1e+15, 100000000000000.0, 0.1, -1097262572, -2147483648, -2147483648, 1.23456789012346, 7};
)moo"},
    {"NegativeLiteralsFold", R"moo(x = {-(-5), - 5, -(5), --5, -1.5, -(0.0), -x, --x};)moo",
     R"moo(x = {5, -5, -5, 5, -1.5, -0.0, -x, --x};
)moo"},
    {"StringsAsStored", R"moo(x = {"a\tb", "q\"uote", "back\\slash", ""};)moo",
     R"moo(x = {"atb", "q\"uote", "back\\slash", ""};
)moo"},
    {"ObjectsAndErrors", R"moo(x = {#0, #007, #-1, E_perm, e_Propnf, E_NONE};)moo",
     R"moo(x = {#0, #7, #-1, E_PERM, E_PROPNF, E_NONE};
)moo"},
    {"SystemReferences",
     R"moo($foo = #0.bar + #0:baz(1) + #0.("qux") + #0:("quux")();
#0.("not a name") = #00.x;)moo",
     R"moo($foo = $bar + $baz(1) + $qux + $quux();
#0.("not a name") = $x;
)moo"},
    {"PropertyAndVerbNames",
     R"moo(x.("name") = x:("verb")() + x.("for") + x.("1a") + x.("na\me") + x.(y) + x:(y)();)moo",
     R"moo(x.name = x:verb() + x.("for") + x.("1a") + x.name + x.(y) + x:(y)();
)moo"},
    {"IntegerBeforeDot", R"moo(x = (5).foo + (-2).bar + 1.5.baz + (5):verb();)moo",
     R"moo(x = 5 .foo + -2 .bar + 1.5.baz + 5:verb();
)moo"},
    {"ScatteringAssignments",
     R"moo({a, ?b = 1, @c} = args;
{ x , y } = args;
{?z} = args;)moo",
     R"moo({a, ?b = 1, @c} = args;
{x, y} = args;
{?z} = args;
)moo"},
    {"CatchExpressions",
     R"moo(x = `x.y ! E_PROPNF => 0';
y = `this:foo() ! ANY';
z = `a ! E_PERM, E_TYPE => b + 1' + 1;)moo",
     R"moo(x = `x.y ! E_PROPNF => 0';
y = `this:foo() ! ANY';
z = `a ! E_PERM, E_TYPE => b + 1' + 1;
)moo"},
    {"IndexesRangesAndLength",
     R"moo(x = y[1][$];
z = y[2..$ - 1];
y[1][2] = 3;
x.y[1] = 3;
x[1..2] = "ab";)moo",
     R"moo(x = y[1][$];
z = y[2..$ - 1];
y[1][2] = 3;
x.y[1] = 3;
x[1..2] = "ab";
)moo"},
    {"SplicesAndLists",
     R"moo(x = {1, @y, {}, {{}}};
notify(@args);)moo",
     R"moo(x = {1, @y, {}, {{}}};
notify(@args);
)moo"},
    {"BuiltinNamesInLowerCase",
     R"moo(NOTIFY(Player, ToStr(1));
CALLERS();)moo",
     R"moo(notify(player, tostr(1));
callers();
)moo"},
    {"VariablesSpelledAsFirstMet",
     R"moo(Count = 0;
count = count + 1;
return COUNT + num + Player + THIS;)moo",
     R"moo(Count = 0;
Count = Count + 1;
return Count + NUM + player + this;
)moo"},
    {"LoopVariableMetAfterItsBody",
     R"moo(for i in (l)
  I = 1;
endfor
while x (1) X = 2; endwhile)moo",
     R"moo(for I in (l)
  I = 1;
endfor
while X (1)
  X = 2;
endwhile
)moo"},
    {"ExceptVariableMetAfterItsArm",
     R"moo(try
except E (ANY)
  e = 1;
endtry)moo",
     R"moo(try
except e (ANY)
  e = 1;
endtry
)moo"},
    {"OptionalTargetMetAfterItsDefault", R"moo({?Val = val} = args;)moo",
     R"moo({?val = val} = args;
)moo"},
    {"KeywordCase",
     R"moo(IF (1) WHILE (0) BREAK; ENDWHILE ElseIf (2) FOR x IN ({}) CONTINUE; ENDFOR ELSE TRY FORK (0) ENDFORK EXCEPT (Any) RETURN; ENDTRY ENDIF)moo",
     R"moo(if (1)
  while (0)
    break;
  endwhile
elseif (2)
  for x in ({})
    continue;
  endfor
else
  try
    fork (0)
    endfork
  except (ANY)
    return;
  endtry
endif
)moo"},
    {"InAndComparisons",
     R"moo(x = a in b in c;
y = a == b != c < d <= e > f >= g;
z = !a in b;)moo",
     R"moo(x = a in b in c;
y = a == b != c < d <= e > f >= g;
z = !a in b;
)moo"},
    {"LogicalChains",
     R"moo(x = a && b || c;
y = a || (b || c);
z = a && (b && c);)moo",
     R"moo(x = a && b || c;
y = a || (b || c);
z = a && (b && c);
)moo"},
    {"StringStatementKept",
     R"moo("A note the server keeps.";
return;)moo",
     R"moo("A note the server keeps.";
return;
)moo"},
    {"DeepIndentation",
     R"moo(if (a) if (b) while (c) for x in (d) fork (0) try x; except (ANY) endtry endfork endfor endwhile endif endif)moo",
     R"moo(if (a)
  if (b)
    while (c)
      for x in (d)
        fork (0)
          try
            x;
          except (ANY)
          endtry
        endfork
      endfor
    endwhile
  endif
endif
)moo"},
};

// The lambda turns a row's name into the last part of the test name, as in
// ServerListing/Formats.AsListedAndStable/EmptyElseIsDropped. GoogleTest accepts only letters,
// digits and underscores there, and no name twice within one table.
INSTANTIATE_TEST_SUITE_P(ServerListing, Formats, ::testing::ValuesIn(kServerListings),
                         [](const auto& info) { return std::string(info.param.name); });

// What the server drops but the user wrote stays: each comment on a line of its
// own, indented like what follows it (inside a block's end: like the block's
// body), in its order.
const FormatCase kKeptText[] = {
    {"CommentsBeforeAndBetweenStatements", "/* head */\nx = 1; /* after x */ y = 2;\n",
     "/* head */\nx = 1;\n/* after x */\ny = 2;\n"},
    {"CommentsAtTheEndsOfBodies",
     "if (a)\n  x; /* end of then */\nelse /* in else */ y;\n /* end of else */ endif\n/* tail */",
     "if (a)\n  x;\n  /* end of then */\nelse\n  /* in else */\n  y;\n  /* end of else */\nendif\n"
     "/* tail */\n"},
    {"CommentInAnEmptyElse", "if (a) x; else /* nothing yet */ endif",
     "if (a)\n  x;\n  /* nothing yet */\nendif\n"},
    {"CommentInsideAStatementGoesAfterIt", "x = 1 + /* one */ 2;\nreturn x;",
     "x = 1 + 2;\n/* one */\nreturn x;\n"},
    {"CommentInABlockHead", "while (a /* why */)\n x;\nendwhile",
     "while (a)\n  /* why */\n  x;\nendwhile\n"},
    {"MultiLineCommentKeepsItsLines", "if (1)\n  /* first\n     second */ x = 1;\nendif",
     "if (1)\n  /* first\n     second */\n  x = 1;\nendif\n"},
    {"TwoCommentsOnALine", "/* a */ /* b */ x;", "/* a */\n/* b */\nx;\n"},
    {"OnlyAComment", "  /* only */  ", "/* only */\n"},
    {"CommentMarksInAStringAreText", "x = \"/* not */\";", "x = \"/* not */\";\n"},
    {"CharactersTheServerDropsStay", "x = \"caf\xc3\xa9\";", "x = \"caf\xc3\xa9\";\n"},
    {"EmptyProgram", "\n  \n", ""},
    {"LocalEditFileKeepsItsFirstAndLastLine", "@program #12:go this none this\nIF(a) x; endif\n.\n",
     "@program #12:go this none this\nif (a)\n  x;\nendif\n.\n"},
    {"LocalEditFileWithOnlyAComment", "@program #1:v\n/* todo */\n.",
     "@program #1:v\n/* todo */\n.\n"},
};

// These rows go through the same two passes, so a comment that was moved must stay put when read
// again: the one lifted out of x = 1 + 2 lands on the next line and remains there. EmptyProgram
// also shows that an empty text can come with ok set, so callers have to look at ok to recognise a
// refusal.
INSTANTIATE_TEST_SUITE_P(KeptText, Formats, ::testing::ValuesIn(kKeptText),
                         [](const auto& info) { return std::string(info.param.name); });

// Faulty code is never formatted: the first fault, as the check reports it.
TEST(Formatter, RefusesFaultyCodeWithTheFirstFault) {
  // Four ways to fail: a block without its endif, an assignment without a value after two complete
  // lines, a comment that is never closed, and a string still open at the end of its line.
  for (const char* code : {"if (a)\n  x;\n", "x = 1;\nreturn foo(1);\ny = ;\n",
                           "/* open comment\nx = 1;\n", "x = \"no end;\n"}) {
    const MooFormatted result = format(code);
    // Expectations rather than assertions, so one bad snippet does not keep the others from being
    // tried; the streamed code tells which one failed.
    EXPECT_FALSE(result.ok) << code;
    // Nothing is handed out for the part before the fault either: the second snippet starts with a
    // complete x = 1; and still has to give an empty text.
    EXPECT_TRUE(result.text.empty()) << code;
    // Ties the formatter's message to the first entry of validate, wording included. A snippet
    // added to the list must make validate report something, because front() needs a non-empty
    // result.
    EXPECT_EQ(result.fault, validate(code).front()) << code;
  }
}

// Warnings (here: characters the server drops from strings) do not cut the program short,
// however many there are.
TEST(Formatter, ReadsOnPastManyWarnings) {
  // Input and expected listing grow in step, one statement per round: the input stays on a single
  // line, the listing gets a line for each statement.
  std::string code, listed;
  for (int i = 0; i < 30; ++i) {
    // The two escaped bytes are one accented letter in UTF-8. A hex escape runs on as long as hex
    // digits follow; here the escaped quote ends it.
    code += "x=\"\xc3\xa9\";";
    // The bytes are expected back unchanged, while the added spaces and line break prove that the
    // statement was formatted and not just copied.
    listed += "x = \"\xc3\xa9\";\n";
  }
  const MooFormatted result = format(code);
  ASSERT_TRUE(result.ok) << result.fault;
  // Compares the whole listing, so a reading that gave up partway would show as missing lines at
  // the end.
  EXPECT_EQ(result.text, listed);
}

// Each statement's line in the text, and where it went.
TEST(Formatter, PlacesFollowTheStatements) {
  const MooFormatted result = format("x = 1; y = 2;\nif (a) /* c */ z = 3;\nendif\n");
  ASSERT_TRUE(result.ok);
  // The target line numbers below only mean something for exactly this text, so a difference here
  // ends the test.
  ASSERT_EQ(result.text, "x = 1;\ny = 2;\nif (a)\n  /* c */\n  z = 3;\nendif\n");
  const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 0}, {0, 1}, {1, 2},
                                                             {1, 3}, {1, 4}, {2, 5}};
  // Copied into plain pairs, which can be compared and printed by GoogleTest as they are. The
  // vectors must also agree in order, so the places have to follow the formatted text from top to
  // bottom.
  std::vector<std::pair<int32_t, int32_t>> actual;
  for (const MooFormatted::Place& p : result.places) actual.emplace_back(p.from, p.to);
  EXPECT_EQ(actual, expected);
}

}  // namespace
}  // namespace mooparser::test
