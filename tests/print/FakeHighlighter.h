// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A small highlighter for the print tests: cuts a line into runs of blanks and runs of
// other characters. "if" and "endif" are keywords (red, bold), a word in double quotes a
// string (blue on yellow), "plain" has an attribute without colours, "?" has no
// attribute. "/*" opens a comment (green) that lasts, across lines, up to "*/".

#include "SynHighlighter.h"

#include <cstring>

class FakeHighlighter : public TSynCustomHighlighter {
public:
  TSynHighlighterAttributes Key{"Key"};
  TSynHighlighterAttributes Str{"String"};
  TSynHighlighterAttributes Plain{"Plain"};
  TSynHighlighterAttributes Comment{"Comment"};
  TSynHighlighterAttributes Space{"Space"};

  // Lines the highlighter was started on, in order, and the state each began in.
  std::vector<std::pair<int, std::uintptr_t>> Started;

  FakeHighlighter() {
    Key.SetForeground(0xFF0000);
    Key.SetStyle(fsBold);
    Str.SetForeground(0x0000FF);
    Str.SetBackground(0xFFFF00);
    Comment.SetForeground(0x008000);
    Comment.SetStyle(fsItalic);
  }

  void StartLine(const char* text, std::int32_t index) override {
    Started.emplace_back(index, FState);
    FText = text;
    FEnd = 0;
    NextToken();
  }
  void NextToken() override {
    FStart = FEnd;
    FAttr = nullptr;
    if (!FText[FStart]) return;
    const bool blank = FText[FStart] == ' ';
    while (FText[FEnd] && (FText[FEnd] == ' ') == blank) ++FEnd;
    const std::string t = TokenText();
    if (t == "/*") FState = 1;
    if (FState == 1) {
      if (t == "*/") FState = 0;
      FAttr = &Comment;
    } else if (blank) {
      FAttr = &Space;
    } else if (t == "if" || t == "endif") {
      FAttr = &Key;
    } else if (t.size() >= 2 && t.front() == '"' && t.back() == '"') {
      FAttr = &Str;
    } else if (t == "plain") {
      FAttr = &Plain;
    }
  }
  bool AtLineEnd() const override { return !FText[FStart]; }
  std::string TokenText() const override { return std::string(FText + FStart, FEnd - FStart); }
  std::int32_t TokenStart() const override { return FStart; }
  std::int32_t TokenKind() const override { return 0; }
  TSynHighlighterAttributes* TokenAttribute() const override { return FAttr; }
  std::uintptr_t LineState() const override { return FState; }
  void SetLineState(std::uintptr_t value) override { FState = value; }
  void ResetLineState() override { FState = 0; }

  TSynHighlighterAttributes* DefaultAttribute(int) const override { return nullptr; }
  const bool* IdentifierChars() const override { return FIdent; }
  std::string LanguageName() const override { return "Fake"; }
  std::string SampleText() const override { return {}; }
  bool FilterIsStored() const override { return false; }

private:
  const char* FText = "";
  std::int32_t FStart = 0;
  std::int32_t FEnd = 0;
  std::uintptr_t FState = 0;
  TSynHighlighterAttributes* FAttr = nullptr;
  bool FIdent[256] = {};
};
