// SPDX-License-Identifier: GPL-3.0-or-later
// The highlighter's attributes, which token kind draws in which, the change
// notification, and what the highlighter says about itself.

#include "MooTokens.h"
#include "SynHighlighterLambdaMOO.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using enum TMooTokenKind;

// Checks what an editor can ask of the highlighter besides the tokens themselves. Each test builds
// its own TSynLambdaMOOSyn, so a colour changed in one test cannot reach the next. Attributes are
// handed out as plain pointers, and the tests compare addresses as well as values: position, name
// and accessor must all lead to the same object. Changes made through those pointers must reach
// the hooks registered on the highlighter. The last tests cover the file filter and the characters
// that make up a word.
struct AttributeRow {
  std::string Name;
  TSynHighlighterAttributes* (TSynLambdaMOOSyn::*Accessor)() const;
  TColor Foreground;
  TFontStyles Style;
};

constexpr std::uint32_t Navy = 0x000080;
constexpr std::uint32_t Red = 0xFF0000;
constexpr std::uint32_t Blue = 0x0000FF;
constexpr std::uint32_t Green = 0x008000;

TEST(Attributes, ElevenInCreationOrderWithTheirDefaults) {
  // The order of the rows is part of the test: row i must match Attributes()[i], and
  // AttributeIndex must give back i, so Builtin is 0 and Verb is 10.
  const std::vector<AttributeRow> rows = {
      {"Builtin", &TSynLambdaMOOSyn::BuiltinAttri, Navy, fsBold},
      {"BuiltinProp", &TSynLambdaMOOSyn::BuiltinPropAttri, Red, 0},
      {"Escape", &TSynLambdaMOOSyn::EscapeAttri, std::nullopt, 0},
      {"Error", &TSynLambdaMOOSyn::ErrorAttri, Red, 0},
      {"MooTypes", &TSynLambdaMOOSyn::MooTypesAttri, Navy, 0},
      {"ObjectID", &TSynLambdaMOOSyn::ObjectIDAttri, Red, 0},
      {"Identifier", &TSynLambdaMOOSyn::IdentifierAttri, std::nullopt, 0},
      {"Reserved word", &TSynLambdaMOOSyn::KeyAttri, Blue, 0},
      {"Space", &TSynLambdaMOOSyn::SpaceAttri, std::nullopt, 0},
      {"String", &TSynLambdaMOOSyn::StringAttri, Green, 0},
      {"Verb", &TSynLambdaMOOSyn::VerbAttri, std::nullopt, 0},
  };
  TSynLambdaMOOSyn hl;
  const auto& attrs = hl.Attributes();
  // An ASSERT, because the loop indexes attrs by the number of rows and a shorter list would be
  // read past its end.
  ASSERT_EQ(attrs.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const AttributeRow& row = rows[i];
    SCOPED_TRACE(row.Name);
    TSynHighlighterAttributes* attr = attrs[i];
    EXPECT_EQ(attr->Name(), row.Name);
    EXPECT_EQ((hl.*row.Accessor)(), attr);
    EXPECT_EQ(hl.AttributeByName(row.Name), attr);
    EXPECT_EQ(hl.AttributeIndex(attr), static_cast<int>(i));
    EXPECT_EQ(attr->Foreground(), row.Foreground);
    EXPECT_EQ(attr->Background(), std::nullopt);
    EXPECT_EQ(attr->Style(), row.Style);
  }
  EXPECT_EQ(hl.AttributeByName("Null"), nullptr);
  EXPECT_EQ(hl.AttributeIndex(nullptr), -1);
}

// Twelve kinds share eleven attributes: Other has none of its own, so the digit 1 draws as
// Identifier. StartLine already stands on the first token, so its kind can be asked for without
// calling NextToken.
TEST(Attributes, EachTokenKindDrawsInItsAttribute) {
  struct Row {
    const char* Line;
    TMooTokenKind Kind;
    const char* Attribute;
  };
  const Row rows[] = {
      {"player", Builtin, "Builtin"},
      {"$x", BuiltinProp, "BuiltinProp"},
      {"\\n", Escape, "Escape"},
      {"E_PERM", Error, "Error"},
      {"LIST", MooTypes, "MooTypes"},
      {"#1", ObjectID, "ObjectID"},
      {"foo", Identifier, "Identifier"},
      {"while", Key, "Reserved word"},
      {" ", Space, "Space"},
      {"\"s\"", String, "String"},
      {"1", Other, "Identifier"},
      {":v", Verb, "Verb"},
  };
  TSynLambdaMOOSyn hl;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Line);
    hl.StartLine(row.Line, 0);
    ASSERT_EQ(hl.TokenKind(), static_cast<int>(row.Kind));
    // Stops the test on null, since the next check dereferences the result.
    ASSERT_NE(hl.TokenAttribute(), nullptr);
    EXPECT_EQ(hl.TokenAttribute()->Name(), row.Attribute);
  }
  hl.StartLine("", 0);
  EXPECT_EQ(hl.TokenAttribute(), nullptr);
}

TEST(Attributes, DefaultAttributesByRole) {
  TSynLambdaMOOSyn hl;
  EXPECT_EQ(hl.DefaultAttribute(SYN_ATTR_IDENTIFIER), hl.IdentifierAttri());
  EXPECT_EQ(hl.DefaultAttribute(SYN_ATTR_KEYWORD), hl.KeyAttri());
  EXPECT_EQ(hl.DefaultAttribute(SYN_ATTR_STRING), hl.StringAttri());
  EXPECT_EQ(hl.DefaultAttribute(SYN_ATTR_WHITESPACE), hl.SpaceAttri());
  for (int index : {-1, 0, 5, 6, 100}) EXPECT_EQ(hl.DefaultAttribute(index), nullptr) << index;
}

TEST(Attributes, ChangesRunTheChangeHooks) {
  TSynLambdaMOOSyn hl;
  int first = 0;
  int second = 0;
  const int firstId = hl.AddChangeHook([&] { ++first; });
  hl.AddChangeHook([&] { ++second; });

  hl.StringAttri()->SetForeground(0x123456);
  hl.KeyAttri()->SetStyle(fsItalic | fsUnderline);
  hl.SpaceAttri()->SetBackground(0xFFFFFF);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(second, 3);

  // Setting what is already there is no change.
  hl.StringAttri()->SetForeground(0x123456);
  hl.BuiltinAttri()->SetStyle(fsBold);
  EXPECT_EQ(first, 3);

  // From here only the second hook counts: clearing a colour that is not set changes nothing, and
  // the switch to Red takes second from 3 to 4.
  hl.RemoveChangeHook(firstId);
  hl.VerbAttri()->SetForeground(std::nullopt);  // already none
  hl.VerbAttri()->SetForeground(Red);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(second, 4);
}

TEST(Attributes, AHookMayRemoveItselfWhileRunning) {
  TSynLambdaMOOSyn hl;
  int calls = 0;
  int id = 0;
  // The lambda must capture id by reference: AddChangeHook returns the number only after the
  // lambda exists, so a copy would still hold 0 and remove the wrong hook.
  id = hl.AddChangeHook([&] {
    ++calls;
    hl.RemoveChangeHook(id);
  });
  hl.ErrorAttri()->SetForeground(Blue);
  hl.ErrorAttri()->SetForeground(Green);
  EXPECT_EQ(calls, 1);
}

TEST(Attributes, PublishedSetterTakesOverColoursAndStyleOnly) {
  TSynLambdaMOOSyn hl;
  int changes = 0;
  hl.AddChangeHook([&] { ++changes; });
  TSynHighlighterAttributes replacement("Other name");
  replacement.SetForeground(Green);
  replacement.SetBackground(Blue);
  replacement.SetStyle(fsStrikeOut);
  TSynHighlighterAttributes* before = hl.ObjectIDAttri();
  // The setter writes into the existing object, so pointers fetched earlier stay valid and the
  // name is kept. Foreground, background and style all differ from the defaults here, yet the hook
  // runs once for the whole call, and not at all when the same values are set again.
  hl.SetObjectIDAttri(replacement);
  EXPECT_EQ(hl.ObjectIDAttri(), before);
  EXPECT_EQ(before->Name(), "ObjectID");
  EXPECT_EQ(before->Foreground(), Green);
  EXPECT_EQ(before->Background(), Blue);
  EXPECT_EQ(before->Style(), fsStrikeOut);
  EXPECT_EQ(changes, 1);
  hl.SetObjectIDAttri(replacement);
  EXPECT_EQ(changes, 1);
}

TEST(Identity, WhatTheHighlighterSaysAboutItself) {
  TSynLambdaMOOSyn hl;
  EXPECT_EQ(hl.LanguageName(), "LambdaMOO");
  EXPECT_EQ(hl.SampleText(), "Sample source for: \r\nSyntax Parser/Highlighter");
  EXPECT_EQ(hl.DefaultFilter, "All files (*.*)|*.*");
  EXPECT_TRUE(hl.Enabled);
  EXPECT_FALSE(hl.FilterIsStored());
  // The comparison with the default is exact: the last entry differs only by a trailing blank and
  // still counts as a filter to store.
  for (const char* filter : {"", "MOO files (*.moo)|*.moo", "All files (*.*)|*.* "}) {
    hl.DefaultFilter = filter;
    EXPECT_TRUE(hl.FilterIsStored()) << filter;
  }
  hl.DefaultFilter = "All files (*.*)|*.*";
  EXPECT_FALSE(hl.FilterIsStored());
}

TEST(Identity, EditorWordsAreRunsOfLettersAndUnderscores) {
  TSynLambdaMOOSyn hl;
  const bool* ident = hl.IdentifierChars();
  std::string wordChars;
  // Walking the byte values upwards fixes the order of the expected string: A to Z (65 to 90),
  // underscore (95), a to z (97 to 122). Digits are absent, so they do not belong to a word.
  for (int c = 0; c < 256; ++c)
    if (ident[c] && hl.WordBreakChars().find(static_cast<char>(c)) == std::string::npos)
      wordChars += static_cast<char>(c);
  EXPECT_EQ(wordChars, "ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz");
}

}  // namespace
