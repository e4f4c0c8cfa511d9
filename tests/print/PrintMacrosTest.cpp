// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintMacros.h"

#include <QtTest>

// Checks the expansion of $NAME$ macros in print text and the building of the values they stand
// for, with the time zone left out of the time. Qt Test runs the private slots; a slot with a
// _data partner runs once for each row that partner adds, and the others run once. The column
// names are strings, so they must match the variable names that QFETCH declares in the partner
// slot.
class TestPrintMacros : public QObject {
  Q_OBJECT
private slots:
  void expand_data();
  void expand();
  void valuesTakeTheUsersFormats();
  void timeWithoutZone_data();
  void timeWithoutZone();
  void formatWithoutZone_data();
  void formatWithoutZone();
};

void TestPrintMacros::expand_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("expected");
  QTest::newRow("page of pages") << "Pagina: $PAGENUM$ van $PAGECOUNT$"
                                 << "Pagina: 3 van 12";
  QTest::newRow("footer") << "$PAGENUM$/$PAGECOUNT$"
                          << "3/12";
  QTest::newRow("date and time") << "Datum: $DATE$. Tijd: $TIME$"
                                 << "Datum: 1-2-24. Tijd: 13:05:09";
  QTest::newRow("datetime") << "$DATETIME$"
                            << "1-2-24 13:05:09";
  QTest::newRow("timedate") << "$TIMEDATE$"
                            << "13:05:09 1-2-24";
  QTest::newRow("title") << "[$TITLE$]"
                         << "[Verb]";
  QTest::newRow("lower case") << "$pagenum$ $PageCount$"
                              << "3 12";
  QTest::newRow("unknown kept") << "$FOO$ x"
                                << "$FOO$ x";
  // The second $ closes no known name, so it stays free to open the next macro: "$FOO" is kept and
  // "$PAGENUM$" becomes 3.
  QTest::newRow("unknown closing opens next") << "$FOO$PAGENUM$"
                                              << "$FOO3";
  // Nothing stands between the first two signs, so the first is plain text and the second opens
  // the macro.
  QTest::newRow("empty name") << "$$PAGENUM$"
                              << "$3";
  // "5 " is no macro name and the last $ has no partner, so the whole text comes back unchanged.
  QTest::newRow("unclosed") << "cost $5 $PAGENUM"
                            << "cost $5 $PAGENUM";
  QTest::newRow("unclosed after macro") << "$PAGENUM$ $"
                                        << "3 $";
  QTest::newRow("no macros") << "Tolmar Editor - Naamloos*"
                             << "Tolmar Editor - Naamloos*";
  QTest::newRow("empty") << ""
                         << "";
  QTest::newRow("adjacent") << "$PAGENUM$$PAGECOUNT$"
                            << "312";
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
  QCOMPARE(v.Date, QLocale::system().toString(moment.date(), QLocale::ShortFormat));
  // The hour is left out because the system locale may write 13:05:09 or 1:05:09 PM; both contain
  // 05:09.
  QVERIFY(v.Time.contains(QLatin1String("05:09")));
  QVERIFY(v.Title.isEmpty());
}

void TestPrintMacros::timeWithoutZone_data() {
  QTest::addColumn<QString>("locale");
  QTest::addColumn<QString>("expected");
  QTest::newRow("Dutch") << "nl_NL"
                         << "13:05:09";
  QTest::newRow("US English") << "en_US"
                              << "1:05:09 PM";
  QTest::newRow("German") << "de_DE"
                          << "13:05:09";
}

void TestPrintMacros::timeWithoutZone() {
  QFETCH(QString, locale);
  QFETCH(QString, expected);
  const QDateTime moment(QDate(2024, 2, 1), QTime(13, 5, 9), Qt::UTC);
  // Some locale data puts a narrow no-break space (U+202F) before PM, so it is turned into a plain
  // space before comparing.
  QCOMPARE(TMacroValues::at(moment, QLocale(locale)).Time.replace(QChar(0x202F), ' '), expected);
}

void TestPrintMacros::formatWithoutZone_data() {
  QTest::addColumn<QString>("format");
  QTest::addColumn<QString>("expected");
  QTest::newRow("zone at the end") << "HH:mm:ss t"
                                   << "HH:mm:ss";
  QTest::newRow("after AM/PM") << "h:mm:ss AP t"
                               << "h:mm:ss AP";
  // With the zone in front, the space after it must go too, or the time would start with a blank.
  QTest::newRow("zone first") << "t HH:mm:ss"
                              << "HH:mm:ss";
  QTest::newRow("long zone name") << "HH:mm:ss tttt"
                                  << "HH:mm:ss";
  // Quoted letters are literal text, so both t's in 'tot' stay and just the bare one goes.
  QTest::newRow("quoted t stays") << "H 'tot' mm t"
                                  << "H 'tot' mm";
  QTest::newRow("no zone") << "HH:mm:ss"
                           << "HH:mm:ss";
}

void TestPrintMacros::formatWithoutZone() {
  QFETCH(QString, format);
  QFETCH(QString, expected);
  QCOMPARE(TimeFormatWithoutZone(format), expected);
}

QTEST_APPLESS_MAIN(TestPrintMacros)
#include "PrintMacrosTest.moc"
