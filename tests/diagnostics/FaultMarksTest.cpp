// SPDX-License-Identifier: GPL-3.0-or-later
// The faults in the editor control: margin marks and underlines that move with the text,
// tooltips, the caret's message, and F8 / Shift+F8.
#include "Libraries.h"
#include "MooQuickFix.h"
#include "SynEdit.h"
#include "SynEditView.h"
#include "SynFaultMarks.h"

#include <QHelpEvent>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

using Sci = QsciScintillaBase;

namespace {

TDiagnostic fault(int line, int column, int length, bool warning, const char* message) {
  return TDiagnostic{line, column, length, warning, QString::fromLatin1(message)};
}

// The lines (from 1) that carry a marker, one list per marker number.
QList<int> markedLines(TSynEditView* view, int marker) {
  QList<int> lines;
  for (long l = view->SendScintilla(Sci::SCI_MARKERNEXT, 0L, 1L << marker); l >= 0;
       l = view->SendScintilla(Sci::SCI_MARKERNEXT, l + 1, 1L << marker))
    lines.append(int(l) + 1);
  return lines;
}

QString placesOf(const TSynFaultMarks& marks) {
  QStringList out;
  for (const TFaultPlace& p : marks.places())
    out.append(QStringLiteral("%1:%2").arg(p.Line).arg(p.Column));
  return out.join(QLatin1Char(' '));
}

QString caret(const TSynEdit& editor) {
  const TBufferCoord c = editor.caretXY();
  return QStringLiteral("%1:%2").arg(c.Line).arg(c.Char);
}

// An editor with three faults: an error on line 2, a warning and an error on line 4.
struct Fixture {
  Fixture() {
    editor.resize(600, 300);
    editor.setLines({"a = 1;", "x = ;", "b = 2;", "foo bar;", "c = 3;"});
    marks.setMarginShown(true);
    marks.setDiagnostics({fault(2, 5, 1, false, "Regel 2: A '<'"),
                          fault(4, 1, 3, true, "Regel 4: waarschuwing: B"),
                          fault(4, 5, 3, false, "Regel 4: C")});
  }

  TSynEditView* view() { return editor.view(); }

  TSynEdit editor;
  TSynFaultMarks marks{&editor};
};

}  // namespace

class TestFaultMarks : public QObject {
  Q_OBJECT

private slots:
  // Lines hidden under a fold give their sign to the folded line above them, the worst
  // of its own and theirs; shown again, the sign goes. Folds change without a notice, so
  // the signs follow when the view is painted.
  void aFoldedLineShowsTheSignOfTheFaultsItHides_data() {
    QTest::addColumn<int>("first");  // the lines hidden (from 1)
    QTest::addColumn<int>("last");
    QTest::addColumn<QList<int>>("foldedErrors");
    QTest::addColumn<QList<int>>("foldedWarnings");
    QTest::newRow("an error hidden") << 2 << 3 << QList<int>{1} << QList<int>{};
    QTest::newRow("nothing faulty hidden") << 3 << 3 << QList<int>{} << QList<int>{};
    QTest::newRow("a line with a fault folds another") << 3 << 5 << QList<int>{2} << QList<int>{};
  }

  void aFoldedLineShowsTheSignOfTheFaultsItHides() {
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QList<int>, foldedErrors);
    QFETCH(QList<int>, foldedWarnings);
    Fixture f;
    f.editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.editor));
    f.view()->SendScintilla(Sci::SCI_HIDELINES, long(first - 1), long(last - 1));
    f.view()->viewport()->repaint();
    QCOMPARE(markedLines(f.view(), f.marks.foldedErrorMarker()), foldedErrors);
    QCOMPARE(markedLines(f.view(), f.marks.foldedWarningMarker()), foldedWarnings);
    // The faults themselves keep their own marks, places and messages.
    QCOMPARE(markedLines(f.view(), f.marks.errorMarker()), (QList<int>{2, 4}));
    f.view()->SendScintilla(Sci::SCI_SHOWLINES, long(first - 1), long(last - 1));
    f.view()->viewport()->repaint();
    QCOMPARE(markedLines(f.view(), f.marks.foldedErrorMarker()), QList<int>{});
  }

  void aFoldedWarningOnly() {
    Fixture f;
    f.marks.setDiagnostics({fault(3, 1, 1, true, "Regel 3: waarschuwing: W")});
    f.editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.editor));
    f.view()->SendScintilla(Sci::SCI_HIDELINES, 2L, 3L);
    f.view()->viewport()->repaint();
    QCOMPARE(markedLines(f.view(), f.marks.foldedWarningMarker()), QList<int>{2});
    QCOMPARE(markedLines(f.view(), f.marks.foldedErrorMarker()), QList<int>{});
  }

  void marksAndUnderlinesLandOnTheFaults() {
    Fixture f;
    // One sign a line; an error outranks a warning on the same line.
    QCOMPARE(markedLines(f.view(), f.marks.errorMarker()), (QList<int>{2, 4}));
    QCOMPARE(markedLines(f.view(), f.marks.warningMarker()), QList<int>{});
    QCOMPARE(f.marks.messagesOnLine(4), (QStringList{"Regel 4: waarschuwing: B", "Regel 4: C"}));
    const long line4 = f.view()->lineStart(3);
    QCOMPARE(f.view()->SendScintilla(Sci::SCI_INDICATORVALUEAT, long(f.marks.warningIndicator()),
                                     line4 + 2),
             2L);
    QCOMPARE(f.marks.messageAtPosition(line4 + 4), QStringLiteral("Regel 4: C"));
    QCOMPARE(f.marks.messageAtPosition(line4 + 3), QString());  // the blank between them
    QCOMPARE(placesOf(f.marks), QStringLiteral("2:5 4:1 4:5"));
  }

  void marksMoveWithTheirText() {
    Fixture f;
    // A new first line pushes everything down.
    f.editor.setCaretXY({1, 1});
    f.editor.replaceSelection("new;\n");
    QCOMPARE(placesOf(f.marks), QStringLiteral("3:5 5:1 5:5"));
    // Typing before a fault on its line moves its column.
    f.editor.setCaretXY({5, 1});
    f.editor.replaceSelection("  ");
    QCOMPARE(placesOf(f.marks), QStringLiteral("3:5 5:3 5:7"));
    QCOMPARE(f.marks.messagesOnLine(5).size(), 2);
    // Deleting the lines between the two marked lines joins them in one.
    f.editor.setCaretXY({3, 1});
    f.editor.setSelectionEnd({5, 1});
    f.editor.replaceSelection("");
    QCOMPARE(markedLines(f.view(), f.marks.errorMarker()), QList<int>{3});
    QCOMPARE(f.marks.messagesOnLine(3).size(), 3);
    QCOMPARE(placesOf(f.marks), QStringLiteral("3:5 3:3 3:7"));
  }

  void newFaultsReplaceTheOldAndANewTextTakesThemAll() {
    Fixture f;
    f.marks.setDiagnostics({fault(5, 1, 1, true, "Regel 5: waarschuwing: D")});
    QCOMPARE(markedLines(f.view(), f.marks.errorMarker()), QList<int>{});
    QCOMPARE(markedLines(f.view(), f.marks.warningMarker()), QList<int>{5});
    QCOMPARE(f.marks.messageAtPosition(f.view()->lineStart(1) + 4), QString());
    f.editor.setLines({"x;"});
    QCOMPARE(f.marks.count(), 0);
    QCOMPARE(placesOf(f.marks), QString());
  }

  void f8VisitsTheFaultsAndWraps() {
    Fixture f;
    f.editor.setCaretXY({1, 1});
    QStringList visited;
    for (int i = 0; i < 4; ++i) {
      QTest::keyClick(f.view(), Qt::Key_F8);
      visited.append(caret(f.editor));
    }
    QCOMPARE(visited, (QStringList{"2:5", "4:1", "4:5", "2:5"}));
    QTest::keyClick(f.view(), Qt::Key_F8, Qt::ShiftModifier);
    QCOMPARE(caret(f.editor), QStringLiteral("4:5"));
    QTest::keyClick(f.view(), Qt::Key_F8, Qt::ShiftModifier);
    QCOMPARE(caret(f.editor), QStringLiteral("4:1"));
    // F8 types nothing, with or without faults.
    f.marks.clear();
    QTest::keyClick(f.view(), Qt::Key_F8);
    QCOMPARE(caret(f.editor), QStringLiteral("4:1"));
    QCOMPARE(f.editor.line(3), QByteArray("foo bar;"));
  }

  void caretMessageFollowsTheCaret() {
    Fixture f;
    f.editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.editor));
    QString shown;
    connect(&f.marks, &TSynFaultMarks::caretMessageChanged,
            [&shown](const QString& message) { shown = message; });
    const QList<std::pair<TBufferCoord, QString>> steps = {
        {{4, 2}, "Regel 4: waarschuwing: B"},  // in the first fault of the line
        {{4, 6}, "Regel 4: C"},                // in the second
        {{3, 1}, ""},                          // off the faulty lines
        {{2, 1}, "Regel 2: A '<'"},            // before the line's only fault
    };
    for (const auto& [at, message] : steps) {
      f.editor.setCaretXY(at);
      QCOMPARE(f.marks.caretMessage(), message);
      QTRY_COMPARE(shown, message);
    }
  }

  void quickFixTakesTheOfferedNameInOneUndoStep() {
    const char* const offered = "Regel 1: waarschuwing: 'plaeyr' (bedoelde je 'player'?)";
    const char* const second = "Regel 1: waarschuwing: 'thsi' (bedoelde je 'this'?)";
    const struct {
      const char* name;
      TBufferCoord caret;
      QList<TDiagnostic> faults;
      QByteArray fixed;  // empty: nothing to fix
    } rows[] = {
        {"the line's only offer, caret before it",
         {1, 1},
         {fault(1, 9, 6, true, offered)},
         "return {player, thsi};"},
        {"the offer under the caret",
         {1, 18},
         {fault(1, 9, 6, true, offered), fault(1, 17, 4, true, second)},
         "return {plaeyr, this};"},
        {"the caret just after the name",
         {1, 21},
         {fault(1, 9, 6, true, offered), fault(1, 17, 4, true, second)},
         "return {plaeyr, this};"},
        {"caret elsewhere on the line: the first offer",
         {1, 23},
         {fault(1, 9, 6, true, offered), fault(1, 17, 4, true, second)},
         "return {player, thsi};"},
        {"a fault without an offer", {1, 9}, {fault(1, 9, 6, true, "Regel 1: B")}, ""},
        {"an offer on another line", {2, 1}, {fault(1, 9, 6, true, offered)}, ""},
        {"an underline on what is no name",
         {1, 1},
         {fault(1, 8, 2, true, "Regel 1: x (bedoelde je 'y'?)")},
         ""},
    };
    for (const auto& row : rows) {
      TSynEdit editor;
      TSynFaultMarks marks(&editor);
      TMooQuickFix quickFix(&editor, &marks);
      const QList<QByteArray> before = {"return {plaeyr, thsi};", "x = 1;"};
      editor.setLines(before);
      marks.setMarginShown(true);
      marks.setDiagnostics(row.faults);
      editor.setCaretXY(row.caret);
      QSignalSpy notices(&quickFix, &TMooQuickFix::notice);
      QCOMPARE(quickFix.fixAtCaret(), !row.fixed.isEmpty());
      QCOMPARE(notices.count(), 1);
      QCOMPARE(editor.line(0), row.fixed.isEmpty() ? before[0] : row.fixed);
      editor.undo();
      QCOMPARE(editor.lines(), before);
    }
  }

  void tooltipsNameTheFault() {
    Fixture f;
    f.editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.editor));
    TSynEditView* v = f.view();
    // The tooltip's text, or nothing when the event was refused (no tooltip here).
    const auto tipAt = [v](QPoint at) {
      QHelpEvent help(QEvent::ToolTip, at, v->viewport()->mapToGlobal(at));
      QCoreApplication::sendEvent(v->viewport(), &help);
      return help.isAccepted() && QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const auto y = [v](int line0) {
      return int(v->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0UL, v->lineStart(line0))) + 3;
    };
    const int marginX = int(v->SendScintilla(Sci::SCI_GETMARGINWIDTHN, 0L) +
                            v->SendScintilla(Sci::SCI_GETMARGINWIDTHN, 1L)) +
                        4;
    const int underlineX =
        int(v->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, v->lineStart(3) + 5)) + 2;

    // Plain text: a '<' in a message is no markup.
    QCOMPARE(tipAt({marginX, y(1)}),
             QStringLiteral("<p style='white-space:pre'>Regel 2: A '&lt;'</p>"));
    QVERIFY(tipAt({marginX, y(3)}).contains(QStringLiteral("B<br>Regel 4: C")));
    QVERIFY(tipAt({underlineX, y(3)}).contains(QStringLiteral("Regel 4: C")));
    QCOMPARE(tipAt({marginX, y(2)}), QString());
    QCOMPARE(tipAt({underlineX, y(4)}), QString());
  }
};

QTEST_MAIN(TestFaultMarks)
#include "FaultMarksTest.moc"
