// SPDX-License-Identifier: GPL-3.0-or-later
// Code opmaken's edits, judged against the whole listing: made on the stored text from the
// last one backwards, they must give exactly what replacing the whole text with the
// listing gives in the editor (each line without its end blanks), tell a text already in
// listing form as the whole listing compared with the text does, and send the caret to
// the same line.

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "LayoutChanges.h"
#include "MooFormatter.h"

namespace {

using mooparser::MooFormatted;
using mooparser::MooFormatter;

// A document as the editor stores it: lines joined by LF, some of them edited (read
// without their end blanks).
struct TStoredDocument {
  std::string Stored;
  int LineCount = 0;
  std::set<int> Edited;

  std::vector<std::string_view> lines() const {
    std::vector<std::string_view> out;
    std::size_t pos = 0;
    for (int i = 0; i < LineCount; ++i) {
      std::size_t end = Stored.find('\n', pos);
      if (end == std::string::npos) end = Stored.size();
      std::string_view line(Stored.data() + pos, end - pos);
      if (Edited.count(i))
        while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
      out.push_back(line);
      pos = end + 1;
    }
    return out;
  }
};

TStoredDocument Document(const std::string& text, std::set<int> edited = {}) {
  TStoredDocument d{text, 0, std::move(edited)};
  if (!text.empty()) d.LineCount = int(std::count(text.begin(), text.end(), '\n')) + 1;
  return d;
}

std::string Joined(const std::vector<std::string_view>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) out.append(i ? "\n" : "").append(lines[i]);
  return out;
}

// Replacing the whole text with the listing, and the editor then dropping every line's
// end blanks.
std::string WholeReplacement(std::string listing) {
  if (!listing.empty()) listing.pop_back();
  std::string out;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t lf = listing.find('\n', pos);
    std::string_view line(listing.data() + pos,
                          (lf == std::string::npos ? listing.size() : lf) - pos);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    out += line;
    if (lf == std::string::npos) return out;
    out += '\n';
    pos = lf + 1;
  }
}

// Checks the edits for one document; false when the code is refused.
bool CheckEdits(const TStoredDocument& doc, int caretLine = 0) {
  const std::vector<std::string_view> lines = doc.lines();
  const MooFormatted whole = MooFormatter::format(lines);
  TLayoutChanges changes(doc.Stored, lines, caretLine);
  const MooFormatted streamed = MooFormatter::format(lines, changes);
  EXPECT_EQ(streamed.ok, whole.ok);
  if (!whole.ok) return false;
  changes.finish();

  std::string listing = whole.text;
  if (!listing.empty()) listing.pop_back();
  EXPECT_EQ(changes.laidOut(), listing == Joined(lines));
  if (changes.laidOut()) return true;

  std::string result = doc.Stored;
  std::size_t last = std::string::npos;
  for (std::size_t i = changes.editCount(); i-- > 0;) {
    const TLayoutChanges::TEdit e = changes.edit(i);
    EXPECT_LE(e.From, e.To);
    EXPECT_LE(e.To, doc.Stored.size());
    EXPECT_TRUE(last == std::string::npos || e.To <= last) << "edits overlap";
    last = e.From;
    result.replace(e.From, e.To - e.From, e.Text);
  }
  EXPECT_EQ(result, WholeReplacement(whole.text));

  int target = 0;
  for (const MooFormatted::Place& p : whole.places) {
    if (p.from > caretLine) break;
    target = p.to;
  }
  EXPECT_EQ(changes.caretTarget(), target);
  return true;
}

struct TCase {
  const char* Name;
  std::string Text;
  std::set<int> Edited = {};
  int CaretLine = 0;
};

TEST(LayoutChanges, EditsGiveTheListing) {
  const TCase cases[] = {
      {"AlreadyListed", "x = 1;\nif (x)\n  y = 2;\nendif"},
      {"OneWordRespelled", "x = 1;\nreturn X;"},
      {"TwoStatementsOnALineSplit", "x=1;y=2;\nz=3;", {}, 1},
      {"AStatementOverLinesJoined", "x =\n  1 +\n  2;\ny = 3;", {}, 2},
      {"BlankLinesGo", "x = 1;\n\n\n  \ny = 2;"},
      {"LastLinesGo", "x = 1;\n\n\n"},
      {"LinesAddedAtTheEnd", "x = 1;\ny = 2; z = 3; w = 4;", {}, 1},
      {"EverythingOnOneLine", "if(x)y=1;else y=2;endif"},
      {"OnlyBlanks", "   \n  "},
      {"Empty", ""},
      {"OneEmptyLine", "\n"},
      {"EndBlanksOfAnEditedLine", "x = 1;   \ny = 2;", {0}},
      {"EndBlanksOfAnUneditedLine", "x = 1;   \ny = 2;"},
      {"EndBlanksOfTheHeaderOnly", "@program #1:x this none this   \nx = 1;\n."},
      {"UploadWrapperKept", "@program #1:x this none this\nx=1;\n.\n\n"},
      {"CommentsOnLinesOfTheirOwn",
       "x = 1; /* one */ y = 2;\n/* two\n   lines   */\nz = 3;",
       {},
       3},
      {"CommentAtTheEnd", "x = 1;\n/* last */"},
      {"NestedBlocksReindented", "while(1)\nif(x)\nfor y in(z)\nbreak;\nendfor\nendif\nendwhile"},
      {"TryArmsAndZeros", "try\nx = -0.0;\nexcept e (E_PERM)\ny = 0.0;\nendtry\nz = 0.0;"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_TRUE(CheckEdits(Document(c.Text, c.Edited), c.CaretLine));
  }
}

// A long verb whose layout changes on many lines, some of them into more or fewer lines:
// the edits are joined into one, which must give the listing all the same.
TEST(LayoutChanges, ManyEditsThatMoveLinesGiveTheListing) {
  std::string text;
  for (int i = 0; i < 200; ++i)
    text += "x = " + std::to_string(i) + "; y = x;\nif (x) z = 1; endif\n";
  EXPECT_TRUE(CheckEdits(Document(text), 150));
}

// Random layouts of one verb: lines joined and split, blanks, empty lines, end blanks,
// comments and respelled names, on lines edited and not.
TEST(LayoutChanges, RandomLayoutsGiveTheListing) {
  const std::vector<std::string> verb = {"{a, ?b = 0.0, @c} = args;",
                                         "if (a && b)",
                                         "  for x in (c)",
                                         "    Total = total + x;",
                                         "  endfor",
                                         "elseif (b)",
                                         "  return -0.0;",
                                         "else",
                                         "  try",
                                         "    this:(verb)(@args);",
                                         "  except err (E_PERM, E_INVARG)",
                                         "    raise(ERR);",
                                         "  endtry",
                                         "endif",
                                         "while loop (1)",
                                         "  fork t (5)",
                                         "    notify(player, \"hi\");",
                                         "  endfork",
                                         "  break loop;",
                                         "endwhile",
                                         "return `a.b ! ANY => 1';"};
  std::mt19937 random(32);
  int checked = 0;
  for (int round = 0; round < 300; ++round) {
    std::string text;
    std::set<int> edited;
    int line = 0;
    for (const std::string& l : verb) {
      std::string piece = l;
      switch (random() % 8) {
        case 0: piece = "  " + piece; break;
        case 1: piece += "   "; break;
        case 2: piece += "\n"; break;
        case 3: piece = "/* c */ " + piece; break;
        case 4: piece += " /* two\nlines */"; break;
        default: break;
      }
      if (random() % 4 == 0) edited.insert(line);
      line += int(std::count(piece.begin(), piece.end(), '\n')) + 1;
      // Joined to the next line now and then, else on a line of its own.
      text += piece + (random() % 5 == 0 ? " " : "\n");
    }
    const TStoredDocument doc = Document(text, edited);
    SCOPED_TRACE(text);
    if (CheckEdits(doc, int(random() % unsigned(doc.LineCount)))) ++checked;
  }
  EXPECT_GT(checked, 250);
}

}  // namespace
