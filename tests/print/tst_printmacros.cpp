/*
 * Runs expandMacros over a table of texts with one fixed set of values, and checks separately how
 * TMacroValues::at turns a moment into strings. Each row of expand_data goes once through expand,
 * which compares the whole result, so the text around a macro is tested along with it. No
 * application object is created, so nothing here may depend on an event loop.
 */
#include "PrintMacros.h"

#include <QtTest>

class TestPrintMacros : public QObject {
  Q_OBJECT
private slots:
  void expand_data();
  void expand();
  void valuesTakeTheUsersFormats();
};

void TestPrintMacros::expand_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("expected");
  QTest::newRow("page of pages") << "Pagina: $PAGENUM$ van $PAGECOUNT$" << "Pagina: 3 van 12";
  QTest::newRow("footer") << "$PAGENUM$/$PAGECOUNT$" << "3/12";
  QTest::newRow("date and time") << "Datum: $DATE$. Tijd: $TIME$" << "Datum: 1-2-24. Tijd: 13:05:09";
  QTest::newRow("datetime") << "$DATETIME$" << "1-2-24 13:05:09";
  QTest::newRow("timedate") << "$TIMEDATE$" << "13:05:09 1-2-24";
  QTest::newRow("title") << "[$TITLE$]" << "[Verb]";
  QTest::newRow("lower case") << "$pagenum$ $PageCount$" << "3 12";
  QTest::newRow("unknown kept") << "$FOO$ x" << "$FOO$ x";
  // An unknown name gives up only its opening $: "$FOO" is copied as it stands, and the $ after it
  // opens $PAGENUM$, which becomes 3.
  QTest::newRow("unknown closing opens next") << "$FOO$PAGENUM$" << "$FOO3";
  QTest::newRow("empty name") << "$$PAGENUM$" << "$3";
  QTest::newRow("unclosed") << "cost $5 $PAGENUM" << "cost $5 $PAGENUM";
  QTest::newRow("unclosed after macro") << "$PAGENUM$ $" << "3 $";
  QTest::newRow("no macros") << "Tolmar Editor - Naamloos*" << "Tolmar Editor - Naamloos*";
  QTest::newRow("empty") << "" << "";
  QTest::newRow("adjacent") << "$PAGENUM$$PAGECOUNT$" << "312";
}

void TestPrintMacros::expand() {
  QFETCH(QString, text);
  QFETCH(QString, expected);
  TMacroValues v;
  v.PageNumber = 3;
  v.PageCount = 12;
  v.Date = "1-2-24";
  v.Time = "13:05:09";
  v.Title = "Verb";
  QCOMPARE(expandMacros(text, v), expected);
}

void TestPrintMacros::valuesTakeTheUsersFormats() {
  const QDateTime moment(QDate(2024, 2, 1), QTime(13, 5, 9));
  const TMacroValues v = TMacroValues::at(moment);
  // Expected text comes from the same system locale at run time, so no fixed format is assumed.
  QCOMPARE(v.Date, QLocale::system().toString(moment.date(), QLocale::ShortFormat));
  QCOMPARE(v.Time, QLocale::system().toString(moment.time(), QLocale::LongFormat));
  QVERIFY(v.Title.isEmpty());
}

QTEST_APPLESS_MAIN(TestPrintMacros)
#include "tst_printmacros.moc"
