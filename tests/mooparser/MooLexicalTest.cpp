// SPDX-License-Identifier: GPL-3.0-or-later
// The server's reading of strings and comments, as its three readers see it: the
// validator's lexer (its tokens and messages), the formatter's comment finder (the
// comments it keeps) and the editing aids' line scan (the code it reads for block words).
// One table; every row holds for all three, so they cannot drift apart again.
#include "MooCommentFinder.h"
#include "MooDiagnostics.h"
#include "MooLexer.h"
#include "MooLineScan.h"
#include "MooTestSupport.h"

#include <gtest/gtest.h>

namespace mooparser::test {
namespace {

struct LexicalCase {
  const char* name;
  const char* text;
  const char* tokens;    // the lexer's tokens, joined by " "
  const char* comments;  // the comment finder's comments, joined by " | "
  const char* code;      // the line scan's code stretches, joined by "|", lines by "\n"
  const char* message;   // a part of one of the lexer's messages; "" for any
};

void PrintTo(const LexicalCase& c, std::ostream* os) { *os << c.name; }

std::string tokensOf(std::span<const std::string_view> lines, std::string& messages) {
  MooDiagnostics diagnostics;
  MooLexer lexer(lines, 1, diagnostics);
  std::string out;
  for (Token t = lexer.next(); t.kind != Tok::Eof; t = lexer.next()) {
    if (!out.empty()) out += ' ';
    out += lexer.text(t);
  }
  for (const std::string& m : diagnostics.finish()) messages += m + "\n";
  return out;
}

std::string commentsOf(std::span<const std::string_view> lines) {
  std::string out;
  for (const MooComment& c : MooCommentFinder::find(lines)) {
    if (!out.empty()) out += " | ";
    for (uint32_t l = c.line; l <= c.endLine; ++l) {
      const std::string_view line = lines[l];
      const std::size_t from = l == c.line ? c.column : 0;
      const std::size_t to = l == c.endLine ? c.endColumn : line.size();
      out += std::string(line.substr(from, to - from)) + (l < c.endLine ? "\n" : "");
    }
  }
  return out;
}

std::string codeOf(std::span<const std::string_view> lines) {
  std::string out;
  mooaids::TextState state = mooaids::TextState::Code;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    if (l > 0) out += "\n";
    bool first = true;
    state = mooaids::forEachCodeStretch(lines[l], state, [&](int start, int end) {
      if (!first) out += '|';
      out += lines[l].substr(std::size_t(start), std::size_t(end - start));
      first = false;
    });
  }
  return out;
}

class LexicalRules : public ::testing::TestWithParam<LexicalCase> {};

TEST_P(LexicalRules, AllThreeReadersAgree) {
  const LexicalCase& c = GetParam();
  const std::vector<std::string> lines = splitLines(c.text);
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  std::string messages;
  EXPECT_EQ(tokensOf(views, messages), c.tokens);
  EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
  EXPECT_EQ(commentsOf(views), c.comments);
  EXPECT_EQ(codeOf(views), c.code);
}

// The rows marked "before:" are where the comment finder and the line scan, each with a
// reading of its own, answered otherwise than the lexer.
INSTANTIATE_TEST_SUITE_P(
    Rows, LexicalRules,
    ::testing::Values(
        LexicalCase{"a backslash takes the quote and the backslash after it",
                    R"(x = "a \" /* b \\"; y)", R"(x = "a \" /* b \\" ; y)", "",
                    R"(x = "a \" /* b \\"; y)", ""},
        LexicalCase{"an escaped last quote leaves the string open to the line end",
                    R"(x = "a \"; /* b */)", R"(x = "a \"; /* b */)", "", R"(x = "a \"; /* b */)",
                    "tekenreeks zonder afsluitend aanhalingsteken"},
        LexicalCase{"a string left open ends with its line, not later", "x = \"abc /* d\ny */ z;",
                    "x = \"abc /* d y * / z ;", "", "x = \"abc /* d\ny */ z;",
                    "tekenreeks zonder afsluitend aanhalingsteken"},
        LexicalCase{"a comment between code", "a /* b */ c", "a c", "/* b */", "a | c", ""},
        LexicalCase{"a star takes the next character: **/ does not close, */ later does",
                    "a /* b **/ c */ d", "a d", "/* b **/ c */", "a | d",
                    "'**/' sluit het commentaar niet af"},
        LexicalCase{"***/ closes", "a /* b ***/ c", "a c", "/* b ***/", "a | c", ""},
        LexicalCase{"a star at a line end takes the line break, not the slash after it",
                    "a /* b *\n/ c */ d", "a d", "/* b *\n/ c */", "a \n d", ""},
        LexicalCase{"a comment left open runs to the end", "a /* b\nc", "a", "/* b\nc", "a \n",
                    "wordt nergens afgesloten"},
        LexicalCase{"0xFF in code ends the text (before: the finder took the rest for a "
                    "comment, the line scan read it as code)",
                    "a = 1; \xFF b = 2; /* c */", "a = 1 ;", "", "a = 1; ", "0xFF"},
        LexicalCase{"0xFF in a comment ends the text (before: the finder and the line scan "
                    "closed the comment at */ and went on after it)",
                    "/* a \xFF */ x = 1;\nif (x) endif", "", "/* a ", "\n", "0xFF"},
        LexicalCase{"0xFF in a string ends the text (before: the finder took the rest for "
                    "comments, the line scan read the string on to its quote)",
                    "x = \"a\xFF b\"; /* c */ if", "x = \"a", "", "x = \"a", "0xFF"},
        LexicalCase{"a star does not take a 0xFF along (before: the finder and the line scan "
                    "closed the comment at */)",
                    "/* a *\xFF/ */ x", "", "/* a *", "", "0xFF"},
        LexicalCase{"bytes from 0x80 to 0xFE are ordinary bytes", "x = \"\xE9\xFE\"; /* \xFE */ y;",
                    "x = \"\xE9\xFE\" ; y ;", "/* \xFE */", "x = \"\xE9\xFE\"; | y;",
                    "in tekenreeks wordt door de server weggelaten"}));

}  // namespace
}  // namespace mooparser::test
