// SPDX-License-Identifier: GPL-3.0-or-later
// The helper process, spoken to over its pipes exactly as the editor does: what it says
// when it starts, the library's answers it passes on, and its clean exit when the editor
// closes the pipe (also under valgrind, see CMakeLists.txt).
#include "FakeLibraries.h"
#include "ValidatorProtocol.h"

#include <QProcess>
#include <QtTest>

using namespace ValidatorProtocol;

namespace {

// The limit applies to each single wait, so a test with several exchanges may take a multiple of
// it.
constexpr int WaitMs = 60000;  // generous: under valgrind the helper is slow to start

// One helper process for the life of the object. Frames come out of next() in the order the helper
// wrote them, so a test has to take the Hello before it can read the answer to a request.
class HostSession {
public:
  // The library's path goes last, after the arguments the command itself needs. start() does not
  // wait for the process, so a helper that cannot be started shows up later, as a frame of kind 0
  // from next().
  explicit HostSession(const char* library) {
    const HostCommand command = HostCommand::get();
    // The helper's stdout carries the frames and is read here. Its stderr goes to the test's own
    // stderr, so diagnostics are seen and do not mix with the frames.
    FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    FProcess.start(command.program, command.leading + QStringList{fakeLibrary(library)});
  }

  // A failing QCOMPARE or QVERIFY returns from the test function at once, which can leave the
  // helper running. It is killed and waited for here, before FProcess goes.
  ~HostSession() {
    if (FProcess.state() != QProcess::NotRunning) {
      FProcess.kill();
      FProcess.waitForFinished(WaitMs);
    }
  }

  // QProcess buffers the bytes and writes them out during the later waits, while it also reads, so
  // a large request does not block here. The explicit size lets NUL bytes through.
  void send(const std::string& frame) { FProcess.write(frame.data(), qint64(frame.size())); }

  // The next frame from the helper; a frame of kind 0 when none came.
  TFrame next() {
    TFrame frame;
    // The reader is asked before the pipe is waited on: one read can bring several frames, and
    // waiting for bytes while a whole frame is already held could last until the timeout.
    while (!FReader.next(frame)) {
      // A failed reader cannot find the next frame, so waiting would be pointless. The wait itself
      // gives false on a timeout and also when the helper has ended.
      if (FReader.failed() || !FProcess.waitForReadyRead(WaitMs))
        return {static_cast<TKind>(0), 0, {}};
      const QByteArray bytes = FProcess.readAllStandardOutput();
      FReader.append(bytes.constData(), size_t(bytes.size()));
    }
    return frame;
  }

  // Closes the helper's stdin as the editor does; true when it then ended cleanly.
  bool closeAndExitedCleanly() {
    // The channel closes only after buffered requests have been written. waitForFinished() also
    // gives false for a process already known to have ended, so a helper that stopped early does
    // not count as a clean exit.
    FProcess.closeWriteChannel();
    return FProcess.waitForFinished(WaitMs) && FProcess.exitStatus() == QProcess::NormalExit &&
           FProcess.exitCode() == 0 && FReader.next(FLast) == false;
  }

private:
  QProcess FProcess;
  TFrameReader FReader;
  // Only a place for closeAndExitedCleanly() to let the reader write to; its contents are not
  // used.
  TFrame FLast;
};

// The views point into lines and carry their sizes, so a line such as "ab", NUL, "cd" is encoded
// with all five bytes.
std::string request(TKind kind, uint32_t id, const QByteArrayList& lines) {
  std::vector<std::string_view> views;
  for (const QByteArray& line : lines) views.emplace_back(line.constData(), size_t(line.size()));
  return EncodeRequest(kind, id, views);
}

// Makes owned copies, because the decoded views point into a payload that is gone once its frame
// is.
QByteArrayList byteArrays(const std::vector<std::string_view>& texts) {
  QByteArrayList out;
  for (std::string_view text : texts) out.append(QByteArray(text.data(), qsizetype(text.size())));
  return out;
}

// When ok is false because the frame was of another kind, result stays 0 and messages stays empty,
// but id is still that of the frame received.
struct Reply {
  bool ok = false;
  uint32_t id = 0;
  int32_t result = 0;
  QByteArrayList messages;
};

// Takes the very next frame as the answer, so no earlier frame may be unread: with the Hello still
// waiting, ok would be false.
Reply validate(HostSession& host, uint32_t id, const QByteArrayList& lines) {
  host.send(request(TKind::Validate, id, lines));
  const TFrame frame = host.next();
  Reply reply;
  reply.id = frame.Id;
  std::vector<std::string_view> messages;
  // The kind is checked first, so that the payload of an Unsupported frame, or of the kind 0 frame
  // from a timeout, is not decoded as a Validate reply.
  reply.ok =
      frame.Kind == TKind::Validate && DecodeValidateReply(frame.Payload, reply.result, messages);
  reply.messages = byteArrays(messages);
  return reply;
}

}  // namespace

class TestValidatorHost : public QObject {
  Q_OBJECT

private slots:
  void hello_data();
  void hello();
  void replies_data();
  void replies();
  void linesArrive_data();
  void linesArrive();
  void unknownKindIsUnsupported();
  void placesRequests();
  void libraryOutputStaysOffThePipe();
};

// The flags add up: loading gives the first bit and each entry found adds its own. The first two
// rows both expect 0 and differ only in the load error.
void TestValidatorHost::hello_data() {
  QTest::addColumn<QString>("library");
  QTest::addColumn<uint>("flags");

  QTest::addRow("no file") << "missing" << 0u;
  QTest::addRow("not a library") << "not_a_library" << 0u;
  QTest::addRow("library without the entry") << "no_entry" << uint(LibraryLoaded);
  QTest::addRow("library with the entry") << "one_message" << uint(LibraryLoaded | ValidateEntry);
  QTest::addRow("library with both entries")
      << "places" << uint(LibraryLoaded | ValidateEntry | PlacesEntry);
}

// Hello first, then requests are answered even without an entry (result 0).
void TestValidatorHost::hello() {
  QFETCH(QString, library);
  QFETCH(uint, flags);

  HostSession host(library.toLatin1().constData());
  const TFrame frame = host.next();
  QCOMPARE(frame.Kind, TKind::Hello);
  uint32_t version = 0;
  uint32_t got = 0;
  std::string loadError;
  QVERIFY(DecodeHello(frame.Payload, version, got, &loadError));
  QCOMPARE(version, Version);
  QCOMPARE(got, flags);
  // A file that does not load comes with the loader's reason; anything else with none.
  QCOMPARE(!loadError.empty(), library == QStringLiteral("not_a_library"));

  // Without the entry the reply is still of kind Validate, not Unsupported, so an editor can ask
  // without looking at the flags first.
  if (!(flags & ValidateEntry)) {
    const Reply reply = validate(host, 5, {"x = 1;"});
    QVERIFY(reply.ok);
    QCOMPARE(reply.result, 0);
    QVERIFY(reply.messages.isEmpty());
  }
  QVERIFY(host.closeAndExitedCleanly());
}

// The same libraries and results as the in-process contract test: through the helper the
// editor gets exactly what TVerbParser gives.
void TestValidatorHost::replies_data() {
  QTest::addColumn<QString>("library");
  QTest::addColumn<int>("result");
  QTest::addColumn<QByteArrayList>("expected");

  QByteArrayList allSlots;
  for (int i = 0; i < 10; ++i) allSlots << QByteArray("m") + QByteArray::number(i);

  QTest::addRow("no messages") << "no_messages" << 0 << QByteArrayList{};
  // The two E9 bytes must come through as they are; the helper does not convert text.
  QTest::addRow("one message, Latin-1 bytes")
      << "one_message" << 1 << QByteArrayList{"Regel 2: \xe9\xe9n fout"};
  QTest::addRow("three messages") << "three_messages" << 3 << QByteArrayList{"a", "b", "c"};
  // The null slot travels as an empty message, so "c" keeps its position and the count still
  // matches the result.
  QTest::addRow("null slot within the count") << "null_slot" << 3 << QByteArrayList{"a", "", "c"};
  QTest::addRow("texts beyond the count")
      << "beyond_count" << 2 << QByteArrayList{"first", "second"};
  QTest::addRow("negative result reads no slot") << "negative" << -3 << QByteArrayList{};
  // The result is cut to the ten slots there are, and the messages m0 to m9 all arrive.
  QTest::addRow("result above the slot count") << "twenty_five" << 10 << allSlots;
  QTest::addRow("exception from the entry") << "throws" << 0 << QByteArrayList{};
}

void TestValidatorHost::replies() {
  QFETCH(QString, library);
  QFETCH(int, result);
  QFETCH(QByteArrayList, expected);

  HostSession host(library.toLatin1().constData());
  QCOMPARE(host.next().Kind, TKind::Hello);
  // The second round shows that the first call left nothing behind, and for the throwing library
  // that the helper outlived the exception.
  for (uint32_t id = 1; id <= 2; ++id) {
    const Reply reply = validate(host, id, {"x = 1;", "", "return x;"});
    QVERIFY(reply.ok);
    QCOMPARE(reply.id, id);
    QCOMPARE(reply.result, result);
    QCOMPARE(reply.messages, expected);
  }
  QVERIFY(host.closeAndExitedCleanly());
}

void TestValidatorHost::linesArrive_data() {
  QTest::addColumn<QByteArrayList>("lines");
  QTest::addColumn<QByteArrayList>("echoed");

  QByteArray high;
  for (int byte = 128; byte <= 255; ++byte) high.append(static_cast<char>(byte));
  QByteArrayList many;
  // With a line end each, these lines come to about 209,000 bytes, more than a Linux pipe holds by
  // default (64 KB), so the request has to cross in pieces.
  for (int i = 0; i < 20000; ++i) many << "x = " + QByteArray::number(i) + ";";

  QTest::addRow("empty document") << QByteArrayList{} << QByteArrayList{"0 null"};
  QTest::addRow("empty second line") << QByteArrayList{"if (x)", "", "endif"}
                                     << QByteArrayList{"3 area", "[if (x)]", "null", "[endif]"};
  // The size is given because a QByteArray made from the bare literal would itself stop at the
  // NUL.
  QTest::addRow("line cut at its first NUL")
      << QByteArrayList{QByteArray("ab\0cd", 5)} << QByteArrayList{"1 area", "[ab]"};
  QTest::addRow("line starting with NUL")
      << QByteArrayList{QByteArray("\0ab", 3)} << QByteArrayList{"1 area", "null"};
  QTest::addRow("bytes 128-255 unconverted")
      << QByteArrayList{high} << QByteArrayList{"1 area", "[" + high + "]"};
  // The library has ten slots and uses the first for the count, which leaves room for nine lines,
  // 0 to 8.
  QTest::addRow("20,000 lines") << many
                                << QByteArrayList{"20000 area", "[x = 0;]", "[x = 1;]", "[x = 2;]",
                                                  "[x = 3;]",   "[x = 4;]", "[x = 5;]", "[x = 6;]",
                                                  "[x = 7;]",   "[x = 8;]"};
}

void TestValidatorHost::linesArrive() {
  QFETCH(QByteArrayList, lines);
  QFETCH(QByteArrayList, echoed);

  HostSession host("echo_lines");
  QCOMPARE(host.next().Kind, TKind::Hello);
  const Reply reply = validate(host, 9, lines);
  QVERIFY(reply.ok);
  QCOMPARE(reply.messages, echoed);
  QVERIFY(host.closeAndExitedCleanly());
}

// A request of a kind this helper does not know is refused by id, and the helper goes on.
void TestValidatorHost::unknownKindIsUnsupported() {
  HostSession host("one_message");
  QCOMPARE(host.next().Kind, TKind::Hello);
  // Built by hand, as a header and four payload bytes. The size in the header must match what
  // follows, since the helper has to step over the payload to find the next request.
  std::string future(HeaderSize + 4, '\0');
  PutHeader(future.data(), static_cast<TKind>('D'), 41, 4);
  host.send(future);
  const TFrame frame = host.next();
  QCOMPARE(frame.Kind, TKind::Unsupported);
  QCOMPARE(frame.Id, 41u);
  // A proper answer shows that the refused payload was skipped exactly and the stream is still in
  // step.
  QVERIFY(validate(host, 42, {"x"}).ok);
  QVERIFY(host.closeAndExitedCleanly());
}

// The second entry: the same messages, each with its place; a library without that entry
// gets Unsupported by id, and the helper goes on.
void TestValidatorHost::placesRequests() {
  const QByteArrayList lines{"x = 1;", "y = 2!;", "", "z = ?!3;"};
  HostSession host("places");
  QCOMPARE(host.next().Kind, TKind::Hello);
  host.send(request(TKind::Places, 7, lines));
  const TFrame frame = host.next();
  QCOMPARE(frame.Kind, TKind::Places);
  QCOMPARE(frame.Id, 7u);
  int32_t result = 0;
  std::vector<std::string_view> texts;
  std::vector<TPlace> places;
  QVERIFY(DecodePlacesReply(frame.Payload, result, texts, places));
  const QByteArrayList messages = byteArrays(texts);
  QCOMPARE(result, 2);
  QCOMPARE(messages, (QByteArrayList{"Regel 2: uitroepteken", "Regel 4: uitroepteken"}));
  QCOMPARE(places.size(), size_t(2));
  // The inner parentheses keep the macro from splitting the braced list at its commas. The four
  // values are compared together, so a failure in any of them is caught.
  QCOMPARE((QList<int32_t>{places[0].Line, places[0].Column, places[0].Length, places[0].Warning}),
           (QList<int32_t>{2, 6, 1, 0}));
  QCOMPARE((QList<int32_t>{places[1].Line, places[1].Column, places[1].Length, places[1].Warning}),
           (QList<int32_t>{4, 6, 1, 1}));
  // The same lines through the plain request give the same texts, so the two entries agree on
  // everything but the places.
  QCOMPARE(validate(host, 8, lines).messages, messages);
  QVERIFY(host.closeAndExitedCleanly());

  HostSession older("one_message");
  QCOMPARE(older.next().Kind, TKind::Hello);
  older.send(request(TKind::Places, 9, lines));
  const TFrame refused = older.next();
  QCOMPARE(refused.Kind, TKind::Unsupported);
  QCOMPARE(refused.Id, 9u);
  QVERIFY(validate(older, 10, lines).ok);
  QVERIFY(older.closeAndExitedCleanly());
}

// Frames and stdout share one pipe, so a stray byte would be taken for part of a header. The
// second request also catches output that only reaches the pipe after the first reply.
void TestValidatorHost::libraryOutputStaysOffThePipe() {
  HostSession host("noisy");
  QCOMPARE(host.next().Kind, TKind::Hello);
  for (uint32_t id = 1; id <= 2; ++id) {
    const Reply reply = validate(host, id, {"x"});
    QVERIFY(reply.ok);
    QCOMPARE(reply.messages, QByteArrayList{"heard"});
  }
  QVERIFY(host.closeAndExitedCleanly());
}

QTEST_GUILESS_MAIN(TestValidatorHost)
#include "ValidatorHostTest.moc"
