// SPDX-License-Identifier: GPL-3.0-or-later
// The one table of built-in functions: the validator knows exactly the functions that
// have a signature, and the table is fit for the editor's call tips.

#include "MooBuiltins.h"
#include "MooTestSupport.h"
#include "SynHighlighterLambdaMOOKeywords.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

bool validatorKnows(const std::string& name) {
  for (const std::string& message : mooparser::test::validate("x = " + name + "(1);"))
    if (message.find("onbekende ingebouwde functie") != std::string::npos) return false;
  return true;
}

TEST(BuiltinTable, EveryFunctionTheValidatorKnowsHasASignatureAndViceVersa) {
  std::set<std::string> tableNames;
  for (const mooparser::BuiltinFunction& f : mooparser::builtinFunctions()) {
    SCOPED_TRACE(std::string(f.name));
    tableNames.insert(std::string(f.name));
    EXPECT_TRUE(validatorKnows(std::string(f.name)));
  }
  // Every other name the highlighter colours as a built-in is a built-in variable,
  // which the validator does not take as a function either.
  const std::set<std::string> variables = {"args",    "argstr", "caller",  "dobj",
                                           "dobjstr", "iobj",   "iobjstr", "player",
                                           "prepstr", "this",   "verb"};
  for (const TMooKeyword& k : MooKeywords) {
    const std::string word(k.Word);
    if (k.Kind != TMooTokenKind::Builtin || tableNames.count(word)) continue;
    SCOPED_TRACE(word);
    EXPECT_TRUE(variables.count(word));
    EXPECT_FALSE(validatorKnows(word));
  }
  // Functions of other servers, which a 1.8.3 server does not know.
  for (const char* other : {"foo", "notif", "tostring", "endif_x", "read_http", "ftime"})
    EXPECT_FALSE(validatorKnows(other)) << other;
}

TEST(BuiltinTable, EntriesAreFitForCallTips) {
  int withOwnArguments = 0;
  for (const mooparser::BuiltinFunction& f : mooparser::builtinFunctions()) {
    SCOPED_TRACE(std::string(f.name));
    for (char c : f.name) EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_');
    EXPECT_EQ(mooparser::findBuiltin(f.name), &f);
    EXPECT_FALSE(f.description.empty());
    EXPECT_EQ(f.description.find('\n'), std::string_view::npos);
    EXPECT_EQ(f.description.back(), '.');
    EXPECT_TRUE(f.maxArgs == -1 || f.maxArgs >= f.minArgs);
    withOwnArguments += f.arguments == "...";
  }
  // The LambdaMOO 1.8.3 server's 128 and this MOO's 13 own functions; the manual gives
  // no arguments for the last 13.
  EXPECT_EQ(mooparser::builtinFunctions().size(), 141u);
  EXPECT_EQ(withOwnArguments, 13);
  EXPECT_EQ(mooparser::findBuiltin("NoTiFy"), mooparser::findBuiltin("notify"));
  EXPECT_EQ(mooparser::findBuiltin("notif"), nullptr);
  // The suggestions come from the same table.
  EXPECT_EQ(mooparser::nearestBuiltin("notfy"), "notify");
}

}  // namespace
