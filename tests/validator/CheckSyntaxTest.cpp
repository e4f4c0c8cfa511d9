// SPDX-License-Identifier: GPL-3.0-or-later
#include "CheckSyntax.h"
#include "FakeLibraries.h"
#include "ValidatorClient.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// Answers every modal box that opens while it lives: notes what the box showed and
// presses its OK button (or rejects it, so a wrong box cannot hang the test).
class BoxAnswerer : public QObject {
public:
  // Copied out while the box is still open, because the tests compare the values after it has been
  // answered. The parent is kept for its address, which is compared with the owner.
  struct Seen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    qsizetype buttonCount = 0;
    QWidget* parent = nullptr;
  };

  // A box run modally holds its caller in a nested event loop. The timer fires in that loop too,
  // so the box is answered while the code that opened it is still waiting.
  BoxAnswerer() {
    FTimer.setInterval(10);
    connect(&FTimer, &QTimer::timeout, this, &BoxAnswerer::answer);
    FTimer.start();
  }

  QList<Seen> seen;

private:
  void answer() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    auto* box = qobject_cast<QMessageBox*>(modal);
    // Some other modal widget is closed without being noted, so the size of seen counts message
    // boxes only.
    if (!box) {
      modal->close();
      return;
    }
    // Noted before the click, since the click ends the box. The values stand in the order of the
    // fields of Seen.
    seen.append({box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                 box->buttons().size(), box->parentWidget()});
    if (QAbstractButton* ok = box->button(QMessageBox::Ok))
      ok->click();
    else
      box->reject();
  }

  QTimer FTimer;
};

}  // namespace

class TestCheckSyntax : public QObject {
  Q_OBJECT

private slots:
  void text_data();
  void text();
  void command_data();
  void command();
  void libraryFailure_data();
  void libraryFailure();
  void secondRunAnswersTheNewerText();
};

namespace {

// A client of the helper on one of the stand-in libraries, the library loaded.
void useLibrary(TValidatorClient& client, const QString& library,
                std::chrono::milliseconds timeout = TValidatorClient::DefaultTimeout) {
  // Helper and time limit come before the library, so that both are in place when it is loaded.
  client.setHelper(QStringLiteral(VALIDATOR_HOST));
  client.setTimeout(timeout);
  client.setLibrary(fakeLibrary(library.toLatin1().constData()));
  // Waits for the end of Loading, not for Loaded: rows such as "missing" and "not_a_library" use
  // this too and have no library that could load.
  QTRY_VERIFY_WITH_TIMEOUT(client.libraryState() != TValidatorClient::TLibraryState::Loading,
                           30000);
}

}  // namespace

void TestCheckSyntax::text_data() {
  QTest::addColumn<QStringList>("messages");
  QTest::addColumn<QString>("text");

  QTest::addRow("no messages") << QStringList{} << QString();
  QTest::addRow("one message, no separator") << QStringList{"x"} << "x";
  // The separator is LF followed by CR, the reverse of a Windows line end, so the order of the two
  // characters matters.
  QTest::addRow("LF then CR between messages") << QStringList{"a", "b", "c"} << "a\n\rb\n\rc";
  QTest::addRow("empty message keeps both separators") << QStringList{"a", "", "c"} << "a\n\r\n\rc";
}

void TestCheckSyntax::text() {
  QFETCH(QStringList, messages);
  QFETCH(QString, text);
  QCOMPARE(CheckSyntaxText(messages), text);
}

void TestCheckSyntax::command_data() {
  QTest::addColumn<QString>("library");
  QTest::addColumn<bool>("boxShown");
  QTest::addColumn<QString>("text");

  // The ten texts m0 to m9. The row with a result above the slot count expects exactly these,
  // joined, and nothing for the surplus.
  QStringList allSlots;
  for (int i = 0; i < 10; ++i) allSlots << QStringLiteral("m%1").arg(i);

  QTest::addRow("no messages: no box") << "no_messages" << false << QString();
  // The bytes C3 A9 are é in UTF-8. The n can follow the escape directly because it is not a hex
  // digit.
  QTest::addRow("one message") << "one_message" << true
                               << QString::fromUtf8("Regel 2: \xc3\xa9\xc3\xa9n fout");
  QTest::addRow("three messages") << "three_messages" << true << "a\n\rb\n\rc";
  QTest::addRow("null slot within the count") << "null_slot" << true << "a\n\r\n\rc";
  QTest::addRow("texts beyond the count not shown") << "beyond_count" << true << "first\n\rsecond";
  // A negative result still opens a box, though there is no text to show; only the rows with no
  // messages or no usable answer expect none.
  QTest::addRow("negative result: empty box") << "negative" << true << QString();
  QTest::addRow("result above the slot count") << "twenty_five" << true << allSlots.join("\n\r");
  QTest::addRow("exception: no box") << "throws" << false << QString();
  QTest::addRow("no entry: no box") << "no_entry" << false << QString();
  QTest::addRow("not a library: no box") << "not_a_library" << false << QString();
  QTest::addRow("no library: no box") << "missing" << false << QString();
}

// Each command is run twice: nothing from one run may change the next. The library runs
// in the helper process; what the user sees is what the in-process call gave.
void TestCheckSyntax::command() {
  QFETCH(QString, library);
  QFETCH(bool, boxShown);
  QFETCH(QString, text);

  // Declared before the command that holds their addresses: locals are destroyed in reverse order,
  // so the command goes first, then the client, then the owner.
  QWidget owner;
  TValidatorClient client;
  useLibrary(client, library);
  TCheckSyntax command(&owner, &client);
  const QList<QByteArray> lines{"player:tell(\"hi\");", "", "return 1;"};

  for (int run = 0; run < 2; ++run) {
    // A new answerer and spy for each run, so both counts start at zero again.
    BoxAnswerer answerer;
    QSignalSpy done(&command, &TCheckSyntax::done);
    command.run(lines);
    // Holds for every row, even without a library: run() returns first, and done arrives later
    // through the event loop.
    QVERIFY(command.running());
    // done must come after the box has been answered, because seen is checked below without any
    // further waiting.
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 30000);
    QVERIFY(!command.running());

    if (!boxShown) {
      QVERIFY(answerer.seen.isEmpty());
      continue;
    }
    QCOMPARE(answerer.seen.size(), 1);
    const BoxAnswerer::Seen& box = answerer.seen.first();
    QCOMPARE(box.title, QStringLiteral("Code bevat fouten"));
    QCOMPARE(box.text, text);
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // standardButtons() leaves out buttons added by hand; the count of all buttons would reveal
    // one.
    QCOMPARE(box.buttonCount, 1);
    QCOMPARE(box.parent, &owner);
  }
}

void TestCheckSyntax::libraryFailure_data() {
  QTest::addColumn<QString>("library");
  QTest::addColumn<QByteArray>("trigger");
  QTest::addColumn<QString>("text");

  QTest::addRow("crash") << "crashes" << QByteArray("crash")
                         << "De controlebibliotheek is vastgelopen; je tekst is niet veranderd.";
  // The test sets a limit of 300 ms, yet the text says 1 second: cut to whole seconds it would
  // read 0.
  QTest::addRow("no answer within the time limit")
      << "hangs" << QByteArray("hang")
      << "De controlebibliotheek gaf na 1 seconde nog geen antwoord en is gestopt; "
         "je tekst is niet veranderd.";
}

// A crash or a hang is told in a warning box; the next check works again.
void TestCheckSyntax::libraryFailure() {
  QFETCH(QString, library);
  QFETCH(QByteArray, trigger);
  QFETCH(QString, text);

  QWidget owner;
  TValidatorClient client;
  useLibrary(client, library, std::chrono::milliseconds(300));
  TCheckSyntax command(&owner, &client);

  BoxAnswerer answerer;
  // Both runs share one command and one client, so the second shows that they recover from the
  // failure. Its text "x" is not the trigger, and the box then has the title for findings instead
  // of the command's own.
  command.run({trigger});
  QTRY_COMPARE_WITH_TIMEOUT(answerer.seen.size(), 1, 30000);
  QCOMPARE(answerer.seen[0].title, QStringLiteral("Controleer Syntax"));
  QCOMPARE(answerer.seen[0].text, text);
  QCOMPARE(answerer.seen[0].icon, QMessageBox::Warning);
  QCOMPARE(answerer.seen[0].parent, &owner);

  command.run({"x"});
  QTRY_COMPARE_WITH_TIMEOUT(answerer.seen.size(), 2, 30000);
  QCOMPARE(answerer.seen[1].title, QStringLiteral("Code bevat fouten"));
  QCOMPARE(answerer.seen[1].text, QStringLiteral("fine"));
}

// Clicked again while the first check is still under way: one box, for the newer text.
void TestCheckSyntax::secondRunAnswersTheNewerText() {
  QWidget owner;
  TValidatorClient client;
  useLibrary(client, "echo_lines");
  TCheckSyntax command(&owner, &client);

  BoxAnswerer answerer;
  QSignalSpy done(&command, &TCheckSyntax::done);
  // The two calls follow each other without a return to the event loop, so the second surely comes
  // before the first is answered.
  command.run({"older"});
  command.run({"newer"});
  QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 30000);
  QCOMPARE(answerer.seen.size(), 1);
  QCOMPARE(answerer.seen[0].text, QStringLiteral("1 area\n\r[newer]"));
  // With the client idle no late answer for the older text can follow, which makes the last count
  // of done final.
  QVERIFY(!client.busy());
  QCOMPARE(done.size(), 1);
}

QTEST_MAIN(TestCheckSyntax)
#include "CheckSyntaxTest.moc"
