// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's client of the helper process: library state, answers, and what happens
// when the library crashes, hangs or is overtaken by a newer request.
#include "FakeLibraries.h"
#include "ValidatorClient.h"

#include <QtTest>

using namespace std::chrono_literals;
using TStatus = TValidatorResult::TStatus;
using TLibraryState = TValidatorClient::TLibraryState;

namespace {

constexpr int WaitMs = 30000;

// A client on one of the stand-in libraries that keeps every answer it gets.
class Client {
public:
  explicit Client(const char* library, std::chrono::milliseconds timeout = 10s) {
    client.setHelper(QStringLiteral(VALIDATOR_HOST));
    client.setTimeout(timeout);
    QObject::connect(&client, &TValidatorClient::finished,
                     [this](const TValidatorResult& result) { answers.append(result); });
    client.setLibrary(fakeLibrary(library));
  }

  // Waits for the answer to request id; fails the test when none comes.
  TValidatorResult answer(uint32_t id) {
    const auto find = [&] {
      for (const TValidatorResult& result : answers) {
        if (result.Id == id) return result;
      }
      return TValidatorResult{0, TStatus::Ok, 0, {}, {}};
    };
    (void)QTest::qWaitFor([&] { return find().Id == id; }, WaitMs);
    return find();
  }

  int answersTo(uint32_t id) const {
    return int(std::count_if(answers.begin(), answers.end(),
                             [id](const TValidatorResult& r) { return r.Id == id; }));
  }

  TValidatorClient client;
  QList<TValidatorResult> answers;
};

}  // namespace

class TestValidatorClient : public QObject {
  Q_OBJECT

private slots:
  void libraryState_data();
  void libraryState();
  void answers_data();
  void answers();
  void crashCostsOneAnswer_data();
  void crashCostsOneAnswer();
  void hangIsEndedAfterTheTimeLimit();
  void newerRequestOvertakesOlder();
  void helperThatCannotStart();
  void placesWhenTheLibraryHasThem_data();
  void placesWhenTheLibraryHasThem();
  void oneTextIsCheckedOnce();
  void lanesNeverOvertakeEachOther();

private:
  QTemporaryDir FDir;
};

void TestValidatorClient::libraryState_data() {
  QTest::addColumn<QString>("library");
  QTest::addColumn<TLibraryState>("state");
  QTest::addColumn<bool>("hasEntry");

  QTest::addRow("no file") << "missing" << TLibraryState::Missing << false;
  QTest::addRow("not a library") << "not_a_library" << TLibraryState::NotLoaded << false;
  QTest::addRow("no entry") << "no_entry" << TLibraryState::Loaded << false;
  QTest::addRow("with entry") << "one_message" << TLibraryState::Loaded << true;
}

void TestValidatorClient::libraryState() {
  QFETCH(QString, library);
  QFETCH(TLibraryState, state);
  QFETCH(bool, hasEntry);

  Client c(library.toLatin1().constData());
  QTRY_VERIFY_WITH_TIMEOUT(c.client.libraryState() != TLibraryState::Loading, WaitMs);
  QCOMPARE(c.client.libraryState(), state);
  QCOMPARE(c.client.hasEntry(), hasEntry);
  // The loader's reason is kept for the user.
  QCOMPARE(!c.client.loadError().isEmpty(), state == TLibraryState::NotLoaded);
}

void TestValidatorClient::answers_data() {
  QTest::addColumn<QString>("library");
  QTest::addColumn<int>("count");
  QTest::addColumn<QStringList>("messages");

  QTest::addRow("no library: nothing, without a helper") << "missing" << 0 << QStringList{};
  QTest::addRow("no entry: nothing") << "no_entry" << 0 << QStringList{};
  QTest::addRow("Latin-1 message")
      << "one_message" << 1 << QStringList{QString::fromUtf8("Regel 2: \xc3\xa9\xc3\xa9n fout")};
  QTest::addRow("null slot is an empty message") << "null_slot" << 3 << QStringList{"a", "", "c"};
  QTest::addRow("negative result, no messages") << "negative" << -3 << QStringList{};
}

void TestValidatorClient::answers() {
  QFETCH(QString, library);
  QFETCH(int, count);
  QFETCH(QStringList, messages);

  Client c(library.toLatin1().constData());
  // The second request for the same text is answered with the first's answer, without
  // going to the helper again.
  for (int run = 0; run < 2; ++run) {
    const uint32_t id = c.client.validate({"x = 1;", "", "return x;"});
    QCOMPARE(c.client.busy(), run == 0 && library != "missing");
    const TValidatorResult result = c.answer(id);
    QCOMPARE(result.Id, id);
    QCOMPARE(result.Status, TStatus::Ok);
    QCOMPARE(result.Count, count);
    QCOMPARE(result.Messages, messages);
    QVERIFY(!c.client.busy());
  }
}

void TestValidatorClient::crashCostsOneAnswer_data() {
  QTest::addColumn<QByteArray>("trigger");
  QTest::addRow("null read in the library") << QByteArray("crash");
  QTest::addRow("library ends the process") << QByteArray("exit");
}

// The request that killed the helper is answered Crashed; the next starts a fresh helper.
void TestValidatorClient::crashCostsOneAnswer() {
  QFETCH(QByteArray, trigger);

  Client c("crashes");
  for (int round = 0; round < 2; ++round) {
    const uint32_t bad = c.client.validate({trigger});
    QCOMPARE(c.answer(bad).Status, TStatus::Crashed);
    const TValidatorResult good = c.answer(c.client.validate({"x"}));
    QCOMPARE(good.Status, TStatus::Ok);
    QCOMPARE(good.Messages, QStringList{"fine"});
  }
  QCOMPARE(c.client.libraryState(), TLibraryState::Loaded);
}

// The limits below leave a fresh helper time to start and load its library, which the
// limit includes: under an emulator such as Wine, and on a busy machine, that takes a good
// part of a second.
void TestValidatorClient::hangIsEndedAfterTheTimeLimit() {
  Client c("hangs", 2000ms);
  const uint32_t hung = c.client.validate({"hang"});
  QCOMPARE(c.answer(hung).Status, TStatus::TimedOut);
  const TValidatorResult good = c.answer(c.client.validate({"x"}));
  QCOMPARE(good.Status, TStatus::Ok);
  QCOMPARE(good.Messages, QStringList{"fine"});
  QCOMPARE(c.answersTo(hung), 1);
}

// The first request hangs in the helper, the second waits, the third overtakes both:
// the first two are answered Superseded at once, the hang is ended after the time limit
// without a second answer for it, and the third is answered by a fresh helper.
void TestValidatorClient::newerRequestOvertakesOlder() {
  Client c("hangs", 2000ms);
  const uint32_t first = c.client.validate({"hang"});
  const uint32_t second = c.client.validate({"a"});
  const uint32_t third = c.client.validate({"b"});
  QCOMPARE(c.answer(first).Status, TStatus::Superseded);
  QCOMPARE(c.answer(second).Status, TStatus::Superseded);
  const TValidatorResult last = c.answer(third);
  QCOMPARE(last.Status, TStatus::Ok);
  QCOMPARE(last.Messages, QStringList{"fine"});
  QCOMPARE(c.answersTo(first), 1);
  QCOMPARE(c.answersTo(second), 1);
  QVERIFY(!c.client.busy());
}

void TestValidatorClient::helperThatCannotStart() {
  TValidatorClient client;
  client.setHelper(QStringLiteral(FAKE_LIB_DIR "/no-such-helper"));
  QList<TValidatorResult> answers;
  connect(&client, &TValidatorClient::finished,
          [&answers](const TValidatorResult& result) { answers.append(result); });
  client.setLibrary(fakeLibrary("one_message"));
  const uint32_t id = client.validate({"x"});
  QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, WaitMs);
  QCOMPARE(answers.first().Id, id);
  QCOMPARE(answers.first().Status, TStatus::Crashed);
  QCOMPARE(client.libraryState(), TLibraryState::NotLoaded);
}

void TestValidatorClient::placesWhenTheLibraryHasThem_data() {
  QTest::addColumn<QString>("library");
  QTest::addColumn<bool>("placed");
  QTest::addRow("both entries") << "places" << true;
  QTest::addRow("the first entry only") << "three_messages" << false;
}

// validateWithPlaces goes through the second entry where there is one, and is a plain
// validate elsewhere.
void TestValidatorClient::placesWhenTheLibraryHasThem() {
  QFETCH(QString, library);
  QFETCH(bool, placed);

  Client c(library.toLatin1().constData());
  QTRY_VERIFY_WITH_TIMEOUT(c.client.libraryState() == TLibraryState::Loaded, WaitMs);
  QCOMPARE(c.client.hasPlacesEntry(), placed);
  const TValidatorResult result = c.answer(c.client.validateWithPlaces({"a", "b!", "c!"}));
  QCOMPARE(result.Status, TStatus::Ok);
  QCOMPARE(result.Messages.size(), 2 + int(!placed));  // three_messages always says a, b, c
  QCOMPARE(result.Places.size(), placed ? result.Messages.size() : 0);
  if (placed) {
    QCOMPARE(result.Places[1].Line, 3);
    QCOMPARE(result.Places[1].Column, 2);
  }
  // A plain request gets no places, also from a library that has them.
  QVERIFY(c.answer(c.client.validate({"b!"})).Places.isEmpty());
}

namespace {

using TLane = TValidatorClient::TLane;

TValidatorText textOf(const QList<QByteArray>& lines) { return TValidatorText::FromLines(lines); }

QStringList messagesOf(const TValidatorResult& result) {
  return result.Status == TStatus::Ok ? result.Messages : QStringList{"(not answered)"};
}

}  // namespace

// Asked for the same text while it is being checked, or once it has been, the client gives
// the same answer without calling the library again; an answer with places also answers a
// request without them, not the other way round.
void TestValidatorClient::oneTextIsCheckedOnce() {
  const QString release = FDir.filePath(QStringLiteral("release-once"));
  Client c("counts");
  const TValidatorText text = textOf({"wait:" + release.toLocal8Bit(), "x"});
  // The first check finds out that the library has both entries.
  QCOMPARE(messagesOf(c.answer(c.client.validate({"y"}))), QStringList{"Validate 1"});
  QVERIFY(c.client.hasPlacesEntry());

  const uint32_t live = c.client.validateText(text, true, TLane::Live);
  const uint32_t command =
      c.client.validateText(textOf({"wait:" + release.toLocal8Bit(), "x"}), false, TLane::Command);
  QFile(release).open(QIODevice::WriteOnly);
  QCOMPARE(messagesOf(c.answer(live)), QStringList{"Places 2"});
  QCOMPARE(messagesOf(c.answer(command)), QStringList{"Places 2"});
  QCOMPARE(c.answer(live).Places.size(), 1);

  // Once more, for the very text: answered from the last answer, without the helper.
  const uint32_t again = c.client.validateText(text, false, TLane::Command);
  QVERIFY(!c.client.busy());
  QCOMPARE(messagesOf(c.answer(again)), QStringList{"Places 2"});

  // An answer without places does not stand for one with them.
  QCOMPARE(messagesOf(c.answer(c.client.validate({"z"}))), QStringList{"Validate 3"});
  QCOMPARE(messagesOf(c.answer(c.client.validateWithPlaces({"z"}))), QStringList{"Places 4"});
  QCOMPARE(messagesOf(c.answer(c.client.validate({"z"}))), QStringList{"Places 4"});
}

// Checks while typing overtake one another, never a command's request, which is answered
// in its turn; a newer command overtakes the older command.
void TestValidatorClient::lanesNeverOvertakeEachOther() {
  const QString release = FDir.filePath(QStringLiteral("release-lanes"));
  Client c("counts");
  const uint32_t command =
      c.client.validateText(textOf({"wait:" + release.toLocal8Bit()}), false, TLane::Command);
  const uint32_t olderLive = c.client.validateText(textOf({"a"}), true, TLane::Live);
  const uint32_t newerLive = c.client.validateText(textOf({"b"}), true, TLane::Live);
  QCOMPARE(c.answer(olderLive).Status, TStatus::Superseded);
  QCOMPARE(c.answersTo(command), 0);
  QFile(release).open(QIODevice::WriteOnly);
  QCOMPARE(messagesOf(c.answer(command)), QStringList{"Validate 1"});
  QCOMPARE(messagesOf(c.answer(newerLive)), QStringList{"Places 2"});

  const uint32_t olderCommand = c.client.validateText(textOf({"c"}), false, TLane::Command);
  const uint32_t newerCommand = c.client.validateText(textOf({"d"}), false, TLane::Command);
  QCOMPARE(c.answer(olderCommand).Status, TStatus::Superseded);
  // The older one was with the helper already: it is checked (call 3), its answer dropped.
  QCOMPARE(messagesOf(c.answer(newerCommand)), QStringList{"Validate 4"});
  QCOMPARE(c.answersTo(olderCommand), 1);
  QTRY_VERIFY_WITH_TIMEOUT(!c.client.busy(), WaitMs);
}

QTEST_GUILESS_MAIN(TestValidatorClient)
#include "ValidatorClientTest.moc"
