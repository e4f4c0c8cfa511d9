// SPDX-License-Identifier: GPL-3.0-or-later
// Which helper loads a library: the machine field of a DLL's PE header, and the helper
// chosen from it. On Windows also the whole 32-bit route: a 32-bit stdcall library
// answers through the 32-bit helper.
#include "HelperChoice.h"
#include "ProgramFolder.h"
#include "ValidatorClient.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

namespace {

// A file that starts like a PE image: "MZ", the PE header's offset at 0x3C, then "PE\0\0"
// and the machine field there.
QByteArray peImage(uint16_t machine, uint32_t offset = 0x80, bool signature = true) {
  // 256 zero bytes, of which only the fields the tests depend on are filled in.
  QByteArray bytes(0x100, '\0');
  bytes[0] = 'M';
  bytes[1] = 'Z';
  std::memcpy(bytes.data() + 0x3C, &offset, 4);
  // The signature takes 4 bytes and the machine field 2. Offset 0x80 ends at 134 and fits in 256;
  // with 0x4000 nothing is written, and the header's offset points past the end of the file.
  if (offset + 6 <= uint32_t(bytes.size())) {
    if (signature) std::memcpy(bytes.data() + offset, "PE\0\0", 4);
    // Low byte first, as PE files store it: 0x8664 becomes 64, then 86.
    bytes[offset + 4] = char(machine & 0xFF);
    bytes[offset + 5] = char(machine >> 8);
  }
  return bytes;
}

// The file object is destroyed on return, which flushes and closes it before the caller has the
// path read.
QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
  return path;
}

}  // namespace

// The first two tests work on made-up files holding little more than header fields; the last needs
// a real 32-bit library and helper.
class TestHelperChoice : public QObject {
  Q_OBJECT

private slots:
  void machine_data();
  void machine();
  void helperFollowsTheLibrary();
  void thirtyTwoBitLibraryAnswersThroughItsHelper();
};

void TestHelperChoice::machine_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<int>("expected");
  QTest::newRow("32-bit DLL") << peImage(0x014C) << int(TLibraryMachine::X86);
  QTest::newRow("64-bit DLL") << peImage(0x8664) << int(TLibraryMachine::X64);
  // A well-formed PE file for another machine is told apart from Unknown, which stands for files
  // without a readable PE header.
  QTest::newRow("ARM64 DLL") << peImage(0xAA64) << int(TLibraryMachine::OtherPe);
  // The literal is split because E is a hex digit and would be taken into the \x7f escape. Padding
  // to 256 bytes makes the file long enough, so its content decides and not its length.
  QTest::newRow("ELF library") << QByteArray(
                                      "\x7f"
                                      "ELF\2\1\1",
                                      7)
                                      .leftJustified(0x100, '\0')
                               << int(TLibraryMachine::Unknown);
  QTest::newRow("PE header beyond the end")
      << peImage(0x014C, 0x4000) << int(TLibraryMachine::Unknown);
  // The machine bytes are those of the 32-bit row, so only the absent signature can make the
  // difference.
  QTest::newRow("no PE signature") << peImage(0x014C, 0x80, false) << int(TLibraryMachine::Unknown);
  // Two bytes end long before 0x3C, where the header's offset would be read.
  QTest::newRow("shorter than a DOS header") << QByteArray("MZ") << int(TLibraryMachine::Unknown);
}

void TestHelperChoice::machine() {
  QFETCH(QByteArray, bytes);
  QFETCH(int, expected);
  QTemporaryDir dir;
  // Each row has its own folder, in which missing.dll is never written: a file that cannot be
  // opened gives Unknown as well.
  QCOMPARE(int(LibraryMachine(write(dir, QStringLiteral("parser.dll"), bytes))), expected);
  QCOMPARE(int(LibraryMachine(dir.filePath(QStringLiteral("missing.dll")))),
           int(TLibraryMachine::Unknown));
}

void TestHelperChoice::helperFollowsTheLibrary() {
  QTemporaryDir dir;
  // The folder is passed with its closing slash, and the expected paths are built from the same
  // string.
  const QString folder = dir.path() + QLatin1Char('/');
  const QString helper = folder + ProgramFileName(QString::fromLatin1(HelperBaseName));
  const QString helper32 = folder + ProgramFileName(QString::fromLatin1(Helper32BaseName));
  const QString lib32 = write(dir, QStringLiteral("p32.dll"), peImage(0x014C));
  const QString lib64 = write(dir, QStringLiteral("p64.dll"), peImage(0x8664));

  // Without the 32-bit helper beside the editor, the usual one is tried (and reports the
  // library as not loaded, as for any library it cannot load).
  QCOMPARE(HelperPathFor(folder, lib32), helper);
  // The content is no program, so the choice can rest only on the file being there, not on running
  // it.
  write(dir, ProgramFileName(QString::fromLatin1(Helper32BaseName)), "helper");
  QCOMPARE(HelperPathFor(folder, lib32), helper32);
  QCOMPARE(HelperPathFor(folder, lib64), helper);
  // parser.so does not exist here, so its machine is Unknown and the usual helper is chosen,
  // although the 32-bit one is now present.
  QCOMPARE(HelperPathFor(folder, folder + QStringLiteral("parser.so")), helper);
}

void TestHelperChoice::thirtyTwoBitLibraryAnswersThroughItsHelper() {
#ifndef TOLMAR_HOST32_DIR
  QSKIP("the 32-bit helper is built for Windows only");
#else
  const QString dir = QStringLiteral(TOLMAR_HOST32_DIR);
  const QString helper = dir + QStringLiteral("/tolmar-validator-host32.exe");
  const QString library = dir + QStringLiteral("/stdcall/parser.dll");
  QCOMPARE(int(LibraryMachine(library)), int(TLibraryMachine::X86));
  QProcess probe;
  // A trial start without arguments shows whether the system runs 32-bit programs at all; if not,
  // the test is skipped and does not fail.
  probe.start(helper, {});
  if (!probe.waitForStarted()) QSKIP("32-bit programs cannot run on this system");
  probe.waitForFinished();

  TValidatorClient client;
  client.setHelper(helper);
  QList<TValidatorResult> answers;
  connect(&client, &TValidatorClient::finished,
          [&answers](const TValidatorResult& result) { answers.append(result); });
  client.setLibrary(library);
  const uint32_t id = client.validate({"x = 1;", "een fout;", "", "nog een fout;"});
  QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, 30000);
  QCOMPARE(answers[0].Id, id);
  QCOMPARE(answers[0].Status, TValidatorResult::TStatus::Ok);
  QCOMPARE(answers[0].Count, 2);
  QCOMPARE(answers[0].Messages, (QStringList{QStringLiteral("Regel 2: 32-bit stdcall fout"),
                                             QStringLiteral("Regel 4: 32-bit stdcall fout")}));
  QCOMPARE(client.libraryState(), TValidatorClient::TLibraryState::Loaded);
  QVERIFY(client.hasEntry());
#endif
}

// Runs without a GUI, so no display is needed, but still with the application object whose event
// loop delivers the client's answers.
QTEST_GUILESS_MAIN(TestHelperChoice)
#include "HelperChoiceTest.moc"
