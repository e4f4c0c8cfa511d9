// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeLibraries.h"
#include "VerbParser.h"

#include <QtTest>

class TestVerbParser : public QObject {
  Q_OBJECT

private slots:
  void libraryFileName();
  void withoutEntry_data();
  void withoutEntry();
  void messages_data();
  void messages();
  void lineArea_data();
  void lineArea();
};

// Every platform other than Windows uses the .so name.
void TestVerbParser::libraryFileName() {
#ifdef _WIN32
  QCOMPARE(TVerbParser::LibraryFileName(), QStringLiteral("parser.dll"));
#else
  QCOMPARE(TVerbParser::LibraryFileName(), QStringLiteral("parser.so"));
#endif
}

// Nothing to call: Validate returns 0 at once and leaves the list alone.
void TestVerbParser::withoutEntry_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<bool>("loaded");

  QTest::addRow("no file at the path") << fakeLibrary("missing") << false;
  QTest::addRow("a text file at the path") << fakeLibrary("not_a_library") << false;
  // Loaded() speaks of the library alone: it is true here although there is no entry to call.
  QTest::addRow("library without the entry") << fakeLibrary("no_entry") << true;
}

void TestVerbParser::withoutEntry() {
  QFETCH(QString, path);
  QFETCH(bool, loaded);

  TVerbParser parser(path);
  QCOMPARE(parser.Loaded(), loaded);

  // Starting with a text in the list shows up a Validate that clears it as well as one that adds
  // to it.
  QStringList messages{QStringLiteral("earlier")};
  QCOMPARE(parser.Validate({"x = 1;"}, messages), 0);
  QCOMPARE(messages, QStringList{QStringLiteral("earlier")});
}

// The rows match those of the helper test, but the texts are expected as QStrings, already
// converted from the library's Latin-1.
void TestVerbParser::messages_data() {
  QTest::addColumn<QString>("library");
  QTest::addColumn<int>("result");
  QTest::addColumn<QStringList>("expected");

  QStringList allSlots;
  for (int i = 0; i < 10; ++i) allSlots << QStringLiteral("m%1").arg(i);

  QTest::addRow("no messages") << "no_messages" << 0 << QStringList{};
  // The byte E9 from the library has to become one character, written here as its UTF-8 bytes C3
  // A9.
  QTest::addRow("one message, Latin-1 bytes")
      << "one_message" << 1 << QStringList{QString::fromUtf8("Regel 2: \xc3\xa9\xc3\xa9n fout")};
  QTest::addRow("three messages") << "three_messages" << 3 << QStringList{"a", "b", "c"};
  QTest::addRow("null slot within the count") << "null_slot" << 3 << QStringList{"a", "", "c"};
  QTest::addRow("texts beyond the count") << "beyond_count" << 2 << QStringList{"first", "second"};
  QTest::addRow("negative result reads no slot") << "negative" << -3 << QStringList{};
  QTest::addRow("result above the slot count") << "twenty_five" << 10 << allSlots;
  QTest::addRow("exception from the entry") << "throws" << 0 << QStringList{};
}

// Messages are appended after what the list held; a second call on the same parser
// behaves exactly like the first.
void TestVerbParser::messages() {
  QFETCH(QString, library);
  QFETCH(int, result);
  QFETCH(QStringList, expected);

  TVerbParser parser(fakeLibrary(library.toLatin1().constData()));
  QVERIFY(parser.Loaded());

  // The list is made anew for each call, so texts left over in the parser from the first call
  // would show up in the second.
  for (int call = 0; call < 2; ++call) {
    QStringList messages{QStringLiteral("earlier")};
    QCOMPARE(parser.Validate({"x = 1;", "", "return x;"}, messages), result);
    QCOMPARE(messages, QStringList{QStringLiteral("earlier")} + expected);
  }
}

void TestVerbParser::lineArea_data() {
  QTest::addColumn<QByteArrayList>("lines");
  QTest::addColumn<QByteArrayList>("received");  // a null QByteArray for a null entry

  QByteArray high;
  for (int byte = 128; byte <= 255; ++byte) high.append(static_cast<char>(byte));

  QTest::addRow("empty document") << QByteArrayList{} << QByteArrayList{};
  QTest::addRow("empty second line")
      << QByteArrayList{"if (x)", "", "endif"} << QByteArrayList{"if (x)", QByteArray(), "endif"};
  // Two lines, so the area itself exists and holds two null entries; only a document without lines
  // gives a null area.
  QTest::addRow("only empty lines")
      << QByteArrayList{"", ""} << QByteArrayList{QByteArray(), QByteArray()};
  // Only the first NUL matters: of these eight bytes the library sees "ab", and neither "cd" nor
  // "ef" turns up as a line of its own.
  QTest::addRow("line cut at its first NUL")
      << QByteArrayList{QByteArray("ab\0cd\0ef", 8)} << QByteArrayList{"ab"};
  QTest::addRow("line starting with NUL")
      << QByteArrayList{"x", QByteArray("\0ab", 3)} << QByteArrayList{"x", QByteArray()};
  QTest::addRow("bytes 128-255 unconverted") << QByteArrayList{high} << QByteArrayList{high};
}

void TestVerbParser::lineArea() {
  QFETCH(QByteArrayList, lines);
  QFETCH(QByteArrayList, received);

  TVerbParser parser(fakeLibrary("recorder"));
  QStringList messages;
  QCOMPARE(parser.Validate(lines, messages), 0);

  // Read after Validate(), since it gives back what the library noted during that call.
  const RecordedCall call = RecordedCall::read();
  QCOMPARE(call.lineCount, lines.size());
  QCOMPARE(call.areaWasNull, lines.isEmpty());
  // The slots must be null before the call, so that one the library counts but does not fill reads
  // as empty instead of as a stray pointer.
  QVERIFY(call.slotsWereNull);
  // This also settles that both lists have the same length, which the indexing below depends on.
  QCOMPARE(call.lines, received);
  // QByteArray equality does not tell null from empty; the entries must be null.
  for (qsizetype i = 0; i < received.size(); ++i)
    QCOMPARE(call.lines[i].isNull(), received[i].isNull());
}

// No application object is needed: the parser is called directly, without a process or an event
// loop.
QTEST_APPLESS_MAIN(TestVerbParser)
#include "VerbParserTest.moc"
