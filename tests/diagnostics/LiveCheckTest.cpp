// SPDX-License-Identifier: GPL-3.0-or-later
// Checks while typing: when a check runs, which answers count, and what the faults are,
// through the real helper process.
#include "DiagnosticMapping.h"
#include "Libraries.h"
#include "LiveCheck.h"

#include <QtTest>

using namespace std::chrono_literals;

namespace {

QStringList describe(const QList<TDiagnostic>& faults) {
  QStringList out;
  for (const TDiagnostic& d : faults)
    out.append(QStringLiteral("%1:%2+%3%4")
                   .arg(d.Line)
                   .arg(d.Column)
                   .arg(d.Length)
                   .arg(d.Warning ? QStringLiteral(" w") : QString()));
  return out;
}

// A live check on a text the test changes, keeping every list of faults it publishes.
class Checker {
public:
  explicit Checker(const QString& library, const char* text) : lines(linesOf(text)) {
    check.client()->setHelper(validatorHost());
    check.setSource([this] { return lines; }, [this] { return size; });
    QObject::connect(
        &check, &TLiveCheck::diagnosticsChanged,
        [this](const QList<TDiagnostic>& faults) { published.append(describe(faults)); });
    QObject::connect(check.client(), &TValidatorClient::finished,
                     [this](const TValidatorResult& r) {
                       if (r.Status == TValidatorResult::TStatus::Ok) ++answers;
                     });
    check.setLibrary(library);
  }

  // The text changes as an edit would change it.
  void edit(const char* text) {
    lines = linesOf(text);
    check.documentChanged();
  }

  TLiveCheck check;
  QList<QByteArray> lines;
  qsizetype size = 0;
  QList<QStringList> published;
  int answers = 0;
};

}  // namespace

class TestLiveCheck : public QObject {
  Q_OBJECT

private slots:
  void marksTheProjectLibrarysFaultsWhereTheyAre() {
    Checker c(parserLibrary(), "@program #1:go\nx = ;\ny = 1;\nz = nosuchfunc(1);\n.");
    c.check.setEnabled(true);
    QTRY_COMPARE_WITH_TIMEOUT(c.published.size(), 1, WaitMs);
    QCOMPARE(c.published.last(), (QStringList{"2:5+1", "4:5+10"}));
    QVERIFY(c.check.diagnostics().at(0).Message.startsWith(QStringLiteral("Regel 2: ")));

    // Fixing one fault takes its mark away with the next check.
    c.edit("@program #1:go\nx = 2;\ny = 1;\nz = nosuchfunc(1);\n.");
    QTRY_COMPARE_WITH_TIMEOUT(c.published.size(), 2, WaitMs);
    QCOMPARE(c.published.last(), QStringList{"4:5+10"});
  }

  void answerForAnOlderTextIsDropped() {
    Checker c(parserLibrary(), "x = ;");
    c.check.setEnabled(true);
    QTRY_COMPARE_WITH_TIMEOUT(c.published.size(), 1, WaitMs);
    QCOMPARE(c.published.last(), QStringList{"1:5+1"});
    const int answered = c.answers;

    // A check of a text with a fault on line 2 is under way when the text changes again.
    // Its answer comes in (the pause before the next check is long) and is dropped.
    c.check.setPause(1h);
    c.lines = linesOf("y = 1;\nx = ;");
    c.check.checkNow();
    c.edit("y = 1;\nz = 2;\nx = ;");
    QTRY_COMPARE_WITH_TIMEOUT(c.answers, answered + 1, WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!c.check.client()->busy(), WaitMs);
    QCOMPARE(c.published.size(), 1);
    QCOMPARE(describe(c.check.diagnostics()), QStringList{"1:5+1"});

    // The check of the text as it stands marks line 3.
    c.check.checkNow();
    QTRY_COMPARE_WITH_TIMEOUT(c.published.size(), 2, WaitMs);
    QCOMPARE(c.published.last(), QStringList{"3:5+1"});
  }

  void libraryWithoutSecondEntryMarksTheLinesItsTextNames() {
    // The naive library also complains about the client's "@program" line.
    Checker c(naiveLibrary(), "@program #1:go\nx = 1\ny = 2;\nz = 3 ~;");
    c.check.setEnabled(true);
    QTRY_COMPARE_WITH_TIMEOUT(c.published.size(), 1, WaitMs);
    QVERIFY(!c.check.client()->hasPlacesEntry());
    QCOMPARE(c.published.last(), (QStringList{"2:1+5", "4:1+8 w"}));
  }

  void checksStopWhenDisabled() {
    Checker c(parserLibrary(), "x = ;");
    c.check.setEnabled(true);
    QTRY_COMPARE_WITH_TIMEOUT(c.published.size(), 1, WaitMs);
    c.check.setEnabled(false);
    QCOMPARE(c.published.size(), 2);
    QVERIFY(c.published.last().isEmpty());
    QVERIFY(!c.check.active());
    // Edits while disabled start nothing.
    c.edit("y = ;");
    QVERIFY(!c.check.pending());
    QVERIFY(!c.check.client()->busy());
  }

  void largeDocumentsAreCheckedOnlyOnDemand() {
    Checker c(parserLibrary(), "x = ;");
    c.size = TLiveCheck::LiveSizeLimit + 1;
    c.check.setPause(0ms);
    c.check.setEnabled(true);
    QTRY_VERIFY_WITH_TIMEOUT(c.check.active(), WaitMs);
    c.edit("y = ;");
    QTRY_VERIFY_WITH_TIMEOUT(!c.check.pending(), WaitMs);
    QVERIFY(!c.check.client()->busy());
    QVERIFY(c.published.isEmpty());

    c.check.checkNow();
    QTRY_COMPARE_WITH_TIMEOUT(c.published.size(), 1, WaitMs);
    QCOMPARE(c.published.last(), QStringList{"1:5+1"});
  }

  void noLibraryNoChecks() {
    Checker c(QStringLiteral("/nonexistent/parser.so"), "x = ;");
    c.check.setEnabled(true);
    QVERIFY(!c.check.active());
    QTRY_VERIFY_WITH_TIMEOUT(!c.check.pending(), WaitMs);
    QVERIFY(c.published.isEmpty());
  }
};

QTEST_GUILESS_MAIN(TestLiveCheck)
#include "LiveCheckTest.moc"
