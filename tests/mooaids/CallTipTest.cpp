// SPDX-License-Identifier: GPL-3.0-or-later
// Call tips: which built-in call the caret is in and at which argument, through nested
// calls, lists and strings; and the tip text with the current argument marked.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "MooCallTip.h"

namespace {

// The context at the "|" of `text` (the "|" itself removed), as "name:argument" or "".
std::string ContextAt(std::string text) {
  // Each row must hold a "|": without one, find() gives npos and erase() throws. The first "|" is
  // taken as the caret, so no row can use the || operator ahead of it.
  const size_t caret = text.find('|');
  text.erase(caret, 1);
  const mooaids::CallContext c = mooaids::callContextAt(text, int(caret));
  if (!c.function) return "";
  // The name is cut from the text at nameStart and lower-cased, since a call may be typed in any
  // case while the function's own name is compared as it stands. In "x = NOTIFY  (player,"
  // nameStart has to be 4, which yields "notify".
  std::string name = text.substr(size_t(c.nameStart), c.function->name.size());
  for (char& ch : name) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  EXPECT_EQ(name, c.function->name);
  // The paren has a position of its own because blanks or a comment may part it from the name: in
  // the same row it is at 12, not right behind the name at 10.
  EXPECT_EQ(text[size_t(c.paren)], '(');
  return std::string(c.function->name) + ":" + std::to_string(c.argument);
}

// Arguments count from 0, and only commas directly inside the call move the count. In
// "setadd(x[1..2], {a, b}[1], " there are three commas, but the one in the braces belongs to the
// list, so the result is 2.
TEST(CallTip, ContextFollowsTheArgumentBeingTyped) {
  struct Row {
    const char* name;
    const char* text;
    // An empty string stands for a null function, meaning that no tip is due at the caret.
    const char* expected;
  };
  // An inner verb call does not hide the built-in around it: in "tostr(this:name(1, " the comma
  // belongs to name(), so tostr stays at argument 0. An unknown function with no built-in around
  // it yields nothing.
  const Row rows[] = {
      {"just opened", "notify(|", "notify:0"},
      {"second argument", "notify(player, |", "notify:1"},
      {"third", "  notify(player, \"hi\", |", "notify:2"},
      {"name in any case, blanks before (", "x = NOTIFY  (player,|", "notify:1"},
      {"nested call is the innermost", "notify(player, tostr(x, |", "tostr:1"},
      {"back in the outer call after )", "notify(player, tostr(x, y), |", "notify:2"},
      {"after the last )", "notify(player, tostr(x))|", ""},
      {"( and , in a string do not count", "notify(player, \"a (b, c\", |", "notify:2"},
      {"escaped quote keeps the string open", "notify(\"a\\\", (\" |", "notify:0"},
      {"caret inside a string argument", "match(s, \"%(x|", "match:1"},
      {"commas in a list belong to the list", "listappend({1, 2, 3}, |", "listappend:1"},
      {"commas in an index too", "setadd(x[1..2], {a, b}[1], |", "setadd:2"},
      {"grouping paren inside a call", "max(1, (2 + |", "max:1"},
      {"verb call is no built-in", "player:notify(|", ""},
      {"verb call inside a built-in call", "tostr(this:name(1, |", "tostr:0"},
      {"property named like a function", "x.length(|", ""},
      {"$ reference", "$length(|", ""},
      {"unknown function", "foo(1, |", ""},
      {"keyword with parentheses", "if (length(x) > |", ""},
      {"stray ) closes nothing", "length(x)) + index(s, |", "index:1"},
      {"not in a call", "x = 1 + |", ""},
      {"( and , in a comment do not count", "notify(player, /* tostr(1, */ |", "notify:1"},
      {"comment between name and (", "notify /* to whom */ (|", "notify:0"},
      {"caret in a comment", "notify(player, /* a |", ""},
      {"an even run of stars closes no comment", "notify(/* a **/ |", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(ContextAt(r.text), r.expected);
  }
}

TEST(CallTip, ALineThatStartsInAComment) {
  const std::string line = "still comment ( */ tostr(1, ";
  const mooaids::CallContext c =
      mooaids::callContextAt(line, int(line.size()), mooaids::TextState::Comment);
  ASSERT_NE(c.function, nullptr);
  EXPECT_EQ(c.function->name, "tostr");
  EXPECT_EQ(c.argument, 1);
  // The same call yields nothing when the comment it starts in is never closed.
  EXPECT_EQ(mooaids::callContextAt("tostr(1, ", 9, mooaids::TextState::Comment).function, nullptr);
  // After the end of the text (a 0xFF on an earlier line) nothing is code any more.
  EXPECT_EQ(mooaids::callContextAt("*/ tostr(1, ", 12, mooaids::TextState::Ended).function,
            nullptr);
}

// The mark is a half-open range, from highlightStart up to but not including highlightEnd. Where
// nothing is to be marked both must be equal and still lie within the text, since substr() throws
// for a start past its end.
TEST(CallTip, TextMarksTheCurrentArgument) {
  struct Row {
    const char* function;
    int argument;
    const char* marked;  // the marked part of the tip's first line
  };
  const Row rows[] = {
      {"notify", 0, "conn"},
      {"notify", 1, "string"},
      {"notify", 2, "no-flush"},
      {"notify", 3, ""},  // one argument too many: nothing marked
      {"max", 0, "x"},
      {"max", 4, "x"},  // "..." repeats x
      {"call_function", 3, "arg"},
      {"verb_code", 3, "indent"},
      {"task_id", 0, ""},  // takes no arguments
      {"isa", 1, "..."},   // this MOO's own: arguments unknown
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.function) + " " + std::to_string(r.argument));
    const mooparser::BuiltinFunction* f = mooparser::findBuiltin(r.function);
    ASSERT_NE(f, nullptr);
    const mooaids::CallTip tip = mooaids::callTip(*f, r.argument);
    EXPECT_EQ(
        tip.text.substr(size_t(tip.highlightStart), size_t(tip.highlightEnd - tip.highlightStart)),
        r.marked);
  }
  const mooaids::CallTip tip = mooaids::callTip(*mooparser::findBuiltin("match"), 0);
  // The signature is the tip's whole first line, with optional arguments in brackets. All that
  // follows the first line break must be the description, unchanged.
  EXPECT_EQ(tip.text.substr(0, tip.text.find('\n')), "match(subject, pattern [, case-matters])");
  EXPECT_EQ(tip.text.substr(tip.text.find('\n') + 1), mooparser::findBuiltin("match")->description);
}

}  // namespace
