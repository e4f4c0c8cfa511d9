// SPDX-License-Identifier: GPL-3.0-or-later
// Check Syntax in the main window with a library that crashes or does not answer: the
// window keeps working and keeps the user's text, and the user is told.
#include "FakeLibraries.h"
#include "Main.h"
#include "SynEdit.h"
#include "SynEditView.h"
#include "ValidatorClient.h"

#include <QApplication>
#include <QDir>
#include <QAbstractButton>
#include <QMessageBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// An upper bound for slow machines; the waits return as soon as their condition holds.
constexpr int WaitMs = 30000;

QByteArray slurp(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

void spit(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(bytes);
}

// Answers the modal boxes that open while it lives with OK, noting what they said.
class BoxAnswerer : public QObject {
public:
  BoxAnswerer() {
    FTimer.setInterval(10);
    connect(&FTimer, &QTimer::timeout, this, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      seen.append({box->windowTitle(), box->text()});
      box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->reject();
    });
    FTimer.start();
  }

  QList<QPair<QString, QString>> seen;  // title, text

private:
  QTimer FTimer;
};

// The window's check pointed at one of the stand-in libraries; waits until it loaded.
void useLibrary(TfrmMain& w, const char* library, std::chrono::milliseconds timeout) {
  w.Parser()->setHelper(QStringLiteral(VALIDATOR_HOST));
  w.Parser()->setTimeout(timeout);
  w.Parser()->setLibrary(fakeLibrary(library));
  QTRY_VERIFY_WITH_TIMEOUT(w.Parser()->libraryState() == TValidatorClient::TLibraryState::Loaded,
                           WaitMs);
  QVERIFY(w.cmdCheckSyntax->isEnabled());
}

const QString Crashed =
    QStringLiteral("De controlebibliotheek is vastgelopen; je tekst is niet veranderd.");

}  // namespace

class TestCheckSyntaxWindow : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void crashKeepsTheTextAndTheNextCheckWorks();
  void windowWorksWhileTheLibraryTakesItsTime();
  void libraryThatNeverAnswersIsEnded();

private:
  QTemporaryDir FDir;
};

void TestCheckSyntaxWindow::initTestCase() {
  qputenv("XDG_STATE_HOME", FDir.filePath(QStringLiteral("state")).toLocal8Bit());
  qputenv("LOCALAPPDATA",
          QDir::toNativeSeparators(FDir.filePath(QStringLiteral("state"))).toLocal8Bit());
}

void TestCheckSyntaxWindow::crashKeepsTheTextAndTheNextCheckWorks() {
  const QString path = FDir.filePath(QStringLiteral("c.moo"));
  spit(path, "crash\nreturn 1;\n");
  TfrmMain w({path});
  w.show();
  useLibrary(w, "crashes", TValidatorClient::DefaultTimeout);
  QTest::keyClick(w.editEditor->view(), Qt::Key_Down);
  QTest::keyClick(w.editEditor->view(), Qt::Key_End);
  QTest::keyClicks(w.editEditor->view(), " // unsaved");

  BoxAnswerer answerer;
  w.cmdCheckSyntax->trigger();
  QTRY_COMPARE_WITH_TIMEOUT(answerer.seen.size(), 1, WaitMs);
  QCOMPARE(answerer.seen[0].first, QStringLiteral("Controleer Syntax"));
  QCOMPARE(answerer.seen[0].second, Crashed);
  QCOMPARE(w.editEditor->lines(), (QList<QByteArray>{"crash", "return 1; // unsaved"}));
  QVERIFY(w.windowTitle().endsWith(QLatin1Char('*')));

  // The text no longer starts the crash; a fresh helper answers.
  QTest::keyClick(w.editEditor->view(), Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClicks(w.editEditor->view(), "x");
  w.cmdCheckSyntax->trigger();
  QTRY_COMPARE_WITH_TIMEOUT(answerer.seen.size(), 2, WaitMs);
  QCOMPARE(answerer.seen[1].first, QStringLiteral("Code bevat fouten"));
  QCOMPARE(answerer.seen[1].second, QStringLiteral("fine"));
  QVERIFY(w.cmdCheckSyntax->isEnabled());
}

// While the check runs the user types and saves; the answer comes when the library is done.
void TestCheckSyntaxWindow::windowWorksWhileTheLibraryTakesItsTime() {
  const QString path = FDir.filePath(QStringLiteral("w.moo"));
  const QString release = FDir.filePath(QStringLiteral("release"));
  spit(path, "wait:" + release.toLocal8Bit() + "\n");
  TfrmMain w({path});
  w.show();
  useLibrary(w, "hangs", TValidatorClient::DefaultTimeout);

  BoxAnswerer answerer;
  w.cmdCheckSyntax->trigger();
  QVERIFY(w.Parser()->busy());
  QTest::keyClick(w.editEditor->view(), Qt::Key_End);
  QTest::keyClick(w.editEditor->view(), Qt::Key_Return);
  QTest::keyClicks(w.editEditor->view(), "typed");
  QVERIFY(w.cmdSaveClick());
  QCOMPARE(slurp(path), "wait:" + release.toLocal8Bit() + "\ntyped\n");
  QVERIFY(w.Parser()->busy());
  QVERIFY(answerer.seen.isEmpty());
  // Half a second on, the status bar says that the check runs, and the button waits for
  // it: a second press is not taken.
  const QString running =
      QStringLiteral("Controleer Syntax: de controlebibliotheek is nog bezig\u2026");
  QTRY_COMPARE_WITH_TIMEOUT(w.stbEditor->currentMessage(), running, WaitMs);
  QVERIFY(!w.cmdCheckSyntax->isEnabled());
  QCOMPARE(w.cmdCheckSyntax->toolTip(), running);
  w.cmdCheckSyntaxClick();

  spit(release, "");
  QTRY_COMPARE_WITH_TIMEOUT(answerer.seen.size(), 1, WaitMs);
  QCOMPARE(answerer.seen[0].second, QStringLiteral("fine"));
  QTRY_VERIFY(w.cmdCheckSyntax->isEnabled());
  QCOMPARE(w.stbEditor->currentMessage(), QString());
  QCOMPARE(w.cmdCheckSyntax->toolTip(), QStringLiteral("Controleer Syntax"));
  QVERIFY(!w.Parser()->busy());
}

void TestCheckSyntaxWindow::libraryThatNeverAnswersIsEnded() {
  const QString path = FDir.filePath(QStringLiteral("h.moo"));
  spit(path, "hang\n");
  TfrmMain w({path});
  w.show();
  useLibrary(w, "hangs", std::chrono::milliseconds(300));

  BoxAnswerer answerer;
  w.cmdCheckSyntax->trigger();
  QTRY_COMPARE_WITH_TIMEOUT(answerer.seen.size(), 1, WaitMs);
  QCOMPARE(answerer.seen[0].first, QStringLiteral("Controleer Syntax"));
  QCOMPARE(answerer.seen[0].second,
           QStringLiteral("De controlebibliotheek gaf na 1 seconde nog geen antwoord en is "
                          "gestopt; je tekst is niet veranderd."));
  QCOMPARE(w.editEditor->lines(), QList<QByteArray>{"hang"});
  QVERIFY(!w.Parser()->busy());
}

QTEST_MAIN(TestCheckSyntaxWindow)
#include "CheckSyntaxWindowTest.moc"
