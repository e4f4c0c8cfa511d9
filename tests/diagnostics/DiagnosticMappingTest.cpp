// SPDX-License-Identifier: GPL-3.0-or-later
// From a validator's answer to the faults the editor marks, and the way from fault to fault.
#include "DiagnosticMapping.h"
#include "FaultNavigation.h"
#include "Suggestion.h"
#include "LocalEditFile.h"
#include "Libraries.h"

#include <QtTest>

using ValidatorProtocol::TPlace;
// QTest stores the values of a row by their metatype, and the places column holds a QList<TPlace>.
Q_DECLARE_METATYPE(TPlace)

namespace {

// A fault as "line:column+length", with " w" for a warning: one row reads like the mark.
QStringList describe(const QList<TDiagnostic>& faults) {
  QStringList out;
  for (const TDiagnostic& d : faults) {
    out.append(QStringLiteral("%1:%2+%3%4")
                   .arg(d.Line)
                   .arg(d.Column)
                   .arg(d.Length)
                   .arg(d.Warning ? QStringLiteral(" w") : QString()));
  }
  return out;
}

}  // namespace

// A slot whose name ends in _data fills a table, and Qt Test runs the slot of the same name
// without that ending once for each row. A new case is therefore mostly a new row.
class TestDiagnosticMapping : public QObject {
  Q_OBJECT

private slots:
  // The expected name is the one quoted in the closing question, not the misspelt one quoted
  // earlier in the message; "" means that there is nothing to offer.
  void suggestedName_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("name");
    QTest::newRow("a variable's offer")
        << "Regel 2: waarschuwing: variabele 'plaeyr' is nooit toegekend: E_VARNF zodra "
           "deze regel draait (bedoelde je 'player'?)"
        << "player";
    QTest::newRow("a built-in's offer")
        << "Regel 1: onbekende ingebouwde functie 'tostrr' (bedoelde je 'tostr'?)"
        << "tostr";
    QTest::newRow("no offer") << "Regel 1: variabele 'qq' is nooit toegekend"
                              << "";
    // A name cannot start with a digit, so 1x is refused although the question has the right form.
    QTest::newRow("an offer that is no name") << "Regel 1: x (bedoelde je '1x'?)"
                                              << "";
    QTest::newRow("an empty offer") << "Regel 1: x (bedoelde je ''?)"
                                    << "";
  }
  void suggestedName() {
    QFETCH(QString, message);
    QFETCH(QString, name);
    QCOMPARE(SuggestedName(message), name);
  }

  // A place is line, column, length and warning flag. Lines and columns count from 1, and 0 as
  // column or length means that it is not known.
  void placedMessages_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<TPlace>>("places");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("the library's token")
        << QByteArray("x = 1;\ny = ;") << QList<TPlace>{{2, 5, 1, 0}} << QStringList{"2:5+1"};
    // From column 2 of "abc" two bytes are left, so a length of 10 becomes 2.
    QTest::newRow("length cut at the line's end")
        << QByteArray("abc") << QList<TPlace>{{1, 2, 10, 0}} << QStringList{"1:2+2"};
    // The word runs over letters, digits and underscores: foo_1 is five bytes, and the bracket
    // ends it.
    QTest::newRow("no length: the word at the column")
        << QByteArray("  foo_1(bar);") << QList<TPlace>{{1, 3, 0, 0}} << QStringList{"1:3+5"};
    QTest::newRow("no length on punctuation: one byte")
        << QByteArray("x = ;") << QList<TPlace>{{1, 5, 0, 0}} << QStringList{"1:5+1"};
    // Three blanks of indent put the start at column 4, and "return x;" is nine bytes; the two
    // blanks after it do not count.
    QTest::newRow("no column: the line's text without its indent or trailing blanks")
        << QByteArray("   return x;  ") << QList<TPlace>{{1, 0, 0, 0}} << QStringList{"1:4+9"};
    // The text has five bytes, so its end is column 6, one past the last byte.
    QTest::newRow("column beyond the text: its end, nothing underlined")
        << QByteArray("x = 1") << QList<TPlace>{{1, 9, 1, 0}} << QStringList{"1:6+0"};
    QTest::newRow("blank line between code: a mark, nothing underlined")
        << QByteArray("x;\n   \ny;") << QList<TPlace>{{2, 0, 0, 0}} << QStringList{"2:4+0"};
    QTest::newRow("line 0: no mark")
        << QByteArray("x;") << QList<TPlace>{{0, 1, 1, 0}} << QStringList{};
    QTest::newRow("the verb file's header: no mark")
        << QByteArray("@program #1:go\nx;\n.") << QList<TPlace>{{1, 1, 8, 0}} << QStringList{};
    QTest::newRow("the footer: the end of the last code line")
        << QByteArray("@program #1:go\nif (1)\n\n.") << QList<TPlace>{{4, 1, 1, 0}}
        << QStringList{"2:7+0"};
    QTest::newRow("just after the last line: the end of the code")
        << QByteArray("if (1)\n\n") << QList<TPlace>{{4, 0, 0, 0}} << QStringList{"1:7+0"};
    QTest::newRow("further beyond the text: no mark")
        << QByteArray("x;") << QList<TPlace>{{5, 1, 1, 0}} << QStringList{};
    QTest::newRow("a verb file without code: no mark at its end")
        << QByteArray("@program #1:go\n.") << QList<TPlace>{{2, 1, 1, 0}} << QStringList{};
    QTest::newRow("warning by the library's flag")
        << QByteArray("x;") << QList<TPlace>{{1, 1, 1, 1}} << QStringList{"1:1+1 w"};
    // The places come in as 2:1, 1:5 and 1:3, so passing them on in their own order would fail.
    QTest::newRow("ordered by line and column")
        << QByteArray("a b c;\nd;") << QList<TPlace>{{2, 1, 1, 0}, {1, 5, 1, 0}, {1, 3, 1, 0}}
        << QStringList{"1:3+1", "1:5+1", "2:1+1"};
  }

  void placedMessages() {
    QFETCH(QByteArray, text);
    QFETCH(QList<TPlace>, places);
    QFETCH(QStringList, expected);
    QStringList messages;
    // Messages and places are parallel lists, so one message is made up for each place.
    for (qsizetype i = 0; i < places.size(); ++i) messages.append(QStringLiteral("fout %1").arg(i));
    QCOMPARE(describe(MapDiagnostics(messages, places, text.split('\n'))), expected);
  }

  // With no places given, the line has to come from the start of the message, and the mark covers
  // that line's whole text: six bytes here.
  void messagesWithoutPlaces_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("expected");
    // The document: "x = 1;" on all four lines.
    QTest::newRow("Regel N") << "Regel 2: fout" << QStringList{"2:1+6"};
    QTest::newRow("Line N") << "Line 3: error" << QStringList{"3:1+6"};
    QTest::newRow("blanks and case") << "  regel 4 : fout" << QStringList{"4:1+6"};
    QTest::newRow("warning after the prefix")
        << "Regel 1: waarschuwing: iets" << QStringList{"1:1+6 w"};
    // The message is a warning all right, but nothing in it says which line to mark.
    QTest::newRow("warning without a prefix gets no mark") << "waarschuwing: iets" << QStringList{};
    // A line number further on in the sentence does not count; the prefix has to open the message.
    QTest::newRow("no prefix") << "Fout op regel 2" << QStringList{};
    QTest::newRow("no number") << "Regel: fout" << QStringList{};
    QTest::newRow("no colon") << "Regel 2 fout" << QStringList{};
    QTest::newRow("digits run into a word") << "Regel 2x: fout" << QStringList{};
  }

  void messagesWithoutPlaces() {
    QFETCH(QString, message);
    QFETCH(QStringList, expected);
    // All four lines are alike, so the line number is the one part of the mark that depends on the
    // message.
    const QList<QByteArray> lines(4, QByteArray("x = 1;"));
    const QList<TDiagnostic> faults = MapDiagnostics({message}, {}, lines);
    QCOMPARE(describe(faults), expected);
    // The message is kept whole, its line prefix included. In the rows that expect no mark this
    // loop has nothing to check.
    for (const TDiagnostic& d : faults) QCOMPARE(d.Message, message);
  }

  // The mark goes to the end of the last code line; the message stays the library's (the
  // status bar and tooltip say where the code ends: TServerLines::describe).
  void endOfCodeIsMarkedAtTheLastCodeLine_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<bool>("endOfCode");
    const QString endif = QStringLiteral("'endif' verwacht, maar einde van de code bereikt");
    QTest::newRow("the line after the last")
        << QByteArray("if (x)\n  y;\nz = 1;") << "Regel 4: " + endif << "3:7+0" << true;
    QTest::newRow("blank lines and the footer after the code")
        << QByteArray("@program #1:go\nif (x)\n\n.") << "Regel 4: " + endif << "2:7+0" << true;
    QTest::newRow("a line within the code")
        << QByteArray("if (x)\n  y;") << "Regel 2: " + endif << "2:3+2" << false;
  }

  void endOfCodeIsMarkedAtTheLastCodeLine() {
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    QFETCH(QString, mark);
    QFETCH(bool, endOfCode);
    const QList<QByteArray> lines = text.split('\n');
    const int line = ParseLinePrefix(message).Line;
    // Both ways to learn the line must give the same mark: from the message's prefix alone, and
    // from a place that has a line but no column.
    for (const QList<TPlace>& places : {QList<TPlace>{}, QList<TPlace>{{line, 0, 0, 0}}}) {
      const QList<TDiagnostic> faults = MapDiagnostics({message}, places, lines);
      // QCOMPARE leaves the test when the lists differ, so faults[0] is read only when there is
      // exactly one fault.
      QCOMPARE(describe(faults), QStringList{mark});
      QCOMPARE(faults[0].Message, message);
      QCOMPARE(faults[0].EndOfCode, endOfCode);
    }
  }

  // Faults are ordered by line, then column, and the one at the caret itself is passed over: from
  // 2:5 forward leads to 2:9. Where none is left in the direction asked, the search goes on from
  // the other end.
  void nextFault_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("toLine");
    QTest::addColumn<int>("toColumn");
    // The faults: 2:5, 2:9 and 7:1.
    QTest::newRow("forward from the top") << 1 << 1 << true << 2 << 5;
    QTest::newRow("forward from a fault to the next on its line") << 2 << 5 << true << 2 << 9;
    QTest::newRow("forward from between two on a line") << 2 << 6 << true << 2 << 9;
    QTest::newRow("forward from the last wraps") << 7 << 1 << true << 2 << 5;
    QTest::newRow("forward from below all wraps") << 9 << 4 << true << 2 << 5;
    QTest::newRow("back from a fault to the one before") << 2 << 9 << false << 2 << 5;
    QTest::newRow("back from below all") << 8 << 1 << false << 7 << 1;
    QTest::newRow("back from the first wraps") << 2 << 5 << false << 7 << 1;
    QTest::newRow("back from the top wraps") << 1 << 1 << false << 7 << 1;
  }

  void nextFault() {
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(bool, forward);
    QFETCH(int, toLine);
    QFETCH(int, toColumn);
    // In no particular order.
    const QList<TFaultPlace> faults{{7, 1}, {2, 9}, {2, 5}};
    const std::optional<TFaultPlace> to = NextFault(faults, {line, column}, forward);
    // Leaves the test when there is no fault to go to, before the lines below read through it.
    QVERIFY(to.has_value());
    QCOMPARE(to->Line, toLine);
    QCOMPARE(to->Column, toColumn);
  }

  // With no faults, wrapping round has nowhere to land, so the result has to be empty in both
  // directions.
  void noFaultsGoNowhere() {
    QVERIFY(!NextFault({}, {3, 1}, true).has_value());
    QVERIFY(!NextFault({}, {3, 1}, false).has_value());
  }
};

// These tests work on strings and byte arrays alone, so no application object is made. The class
// with Q_OBJECT stands in a .cpp file, which is why the .moc file has to be included after it.
QTEST_APPLESS_MAIN(TestDiagnosticMapping)
#include "DiagnosticMappingTest.moc"
