// SPDX-License-Identifier: GPL-3.0-or-later
// A MOO client's local-edit file: which documents are one, how the server numbers their
// lines (also for clients that send an empty line after each line), how a fault's message
// shows both numbers, and which headers name the same verb.
#include <gtest/gtest.h>

#include <QList>

#include "LocalEditFile.h"

namespace {

TLocalEditWrapper WrapperOf(const QByteArray& text) {
  QList<QByteArray> lines = text.split('\n');
  if (text.endsWith('\n')) lines.removeLast();
  return FindLocalEditWrapper(int(lines.size()), [&lines](int i) { return lines[i]; });
}

// Header on line 1, three code lines, the footer on line 5.
const QByteArray Verb = "@program #12:go this none this\nx = 1;\ny = ;\nz = 2;\n.\n";

struct TWrapperCase {
  const char* Name;
  QByteArray Text;
  int Header;
  int Footer;
  bool LocalEdit;
};

TEST(LocalEditFile, HeaderAndFooterMakeALocalEditFile) {
  const TWrapperCase cases[] = {
      {"client's file", Verb, 1, 5, true},
      {"blanks before the header, any case, blank lines after the footer",
       "  \t@PROGRAM #1:x\nreturn;\n .\n\n  \n", 1, 3, true},
      {"header only: no footer yet", "@program #1:x\nreturn;\n", 1, 0, false},
      {"a longer word is no header", "@programs\nreturn;\n.\n", 0, 3, false},
      {"upper case, a tab after the command", "@PROGRAM\t#1:go\nx;\n.", 1, 3, true},
      {"a full stop within the code is code", "@program #1:go\n.\nx;\n", 1, 0, false},
      {"header below the first line", "\n@program #1:x\n.\n", 0, 3, false},
      {"header and footer only", "@program #1:x\n.\n", 1, 2, true},
      {"a lone dot is no header's footer", ".\n", 0, 1, false},
      {"plain text", "abcd\nefgh\n", 0, 0, false},
      {"empty", "", 0, 0, false},
  };
  for (const TWrapperCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TLocalEditWrapper w = WrapperOf(c.Text);
    EXPECT_EQ(w.Header, c.Header);
    EXPECT_EQ(w.Footer, c.Footer);
    EXPECT_EQ(TServerLines(w, false).localEdit(), c.LocalEdit);
  }
}

TEST(LocalEditFile, ServerNumbersTheCodeFromTheLineAfterTheHeader) {
  struct TNumberCase {
    const char* Name;
    bool Doubled;
    QList<int> ServerOfEditorLines1To5;
    QList<int> EditorOfServerLines1To8;
    int Last;
  };
  const TNumberCase cases[] = {
      // The end of the code (the server's "Line 4" for three lines) is the footer.
      {"one line each", false, {0, 1, 2, 3, 4}, {2, 3, 4, 5, 6, 7, 8, 9}, 4},
      // Lines 1, 3, 5 are the empty lines the client sends after the header and each code
      // line: each leads to the code line before it (line 1 to the first code line); the
      // end of the code is line 8.
      {"an empty line after each", true, {0, 2, 4, 6, 8}, {2, 2, 2, 3, 3, 4, 4, 5}, 8},
  };
  const TLocalEditWrapper w = WrapperOf(Verb);
  for (const TNumberCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TServerLines lines(w, c.Doubled);
    QList<int> server;
    for (int e = 1; e <= 5; ++e) server.append(lines.serverLine(e));
    EXPECT_EQ(server, c.ServerOfEditorLines1To5);
    QList<int> editor;
    for (int s = 1; s <= 8; ++s) editor.append(lines.editorLine(s));
    EXPECT_EQ(editor, c.EditorOfServerLines1To8);
    EXPECT_EQ(lines.lastServerLine(), c.Last);
    // The number a fault's message shows for a line leads back to that line.
    for (int e = 2; e <= 5; ++e) EXPECT_EQ(lines.editorLine(lines.serverLine(e)), e) << e;
  }
  // A plain document: the server's numbers are the editor's.
  const TServerLines plain(WrapperOf("abcd\nefgh\n"), true);
  EXPECT_EQ(plain.serverLine(2), 2);
  EXPECT_EQ(plain.editorLine(2), 2);
}

TEST(LocalEditFile, AMessagesLinePrefixIsReadOnce) {
  struct TPrefixCase {
    const char* Name;
    QString Message;
    int Line;
    QString Rest;
  };
  const TPrefixCase cases[] = {
      {"Regel N", "Regel 2: fout", 2, "fout"},
      {"another library's English prefix", "  line 4 :  syntax error", 4, "syntax error"},
      {"no blank before the number", "REGEL12:x", 12, "x"},
      {"the largest number", "Regel 1000000000: x", 1000000000, "x"},
      {"a number too large for a line", "Regel 1000000001: x", 0, "Regel 1000000001: x"},
      {"no prefix", "Fout op regel 2", 0, "Fout op regel 2"},
      {"no number", "Regel: fout", 0, "Regel: fout"},
      {"no colon", "Regel 2 fout", 0, "Regel 2 fout"},
      {"digits run into a word", "Regel 2x: fout", 0, "Regel 2x: fout"},
      {"words between the number and the colon", "Regel 4 (server: regel 3): x", 0,
       "Regel 4 (server: regel 3): x"},
      // Blanks are spaces and tabs, digits ASCII ones, as the libraries write them.
      {"a non-breaking space is no blank", QString::fromUtf8("Regel\u00a02: x"), 0,
       QString::fromUtf8("Regel\u00a02: x")},
      {"other digits are no number", QString::fromUtf8("Regel \u0662: x"), 0,
       QString::fromUtf8("Regel \u0662: x")},
  };
  for (const TPrefixCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TLinePrefix prefix = ParseLinePrefix(c.Message);
    EXPECT_EQ(prefix.Line, c.Line);
    EXPECT_EQ(c.Message.sliced(prefix.Length), c.Rest);
  }
}

TEST(LocalEditFile, AFaultsMessageNamesItsLineOnceWithTheServersNumber) {
  struct TMessageCase {
    const char* Name;
    QByteArray Text;
    bool Doubled;
    QString Message;
    int Line;
    bool EndOfCode;
    QString Shown;
  };
  const QByteArray plain = "x = 1;\ny = ;\n";
  const TMessageCase cases[] = {
      {"the library's own line", Verb, false, "Regel 3: expressie verwacht", 3, false,
       "Regel 3 (server: regel 2): expressie verwacht"},
      {"doubled by the client", Verb, true, "Regel 3: expressie verwacht", 3, false,
       "Regel 3 (server: regel 4): expressie verwacht"},
      // The message's own number counts where the mark was moved to the last code line (an
      // end-of-code fault names the footer's line, as the server does).
      {"an end-of-code fault", Verb, false, "Regel 5: 'endif' ontbreekt", 4, true,
       "Regel 5 (server: regel 4, het einde van de code): 'endif' ontbreekt"},
      {"an end-of-code fault, doubled", Verb, true, "Regel 5: 'endif' ontbreekt", 4, true,
       "Regel 5 (server: regel 8, het einde van de code): 'endif' ontbreekt"},
      {"an end-of-code fault without a line: the footer", Verb, false, "'endif' ontbreekt", 4, true,
       "Regel 5 (server: regel 4, het einde van de code): 'endif' ontbreekt"},
      {"another library's English prefix, written as ours", Verb, false, "  line 4 :  syntax error",
       4, false, "Regel 4 (server: regel 3): syntax error"},
      {"no line in the message: the fault's line", Verb, false, "';' ontbreekt", 2, false,
       "Regel 2 (server: regel 1): ';' ontbreekt"},
      {"the header's own line is not the server's", Verb, false, "Regel 1: onbekend", 1, false,
       "Regel 1: onbekend"},
      {"a plain document", plain, false, "Regel 2: expressie verwacht", 2, false,
       "Regel 2: expressie verwacht"},
      {"a plain document's end of the code", plain, false, "Regel 3: 'endif' ontbreekt", 2, true,
       "Regel 3 (het einde van de code): 'endif' ontbreekt"},
      {"a plain document's end of the code without a line: the line after", plain, false,
       "'endif' ontbreekt", 2, true, "Regel 3 (het einde van de code): 'endif' ontbreekt"},
      {"a header without a footer", "@program #1:x\ny = ;\n", false, "Regel 2: expressie verwacht",
       2, false, "Regel 2: expressie verwacht"},
  };
  for (const TMessageCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(TServerLines(WrapperOf(c.Text), c.Doubled).describe(c.Message, c.Line, c.EndOfCode),
              c.Shown);
  }
}

TEST(LocalEditFile, HeadersNameTheirVerb) {
  EXPECT_EQ(ProgramHeaderOf("  @program #12:go this none this  \r\nreturn;\r\n"),
            QByteArray("@program #12:go this none this"));
  EXPECT_EQ(ProgramHeaderOf("return;\n@program #12:go\n"), QByteArray());
  EXPECT_EQ(HeaderVerb("@program   #12:go this none this"), QStringLiteral("#12:go"));
  EXPECT_EQ(HeaderVerb("@program"), QString());

  EXPECT_TRUE(SameHeader("@program #12:go this none this", "@PROGRAM  #12:go\tthis none this"));
  EXPECT_FALSE(SameHeader("@program #12:go this none this", "@program #12:look this none this"));
  EXPECT_FALSE(SameHeader("@program #12:go", "@program #13:go"));
  EXPECT_FALSE(SameHeader("", ""));
}

}  // namespace
