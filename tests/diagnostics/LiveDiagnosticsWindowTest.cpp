// SPDX-License-Identifier: GPL-3.0-or-later
// Checks while typing in the main window: a client's verb file with faults gets marks on
// exactly those lines, the marks follow edits and colouring, F8 visits them, and the
// status bar names the fault under the caret or says that Check Syntax found nothing.
#include "Libraries.h"
#include "LiveCheck.h"
#include "Main.h"
#include "ModalAnswer.h"
#include "SynDiagnostics.h"
#include "SynEdit.h"
#include "SynEditView.h"
#include "SynFaultMarks.h"
#include "UserSettings.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QProcess>
#include <QStatusBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

#include <algorithm>
#include <memory>

using Sci = QsciScintillaBase;

namespace {

// Two faults: an expression missing on line 3, an unknown function on line 5.
const char* const TwoFaults =
    "@program #12:go this none this\n"
    "x = 1;\n"
    "y = ;\n"
    "z = 2;\n"
    "notify(player, tostr(nosuch(z)));\n"
    ".\n";

QList<int> markedLines(const TfrmMain& w) {
  TSynEditView* view = w.editEditor->view();
  const TSynFaultMarks* marks = w.Diagnostics()->marks();
  const long mask = (1L << marks->errorMarker()) | (1L << marks->warningMarker());
  QList<int> lines;
  for (long l = view->SendScintilla(Sci::SCI_MARKERNEXT, 0L, mask); l >= 0;
       l = view->SendScintilla(Sci::SCI_MARKERNEXT, l + 1, mask))
    lines.append(int(l) + 1);
  return lines;
}

// The notice a screen reader was told of last and that still shows: the window's one
// visible object of the role Notification.
QWidget* notice(const TfrmMain& w) {
  for (QWidget* child : w.findChildren<QWidget*>()) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(child);
    if (iface && iface->role() == QAccessible::Notification && child->isVisible()) return child;
  }
  return nullptr;
}

QString said(const TfrmMain& w) {
  QWidget* n = notice(w);
  return n ? QAccessible::queryAccessibleInterface(n)->text(QAccessible::Name) : QString();
}

QString caret(const TfrmMain& w) {
  const TBufferCoord c = w.editEditor->caretXY();
  return QStringLiteral("%1:%2").arg(c.Line).arg(c.Char);
}

}  // namespace

class TestLiveDiagnosticsWindow : public QObject {
  Q_OBJECT

private:
  QTemporaryDir dir;

  // The window on a new verb file, with its checks on `library` through the real helper.
  std::unique_ptr<TfrmMain> open(const char* text, const QString& library) {
    // Each window starts as on a first start: "Ga naar regel" has not been answered.
    StoreServerDoubled(false);
    const QString path = dir.filePath(QStringLiteral("verb.moo"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return nullptr;
    file.write(text);
    file.close();
    auto w = std::make_unique<TfrmMain>(QStringList{path});
    for (TValidatorClient* client : {w->Parser(), w->Diagnostics()->liveCheck()->client()})
      client->setHelper(validatorHost());
    w->Parser()->setLibrary(library);
    w->Diagnostics()->setLibrary(library);
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get())) return nullptr;
    w->editEditor->setFocus();
    return w;
  }

private slots:
  // A live check whose helper crashes is told in the status bar once for a run of
  // crashes, and taken back when a check answers again.
  void aCrashWhileTypingIsToldOnce() {
    auto w = open("crash\nreturn 1;\n", crashingLibrary());
    QVERIFY(w);
    const QString told = QStringLiteral(
        "De controlebibliotheek is vastgelopen; de fouten in "
        "de code worden niet gemarkeerd. Je tekst is niet "
        "veranderd.");
    QSignalSpy messages(w->stbEditor, &QStatusBar::messageChanged);
    TLiveCheck* live = w->Diagnostics()->liveCheck();
    live->checkNow();
    QTRY_COMPARE_WITH_TIMEOUT(w->stbEditor->currentMessage(), told, WaitMs);
    QSignalSpy answers(live->client(), &TValidatorClient::finished);
    // Another notice takes its place; the next crash leaves that one.
    w->stbEditor->showMessage(QStringLiteral("iets anders"));
    live->checkNow();
    QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, WaitMs);
    QCOMPARE(answers[0][0].value<TValidatorResult>().Status, TValidatorResult::TStatus::Crashed);
    QCOMPARE(w->stbEditor->currentMessage(), QStringLiteral("iets anders"));
    QCOMPARE(std::count_if(messages.begin(), messages.end(),
                           [&](const QList<QVariant>& m) { return m[0].toString() == told; }),
             1);
    // A check that answers takes the notice back; a crash after it is told again.
    w->stbEditor->showMessage(told);
    w->editEditor->setCaretXY({1, 1});
    QTest::keyClicks(w->editEditor->view(), "x");
    QTRY_VERIFY_WITH_TIMEOUT(w->stbEditor->currentMessage() != told, WaitMs);
    QTest::keyClick(w->editEditor->view(), Qt::Key_Backspace);
    QTRY_COMPARE_WITH_TIMEOUT(w->stbEditor->currentMessage(), told, WaitMs);
  }

  void twoFaultsAreMarkedWhereTheyAreAndF8VisitsThem() {
    auto w = open(TwoFaults, parserLibrary());
    QVERIFY(w);
    TSynEditView* view = w->editEditor->view();
    TSynFaultMarks* marks = w->Diagnostics()->marks();
    QTRY_COMPARE_WITH_TIMEOUT(markedLines(*w), (QList<int>{3, 5}), WaitMs);
    QVERIFY(marks->marginShown());
    QCOMPARE(marks->messagesOnLine(3),
             QStringList{"Regel 3: expressie verwacht, maar ';' gevonden"});
    QCOMPARE(marks->messagesOnLine(5).size(), 1);
    QVERIFY(marks->messagesOnLine(5).first().startsWith(
        QStringLiteral("Regel 5: onbekende ingebouwde functie 'nosuch'")));

    // F8 from the top: the first fault, the second, around to the first; Shift+F8 back.
    w->editEditor->setCaretXY({1, 1});
    QStringList visited;
    for (int i = 0; i < 3; ++i) {
      QTest::keyClick(view, Qt::Key_F8);
      visited.append(caret(*w));
    }
    QCOMPARE(visited, (QStringList{"3:5", "5:22", "3:5"}));
    QTest::keyClick(view, Qt::Key_F8, Qt::ShiftModifier);
    QCOMPARE(caret(*w), QStringLiteral("5:22"));
    QCOMPARE(w->editEditor->lines().size(), 6);  // the keys typed nothing

    // On a faulty line the status bar names the fault, with the server's line number
    // beside the editor's; the caret panel stays.
    QTRY_COMPARE(
        w->stbEditor->currentMessage(),
        QString(marks->messagesOnLine(5).first())
            .replace(QStringLiteral("Regel 5:"), QStringLiteral("Regel 5 (server: regel 4):")));
    QVERIFY(w->stbEditorPanel->isVisible());
    w->editEditor->setCaretXY({4, 1});
    QTRY_COMPARE(w->stbEditor->currentMessage(), QString());
  }

  // A client's local-edit file is numbered by the server from the line after its header:
  // the status bar and the tooltips name the fault's line once, with the server's number
  // beside the editor's; a fault where the code ends says so in the same words. A plain
  // file's messages stay as the library gave them.
  void theServersLineNumberStandsBesideTheEditors_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("doubled");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("shown");
    const QString expression = QStringLiteral("expressie verwacht, maar ';' gevonden");
    const QString endif = QStringLiteral(
        "'endif' verwacht voor de 'if' van regel %1, maar "
        "einde van de code bereikt");
    const QByteArray localEnd = "@program #12:go\nif (1)\n  x = 1;\n.\n";
    QTest::newRow("plain file") << QByteArray("x = 1;\ny = ;\n") << false << 2
                                << "Regel 2: " + expression;
    QTest::newRow("plain file, the end of the code")
        << QByteArray("if (1)\n  x = 1;\n") << false << 2
        << "Regel 3 (het einde van de code): " + endif.arg(1);
    QTest::newRow("local-edit file")
        << QByteArray(TwoFaults) << false << 3 << "Regel 3 (server: regel 2): " + expression;
    QTest::newRow("local-edit file, the end of the code")
        << localEnd << false << 3
        << "Regel 4 (server: regel 3, het einde van de code): " + endif.arg(2);
    QTest::newRow("doubling client")
        << QByteArray(TwoFaults) << true << 3 << "Regel 3 (server: regel 4): " + expression;
    QTest::newRow("doubling client, the end of the code")
        << localEnd << true << 3
        << "Regel 4 (server: regel 6, het einde van de code): " + endif.arg(2);
  }

  void theServersLineNumberStandsBesideTheEditors() {
    QFETCH(QByteArray, text);
    QFETCH(bool, doubled);
    QFETCH(int, line);
    QFETCH(QString, shown);
    auto w = open(text.constData(), parserLibrary());
    QVERIFY(w);
    TSynEditView* view = w->editEditor->view();
    QTRY_VERIFY_WITH_TIMEOUT(markedLines(*w).contains(line), WaitMs);
    if (doubled) {
      // The user says so in "Ga naar regel".
      QTimer::singleShot(0, this, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        const QList<QCheckBox*> boxes = dialog->findChildren<QCheckBox*>();
        QCOMPARE(boxes.size(), 2);
        boxes[1]->setChecked(true);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
      });
      w->mnuGaNaarRegelClick();
    }
    w->editEditor->setCaretXY({line, 1});
    QTRY_COMPARE(w->stbEditor->currentMessage(), shown);

    // The tooltip over the line's mark in the margin.
    int x = 0;
    for (int m = 0; m < w->Diagnostics()->marks()->margin(); ++m)
      x += int(view->SendScintilla(Sci::SCI_GETMARGINWIDTHN, long(m)));
    x += 4;
    const int y =
        int(view->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0UL,
                                view->SendScintilla(Sci::SCI_POSITIONFROMLINE, long(line - 1)))) +
        2;
    QHelpEvent help(QEvent::ToolTip, QPoint(x, y), view->viewport()->mapToGlobal(QPoint(x, y)));
    QCoreApplication::sendEvent(view->viewport(), &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(),
             QStringLiteral("<p style='white-space:pre'>%1</p>").arg(shown.toHtmlEscaped()));
    QToolTip::hideText();
  }

  void fixingAFaultTakesItsMarkAway() {
    auto w = open(TwoFaults, parserLibrary());
    QVERIFY(w);
    TSynEditView* view = w->editEditor->view();
    QTRY_COMPARE_WITH_TIMEOUT(markedLines(*w), (QList<int>{3, 5}), WaitMs);
    w->editEditor->setCaretXY({3, 5});
    QTest::keyClicks(view, "3");
    // Until the check after the pause, the marks stay where they are.
    QCOMPARE(markedLines(*w), (QList<int>{3, 5}));
    QTRY_COMPARE_WITH_TIMEOUT(markedLines(*w), QList<int>{5}, WaitMs);
    // A new line above the fault carries its mark down at once.
    w->editEditor->setCaretXY({2, 1});
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(markedLines(*w), QList<int>{6});
  }

  void colouringOffRemovesEveryMark() {
    auto w = open(TwoFaults, parserLibrary());
    QVERIFY(w);
    TSynEditView* view = w->editEditor->view();
    QTRY_COMPARE_WITH_TIMEOUT(markedLines(*w), (QList<int>{3, 5}), WaitMs);
    w->mnuHighlight->trigger();
    QCOMPARE(markedLines(*w), QList<int>{});
    QVERIFY(!w->Diagnostics()->marks()->marginShown());
    // Edits while colouring is off check nothing.
    w->editEditor->setCaretXY({4, 6});
    QTest::keyClicks(view, "0");
    QVERIFY(!w->Diagnostics()->liveCheck()->pending());
    // Colouring on again checks again.
    w->mnuHighlight->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(markedLines(*w), (QList<int>{3, 5}), WaitMs);
  }

  void theClientsHeaderLineGetsNoMark() {
    // This library knows nothing of the client's file and complains about its first
    // line too; it has no second entry, so lines come from its "Regel N:" texts.
    auto w = open("@program #12:go\nx = 1\ny = 2;\n", naiveLibrary());
    QVERIFY(w);
    QTRY_COMPARE_WITH_TIMEOUT(markedLines(*w), QList<int>{2}, WaitMs);
    QCOMPARE(w->Diagnostics()->marks()->messagesOnLine(2), QStringList{"Regel 2: ';' ontbreekt"});
  }

  // The marks' checks and Check Syntax share the window's one helper; Check Syntax on the
  // text the marks were checked on shows their messages without a second check.
  void oneHelperServesTheMarksAndCheckSyntax() {
    auto w = open(TwoFaults, parserLibrary());
    QVERIFY(w);
    QTRY_COMPARE_WITH_TIMEOUT(markedLines(*w), (QList<int>{3, 5}), WaitMs);
    const auto running = [&w] {
      int n = 0;
      for (const QProcess* p : w->findChildren<QProcess*>())
        n += p->state() != QProcess::NotRunning ? 1 : 0;
      return n;
    };
    QTRY_COMPARE_WITH_TIMEOUT(running(), 1, WaitMs);

    auto seen = std::make_shared<TSeenBox>();
    AnswerNextBox(seen, QMessageBox::Ok);
    w->cmdCheckSyntax->trigger();
    QVERIFY(!w->Parser()->busy());
    QTRY_VERIFY_WITH_TIMEOUT(seen->Shown, WaitMs);
    QCOMPARE(seen->Title, QStringLiteral("Code bevat fouten"));
    const QStringList messages =
        w->Diagnostics()->marks()->messagesOnLine(3) + w->Diagnostics()->marks()->messagesOnLine(5);
    QCOMPARE(seen->Text, messages.join(QStringLiteral("\n\r")));
    QCOMPARE(running(), 1);
  }

  void checkSyntaxWithoutMessagesSaysSoInTheStatusBar() {
    auto w = open("@program #12:go\nreturn 1;\n.\n", parserLibrary());
    QVERIFY(w);
    QTRY_VERIFY_WITH_TIMEOUT(w->cmdCheckSyntax->isEnabled(), WaitMs);
    w->cmdCheckSyntax->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(w->stbEditor->currentMessage(),
                              QStringLiteral("Geen fouten gevonden"), WaitMs);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(w->stbEditorPanel->isVisible());
    // It goes after a few seconds.
    QTRY_COMPARE_WITH_TIMEOUT(w->stbEditor->currentMessage(), QString(),
                              TSynDiagnostics::NothingFoundMs + WaitMs);
  }

  // A fault is spoken as the caret arrives on its line or F8 takes it there, once: not
  // again while the user types on the line and the check follows; the editor's name
  // stays what it holds.
  void aFaultIsSpokenAsTheCaretArrivesNotWhileTypingThere() {
    auto w = open(TwoFaults, parserLibrary());
    QVERIFY(w);
    TSynEditView* view = w->editEditor->view();
    QTRY_COMPARE_WITH_TIMEOUT(markedLines(*w), (QList<int>{3, 5}), WaitMs);
    const QString name = view->accessibleName();
    const QString fault =
        QStringLiteral("Regel 3 (server: regel 2): expressie verwacht, maar ';' gevonden");
    w->editEditor->setCaretXY({2, 1});
    QTest::keyClick(view, Qt::Key_Down);
    QTRY_COMPARE(said(*w), fault);
    const QPointer<QWidget> first = notice(*w);

    QSignalSpy checked(w->Diagnostics()->liveCheck(), &TLiveCheck::diagnosticsChanged);
    QTest::keyClicks(view, "a");
    QTRY_VERIFY_WITH_TIMEOUT(checked.count() > 0, WaitMs);
    QCOMPARE(w->stbEditor->currentMessage(), fault);
    QCOMPARE(notice(*w), first.data());

    // F8 to the fault on the same line: the user asked, so it is said anew.
    QTest::keyClick(view, Qt::Key_F8);
    QCOMPARE(caret(*w), QStringLiteral("3:6"));
    QTRY_VERIFY(first.isNull());
    QCOMPARE(said(*w), fault);
    // Off the line the notice goes with the message.
    QTest::keyClick(view, Qt::Key_Down);
    QTRY_COMPARE(notice(*w), nullptr);
    QCOMPARE(view->accessibleName(), name);
  }
};

QTEST_MAIN(TestLiveDiagnosticsWindow)
#include "LiveDiagnosticsWindowTest.moc"
