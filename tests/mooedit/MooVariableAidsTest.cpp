// SPDX-License-Identifier: GPL-3.0-or-later
// The variable under the caret on the editor control: its places marked, writes and reads
// each in their own indicator; the rename at all places as one step to undo.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>

#include <functional>

#include "MooVariableAids.h"
#include "SynEdit.h"
#include "SynEditView.h"

namespace {

using Sci = QsciScintillaBase;

// Drives a TMooVariableAids attached to a real TSynEdit and reads the outcome back from the
// editor's indicators and text. The caret chooses the variable. Its marks follow through the event
// loop, so the tests poll for them, while a rename answers within the call. Each test starts with
// a fresh editor holding the lines below. The expected places count lines and columns from 1 in
// exactly this text, so a change to a line here shifts them.
const QList<QByteArray> Verb = {
    "@program #1:count this none this",  // 1
    "total = 0;",                        // 2
    "for item in (args)",                // 3
    "  Total = TOTAL + item;",           // 4
    "endfor",                            // 5
    "try",                               // 6
    "  return total / 0;",               // 7
    "except e (E_DIV)",                  // 8
    "  return {e, item};",               // 9
    "endtry",                            // 10
    ".",                                 // 11
};

// Polls instead of sleeping, so a test goes on as soon as the condition holds. Each round hands at
// most 20 ms to the event loop, which lets the ten-second limit be checked even when events keep
// coming.
bool WaitFor(const std::function<bool()>& done) {
  const QDeadlineTimer deadline(10000);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// The stretches an indicator covers, as "line:column+length" (from 1).
QStringList Ranges(TSynEditView* view, int indicator) {
  QStringList out;
  const long length = view->SendScintilla(Sci::SCI_GETLENGTH);
  for (long pos = 0; pos < length;) {
    // The end of the run that holds pos, whether the indicator is set there or not, so the loop
    // hops from run to run over gaps and marks alike.
    const long end = view->SendScintilla(Sci::SCI_INDICATOREND, long(indicator), pos);
    if (view->SendScintilla(Sci::SCI_INDICATORVALUEAT, long(indicator), pos)) {
      const int line = view->lineOfPos(pos);
      // Positions count bytes; these equal columns here because the verb is plain ASCII.
      out.append(QStringLiteral("%1:%2+%3")
                     .arg(line + 1)
                     .arg(pos - view->lineStart(line) + 1)
                     .arg(end - pos));
    }
    // Without an end past pos the loop would stay where it is for good.
    if (end <= pos) break;
    pos = end;
  }
  return out;
}

class MooVariables : public ::testing::Test {
protected:
  void SetUp() override {
    edit.resize(700, 500);
    edit.show();
    edit.setLines(Verb);
  }
  // Writes come before the slash and reads after it, so " / " means that nothing is marked. It
  // asks aids for the indicator numbers and cannot be used once aids is reset.
  QString marks() {
    return Ranges(edit.view(), aids->writeIndicator()).join(' ') + " / " +
           Ranges(edit.view(), aids->readIndicator()).join(' ');
  }
  TSynEdit edit;
  // Declared after edit because it is built from its address: members are destroyed in reverse
  // order, so the aids go while the editor still exists.
  std::unique_ptr<TMooVariableAids> aids = std::make_unique<TMooVariableAids>(&edit);
};

TEST_F(MooVariables, ThePlacesOfTheVariableUnderTheCaretAreMarkedWritesApart) {
  const struct {
    const char* name;
    TBufferCoord caret;
    const char* marks;  // written places / read places
  } rows[] = {
      {"a total in any case", {4, 12}, "2:1+5 4:3+5 / 4:11+5 7:10+5"},
      {"the caret just after the name", {2, 6}, "2:1+5 4:3+5 / 4:11+5 7:10+5"},
      {"the for loop's name", {9, 15}, "3:5+4 / 4:19+4 9:14+4"},
      {"the except arm's name", {8, 8}, "8:8+1 / 9:11+1"},
      {"off any variable", {5, 3}, " / "},
      {"a client's first line is not code", {1, 2}, " / "},
  };
  for (const auto& row : rows) {
    edit.setCaretXY(row.caret);
    EXPECT_TRUE(WaitFor([&] { return marks() == QString::fromLatin1(row.marks); }))
        << row.name << ": " << marks().toStdString();
  }
}

TEST_F(MooVariables, AnEditTakesTheMarksAwayUntilTheVerbIsReadAgain) {
  edit.setCaretXY({2, 2});
  ASSERT_TRUE(WaitFor([&] { return marks().startsWith("2:1+5 4:3+5"); }));
  // A fault the server refuses: no places at all.
  edit.setCaretXY({2, 11});
  // Column 11 is just past the ten characters of "total = 0;", so the line becomes "total = 0; +",
  // which does not parse.
  edit.replaceSelection(" +");
  edit.setCaretXY({2, 2});
  // Checked without waiting: the old marks must be gone before any event is handled.
  EXPECT_EQ(marks(), " / ");
  EXPECT_EQ(aids->nameAtCaret(), "");  // read again now: the faulty verb names nothing
  EXPECT_EQ(marks(), " / ");
  // Mended, the places come back, where they now are.
  edit.undo();
  edit.setCaretXY({7, 11});
  EXPECT_TRUE(WaitFor([&] { return marks() == "2:1+5 4:3+5 / 4:11+5 7:10+5"; }))
      << marks().toStdString();
  // Detached, nothing is left marked.
  const int write = aids->writeIndicator();
  aids.reset();
  EXPECT_TRUE(Ranges(edit.view(), write).isEmpty());
}

TEST_F(MooVariables, RenameChangesEveryPlaceInOneUndoStep) {
  edit.setCaretXY({4, 13});
  QString asked;
  QString refusedIf;
  // Stands in for the dialog: it gets the old name and a check that gives the reason a new name is
  // refused. Trying 'if' first shows that a refusal does not end the rename.
  aids->setAsk([&](const QString& old, const std::function<QString(const QString&)>& refusal) {
    asked = old;
    refusedIf = refusal(QStringLiteral("if"));
    return QStringLiteral("sum");
  });
  QString notice;
  QObject::connect(aids.get(), &TMooVariableAids::notice, [&](const QString& n) { notice = n; });
  aids->rename();
  EXPECT_EQ(asked, "TOTAL");
  EXPECT_EQ(refusedIf, "'if' is een gereserveerd woord van MOO");
  EXPECT_EQ(notice, "'TOTAL' hernoemd tot 'sum'");
  EXPECT_EQ(edit.line(1), "sum = 0;");
  EXPECT_EQ(edit.line(3), "  sum = sum + item;");
  EXPECT_EQ(edit.line(6), "  return sum / 0;");
  // The caret stays in the name it was in.
  EXPECT_EQ(edit.caretXY(), (TBufferCoord{4, 11}));
  // One undo has to bring back all four places; separate edits would leave some renamed.
  edit.undo();
  EXPECT_EQ(edit.lines(), Verb);
}

TEST_F(MooVariables, RenameRefusesATakenNameAndTheServersVariables) {
  const struct {
    const char* name;
    TBufferCoord caret;
    const char* newName;
    const char* refusal;
  } rows[] = {
      {"another variable's name", {3, 6}, "E", "deze verb heeft al een variabele 'E'"},
      {"a name of the server's", {3, 6}, "player", "'player' is al een variabele van de server"},
      {"a character beyond Latin-1", {3, 6}, "x\u20ac", "'x\u20ac' is geen geldige naam"},
      {"the caret on no variable", {5, 2}, "x", "De cursor staat niet op een variabele"},
  };
  for (const auto& row : rows) {
    edit.setCaretXY(row.caret);
    // The table holds only the start of each refusal. A refused rename leaves the text alone, so
    // the rows can share one editor.
    EXPECT_TRUE(aids->renameAtCaret(QString::fromUtf8(row.newName))
                    .startsWith(QString::fromUtf8(row.refusal)))
        << row.name;
    EXPECT_EQ(edit.lines(), Verb) << row.name;
  }
  edit.setLines({"return args;"});
  edit.setCaretXY({1, 9});
  QString notice;
  QObject::connect(aids.get(), &TMooVariableAids::notice, [&](const QString& n) { notice = n; });
  // Here the old name is the server's. No asker is set, so the notice has to come without a new
  // name.
  aids->rename();
  EXPECT_EQ(notice, "Niet hernoemd: 'args' is een variabele van de server en wordt niet hernoemd");
}

}  // namespace
