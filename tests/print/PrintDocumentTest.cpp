// SPDX-License-Identifier: GPL-3.0-or-later
// The print command as the main window runs it: the options window, the print dialog,
// the page decoration and what the engine takes over from the editor.

#include "FakeHighlighter.h"
#include "LoginName.h"
#include "PdfPages.h"
#include "PrintDocument.h"
#include "PrintOptions.h"
#include "SynEdit.h"
#include "SynEditPrint.h"

#include <QCheckBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <pwd.h>

namespace {

// Runs `action` on the next modal window that opens (or on nothing after two seconds,
// so that a window that never opens fails the test instead of hanging it).
void onModal(std::function<void(QWidget*)> action) {
  // Timer and counter live on the heap because this function returns before the window opens. The
  // modal window then runs its own event loop, in which the timer fires, so the action works while
  // the caller is still blocked.
  auto* timer = new QTimer;
  auto* waited = new int(0);
  QObject::connect(timer, &QTimer::timeout, [timer, waited, action] {
    QWidget* modal = QApplication::activeModalWidget();
    // The counter moves only on ticks without a modal window. At 10 ms a tick, the 200th comes
    // after about two seconds and falls through to the clean-up without an action.
    if (!modal && ++*waited < 200) return;
    // Stopped before the action runs: the action may lead to another event loop, in which a
    // running timer would fire again and use the counter after its deletion. The timer itself goes
    // through deleteLater() because this code is running from its own signal.
    timer->stop();
    timer->deleteLater();
    delete waited;
    if (modal) action(modal);
  });
  timer->start(10);
}

// The parts of a header or footer entry that the tests compare: its text with the macros
// unexpanded, its side, its line within the section and its font size in points.
struct Item {
  QString text;
  THFAlignment alignment;
  int line;
  int points;
};

// Copies the entries, so that a list taken before a print can be compared with the state after it.
QList<Item> itemsOf(const THeaderFooter& section) {
  QList<Item> out;
  for (const auto& i : section.items())
    out.append({i.Text, i.Alignment, i.LineNumber, i.Font.Font.pointSize()});
  return out;
}

// QList compares its elements with this, which is what lets QCOMPARE take whole lists of entries.
bool operator==(const Item& a, const Item& b) {
  return a.text == b.text && a.alignment == b.alignment && a.line == b.line && a.points == b.points;
}

}  // namespace

// Qt Test runs init() and cleanup() around every test function, and around every data row of one,
// so each starts with a new window, editor and print engine. The temporary directory and the
// highlighter belong to the test object and last through all of them.
class TestPrintDocument : public QObject {
  Q_OBJECT
private slots:
  void init();
  void cleanup();
  void optionsWindowLooksAsDescribed();
  void optionsWindowResults_data();
  void optionsWindowResults();
  void printsTheDocumentWithItsDecoration();
  void plainDocumentGreysOutColouring();
  void userChoicesSetTheSwitches_data();
  void userChoicesSetTheSwitches();
  void cancellingPrintsNothing_data();
  void cancellingPrintsNothing();
  void secondPrintShowsTheEditedCaption();
  void realDialogsOfferNoRangeAndCanBeCancelled();
  void realPrintDialogPrintsItsCopies();
  void loginName();

private:
  TPrintDocumentHooks hooks(const QString& pdf, bool answerOptions = true);
  QString pdf(const QString& name) const { return FDir.filePath(name + QStringLiteral(".pdf")); }

  // Files from earlier tests stay in this directory. A test that checks that nothing was printed
  // therefore needs a file name that no other test writes.
  QTemporaryDir FDir;
  // Editor and engine are created with this window as parent, and only the window is reset
  // afterwards. The two plain pointers below are valid from init() to cleanup() and must not be
  // deleted separately.
  std::unique_ptr<QWidget> FMain;
  TSynEdit* FEditor = nullptr;
  TSynEditPrint* FEngine = nullptr;
  FakeHighlighter FHighlighter;
};

void TestPrintDocument::init() {
  FMain = std::make_unique<QWidget>();
  FMain->resize(800, 600);
  FEditor = new TSynEdit(FMain.get());
  FEditor->setFontName(QStringLiteral("Courier New"));
  FEditor->setHighlighter(&FHighlighter);
  // The second line starts with a tab, so the tests can see that tabs are expanded for printing
  // while the editor keeps its own text.
  FEditor->setLines({"if x", "\tendif"});
  FEngine = new TSynEditPrint(FMain.get());
  FMain->show();
}

void TestPrintDocument::cleanup() {
  FMain.reset();
  // The global pointer to the options window must be null again after each test; a leftover value
  // would point to a destroyed window.
  QCOMPARE(frmPrintOptions, nullptr);
}

// Stands in for the user: confirms the options, sends the print to a PDF file and supplies a fixed
// login name. Tests replace single hooks to answer otherwise. The paper size is set here so that
// the layout does not depend on the system's default.
TPrintDocumentHooks TestPrintDocument::hooks(const QString& pdfPath, bool answerOptions) {
  TPrintDocumentHooks h;
  if (answerOptions) h.answerOptions = [](TfrmPrintOptions&) { return TfrmPrintOptions::mrOK; };
  h.choosePrinter = [pdfPath](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(pdfPath);
    return true;
  };
  h.loginName = [] { return QStringLiteral("tester"); };
  return h;
}

void TestPrintDocument::optionsWindowLooksAsDescribed() {
  {
    TfrmPrintOptions w(FMain.get());
    // Set by hand, as the window is created directly here. The check after the inner block then
    // shows that destroying the window clears the pointer.
    frmPrintOptions = &w;
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Print opties"));
    QCOMPARE(w.size(), QSize(266, 99));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QCOMPARE(w.font().family(), QStringLiteral("Arial"));
    QCOMPARE(w.font().pixelSize(), 13);
    QCOMPARE(w.chkSyntaxHighlighting->text(), QStringLiteral("Syntax markeren"));
    QCOMPARE(w.chkSyntaxHighlighting->geometry(), QRect(8, 8, 141, 23));
    QVERIFY(w.chkSyntaxHighlighting->isChecked());
    QCOMPARE(w.chkLineNumbers->text(), QStringLiteral("Regelnummering"));
    QCOMPARE(w.chkLineNumbers->geometry(), QRect(8, 28, 141, 23));
    QVERIFY(w.chkLineNumbers->isChecked());
    // The panel fills the bottom of the window: 59 plus 40 is the height of 99. Within it the
    // buttons span 58 to 158 and 162 to 262, leaving 4 pixels between them and 4 at the right
    // edge.
    QCOMPARE(w.pnlOK->geometry(), QRect(0, 59, 266, 40));
    QCOMPARE(w.cmdOK->parentWidget(), w.pnlOK);
    QCOMPARE(w.cmdOK->text(), QStringLiteral("OK"));
    QCOMPARE(w.cmdOK->geometry(), QRect(58, 6, 100, 30));
    QCOMPARE(w.cmdAnnuleren->text(), QStringLiteral("Annuleren"));
    QCOMPARE(w.cmdAnnuleren->geometry(), QRect(162, 6, 100, 30));
    // Without a default button, Enter on a check box has nothing to press; the results test below
    // relies on that.
    QVERIFY(!w.cmdOK->isDefault() && !w.cmdAnnuleren->isDefault());
    // Centred over the main window.
    QVERIFY((w.geometry().center() - FMain->geometry().center()).manhattanLength() <= 2);
  }
  QCOMPARE(frmPrintOptions, nullptr);
}

// The results are written as plain numbers, 1 for OK and 2 for every way of cancelling, so a
// change in the values themselves is noticed too.
void TestPrintDocument::optionsWindowResults_data() {
  QTest::addColumn<QString>("answer");
  QTest::addColumn<int>("result");
  QTest::newRow("OK") << "OK" << 1;
  QTest::newRow("Annuleren") << "Annuleren" << 2;
  QTest::newRow("title bar") << "close" << 2;
  QTest::newRow("Escape answers Cancel") << "escape" << 2;
  QTest::newRow("Enter on a check box does nothing, then Annuleren") << "enter" << 2;
}

void TestPrintDocument::optionsWindowResults() {
  QFETCH(QString, answer);
  QFETCH(int, result);
  TfrmPrintOptions w(FMain.get());
  // Has to be set up before exec(), which does not return until the window is closed.
  onModal([answer](QWidget* modal) {
    auto* window = qobject_cast<TfrmPrintOptions*>(modal);
    // close() returns a bool while click() returns nothing; the casts to void give all the returns
    // of this lambda the same type.
    if (!window) return void(modal->close());
    if (answer == QLatin1String("OK")) return window->cmdOK->click();
    if (answer == QLatin1String("Annuleren")) return window->cmdAnnuleren->click();
    if (answer == QLatin1String("close")) return void(window->close());
    // Both key rows end in a click on the button that would expose a mistake. If Escape leaves the
    // window open, OK is clicked and the result is 1 instead of 2. If Enter closes the window with
    // OK, the result is also 1; if it does nothing, as it should, Annuleren gives the expected 2.
    const bool escape = answer == QLatin1String("escape");
    window->chkLineNumbers->setFocus();
    QTest::keyClick(window, escape ? Qt::Key_Escape : Qt::Key_Return);
    if (!window->isVisible()) return;  // wrongly closed: the result tells
    (escape ? window->cmdOK : window->cmdAnnuleren)->click();
  });
  QCOMPARE(w.exec(), result);
}

void TestPrintDocument::printsTheDocumentWithItsDecoration() {
  TPrintDocumentHooks h = hooks(pdf("print"));
  // Shows that the hook really ran; otherwise the checks inside it could be skipped without
  // notice.
  bool asked = false;
  h.answerOptions = [&](TfrmPrintOptions& w) {
    asked = true;
    // QCOMPARE and QVERIFY leave the function with a plain return on failure, which a lambda
    // returning a result cannot have. The inner lambda returns nothing and takes that return; the
    // failure is still recorded and the print goes on.
    [&] {
      QCOMPARE(frmPrintOptions, &w);
      QCOMPARE(w.parentWidget(), FMain.get());
      QVERIFY(w.chkSyntaxHighlighting->isEnabled());
      QVERIFY(w.chkSyntaxHighlighting->isChecked());
      QVERIFY(w.chkLineNumbers->isChecked());
    }();
    return TfrmPrintOptions::mrOK;
  };
  PrintDocument(FMain.get(), FEditor, *FEngine, QStringLiteral("Tolmar Editor - Naamloos"), h);
  QVERIFY(asked);

  // The engine keeps the macros as they are and fills them in while printing, so they appear
  // literally here, and as "Pagina: 1 van 1" in the PDF further down.
  const QList<Item> header{
      {"Tolmar Editor - Naamloos", THFAlignment::Left, 1, 10},
      {"Pagina: $PAGENUM$ van $PAGECOUNT$", THFAlignment::Right, 1, 10},
      {"Datum: $DATE$. Tijd: $TIME$", THFAlignment::Right, 2, 6},
  };
  const QList<Item> footer{
      {"$PAGENUM$/$PAGECOUNT$", THFAlignment::Right, 1, 10},
      {"Door tester", THFAlignment::Left, 1, 6},
  };
  QCOMPARE(itemsOf(FEngine->Header), header);
  QCOMPARE(itemsOf(FEngine->Footer), footer);
  for (const auto& i : FEngine->Header.items())
    QCOMPARE(i.Font.Font.family(), QStringLiteral("Arial"));

  QVERIFY(FEngine->LineNumbers && FEngine->LineNumbersInMargin && FEngine->Highlight &&
          FEngine->Colors);
  QCOMPARE(FEngine->highlighter(), &FHighlighter);
  QCOMPARE(FEngine->font().family(), FEditor->editorFont().family());
  QCOMPARE(FEngine->font().pointSizeF(), FEditor->editorFont().pointSizeF());
  QCOMPARE(FEngine->tabWidth(), FEditor->tabWidth());
  // The tab is at the start of its line, so it becomes exactly one tab width of blanks.
  QCOMPARE(FEngine->lines(),
           (QList<QByteArray>{"if x", QByteArray(FEditor->tabWidth(), ' ') + "endif"}));
  // The editor's own lines keep their tab.
  QCOMPARE(FEditor->line(1), QByteArray("\tendif"));

  const auto pages = readPdfWords(pdf("print"));
  QCOMPARE(pages.size(), 1);
  // This word's box marks the height of the first header line. The caption at the left has its
  // middle in the same band, while the date line below stays out of it.
  const PdfWord pagina = pages[0].word("Pagina:");
  QCOMPARE(pages[0].textBetween(pagina.yMin, pagina.yMax),
           QStringLiteral("Tolmar Editor - Naamloos Pagina: 1 van 1"));
  QVERIFY(!pages[0].word("endif").text.isEmpty());
}

void TestPrintDocument::plainDocumentGreysOutColouring() {
  FEditor->setHighlighter(nullptr);
  // Switched on beforehand, so that finding it off after the print proves that the print itself
  // changed it.
  FEngine->Highlight = true;
  TPrintDocumentHooks h = hooks(pdf("plain"));
  // The answer carries the check: if the box is enabled or ticked, the hook cancels, no file is
  // written and the test for the file fails.
  h.answerOptions = [](TfrmPrintOptions& w) {
    return !w.chkSyntaxHighlighting->isEnabled() && !w.chkSyntaxHighlighting->isChecked()
               ? TfrmPrintOptions::mrOK
               : TfrmPrintOptions::mrCancel;
  };
  PrintDocument(FMain.get(), FEditor, *FEngine, QStringLiteral("Tolmar Editor - Naamloos"), h);
  QVERIFY(QFile::exists(pdf("plain")));
  QVERIFY(!FEngine->Highlight);
  QCOMPARE(FEngine->highlighter(), nullptr);
}

void TestPrintDocument::userChoicesSetTheSwitches_data() {
  QTest::addColumn<bool>("syntax");
  QTest::addColumn<bool>("numbers");
  QTest::newRow("both") << true << true;
  QTest::newRow("no colouring") << false << true;
  QTest::newRow("no numbers") << true << false;
  QTest::newRow("neither") << false << false;
}

void TestPrintDocument::userChoicesSetTheSwitches() {
  QFETCH(bool, syntax);
  QFETCH(bool, numbers);
  TPrintDocumentHooks h = hooks(pdf("switches"));
  h.answerOptions = [&](TfrmPrintOptions& w) {
    w.chkSyntaxHighlighting->setChecked(syntax);
    w.chkLineNumbers->setChecked(numbers);
    return TfrmPrintOptions::mrOK;
  };
  // The rows write to the same file, each replacing the one before, so it has to be read within
  // the row.
  PrintDocument(FMain.get(), FEditor, *FEngine, QStringLiteral("Tolmar Editor - Naamloos"), h);
  QCOMPARE(FEngine->Highlight, syntax);
  QCOMPARE(FEngine->LineNumbers, numbers);
  // One check box drives both line number switches. Colors, on the other hand, stays on even when
  // the user turns the colouring off.
  QCOMPARE(FEngine->LineNumbersInMargin, numbers);
  QVERIFY(FEngine->Colors);
  const auto pages = readPdfWords(pdf("switches"));
  // With numbers on, the first line is printed with "1:" before it. value(0) gives an empty page
  // instead of an invalid access when the PDF could not be read.
  QCOMPARE(pages.value(0).word("1:").text.isEmpty(), !numbers);
}

void TestPrintDocument::cancellingPrintsNothing_data() {
  QTest::addColumn<bool>("atOptions");
  QTest::newRow("options window cancelled") << true;
  QTest::newRow("print dialog cancelled") << false;
}

void TestPrintDocument::cancellingPrintsNothing() {
  QFETCH(bool, atOptions);
  // A completed print first, so that the engine holds a known state that a cancelled print could
  // damage.
  PrintDocument(FMain.get(), FEditor, *FEngine, QStringLiteral("Tolmar Editor - eerste"),
                hooks(pdf("first")));
  const QList<Item> header = itemsOf(FEngine->Header), footer = itemsOf(FEngine->Footer);
  const QList<QByteArray> lines = FEngine->lines();

  // Text, highlighter and caption all change before the second attempt, so anything taken over
  // from the editor too early would show in the comparisons below.
  FEditor->setLines({"changed"});
  FEditor->setHighlighter(nullptr);
  TPrintDocumentHooks h = hooks(pdf("second"));
  bool dialogShown = false;
  if (atOptions)
    h.answerOptions = [](TfrmPrintOptions& w) {
      // The user changes a choice and then cancels; that choice must not reach the engine.
      w.chkLineNumbers->setChecked(false);
      return TfrmPrintOptions::mrCancel;
    };
  // Returning false is the cancelled print dialog. When the options window was cancelled, this
  // must not be called at all.
  h.choosePrinter = [&](QPrinter&) {
    dialogShown = true;
    return false;
  };
  PrintDocument(FMain.get(), FEditor, *FEngine, QStringLiteral("Tolmar Editor - tweede"), h);

  QCOMPARE(dialogShown, !atOptions);
  QVERIFY(!QFile::exists(pdf("second")));
  QCOMPARE(itemsOf(FEngine->Header), header);
  QCOMPARE(itemsOf(FEngine->Footer), footer);
  QCOMPARE(FEngine->lines(), lines);
  // Still the highlighter of the first print, although the editor no longer has one.
  QCOMPARE(FEngine->highlighter(), &FHighlighter);
  QVERIFY(FEngine->LineNumbers && FEngine->Highlight);
  QCOMPARE(FEngine->printer().outputFileName(), pdf("first"));
}

void TestPrintDocument::secondPrintShowsTheEditedCaption() {
  PrintDocument(FMain.get(), FEditor, *FEngine, QStringLiteral("Tolmar Editor - /tmp/verb.moo"),
                hooks(pdf("before")));
  // The edit goes in between two prints on the same engine, which must then show the new text and
  // the caption with its asterisk.
  FEditor->setCaretXY({1, 1});
  FEditor->replaceSelection("x = 1;\n");
  PrintDocument(FMain.get(), FEditor, *FEngine, QStringLiteral("Tolmar Editor - /tmp/verb.moo*"),
                hooks(pdf("after")));

  // Three and two entries, as after one print. Adding to the existing entries instead of replacing
  // them would give six and four.
  QCOMPARE(FEngine->Header.items().size(), std::size_t(3));
  QCOMPARE(FEngine->Footer.items().size(), std::size_t(2));
  const auto pages = readPdfWords(pdf("after"));
  const PdfWord caption = pages.value(0).word("Tolmar");
  QCOMPARE(pages[0].textBetween(caption.yMin, caption.yMax),
           QStringLiteral("Tolmar Editor - /tmp/verb.moo* Pagina: 1 van 1"));
  QVERIFY(!pages[0].word("x").text.isEmpty());
}

void TestPrintDocument::realDialogsOfferNoRangeAndCanBeCancelled() {
  // Stays empty when no print dialog appears, so that case can be told from a dialog with no
  // options set.
  std::optional<QAbstractPrintDialog::PrintDialogOptions> dialogOptions;
  onModal([&](QWidget* modal) {
    auto* options = qobject_cast<TfrmPrintOptions*>(modal);
    if (!options) return void(modal->close());
    // Set up before the click on OK, because the print dialog opens after the options window has
    // closed and blocks in its turn. The new timer cannot fire until an event loop runs again, by
    // which time the options window is gone.
    onModal([&](QWidget* next) {
      if (auto* dialog = qobject_cast<QPrintDialog*>(next)) dialogOptions = dialog->options();
      next->close();
    });
    options->cmdOK->click();
  });
  // No hook chooses a printer here, so the output is directed to a file in advance. Should the
  // cancelled dialog print after all, the file would exist.
  FEngine->printer().setOutputFormat(QPrinter::PdfFormat);
  FEngine->printer().setOutputFileName(pdf("real"));
  // Called without hooks, so the real windows open and the modal handlers above have to answer
  // them.
  PrintDocument(FMain.get(), FEditor, *FEngine, QStringLiteral("Tolmar Editor - Naamloos"));

  QVERIFY(dialogOptions);
  QVERIFY(!dialogOptions->testFlag(QAbstractPrintDialog::PrintPageRange));
  QVERIFY(!dialogOptions->testFlag(QAbstractPrintDialog::PrintSelection));
  QVERIFY(!dialogOptions->testFlag(QAbstractPrintDialog::PrintCurrentPage));
  QVERIFY(dialogOptions->testFlag(QAbstractPrintDialog::PrintToFile));
  QVERIFY(!QFile::exists(pdf("real")));
  // The engine is new in each test, so an empty header means that the cancelled print added no
  // decoration.
  QVERIFY(FEngine->Header.items().empty());
}

void TestPrintDocument::realPrintDialogPrintsItsCopies() {
  bool copiesSet = false;
  onModal([&](QWidget* modal) {
    auto* options = qobject_cast<TfrmPrintOptions*>(modal);
    if (!options) return void(modal->close());
    onModal([&](QWidget* next) {
      // Found by the object name that Qt's own print dialog gives this spin box. If it is not
      // there, copiesSet stays false and the test fails instead of printing one copy.
      if (auto* copies = next->findChild<QSpinBox*>(QStringLiteral("copies"))) {
        copies->setValue(2);
        copiesSet = true;
      }
      // Any other window is closed, so an unexpected one cannot block the test.
      if (auto* dialog = qobject_cast<QPrintDialog*>(next))
        dialog->accept();
      else
        next->close();
    });
    options->cmdOK->click();
  });
  FEngine->printer().setOutputFormat(QPrinter::PdfFormat);
  FEngine->printer().setOutputFileName(pdf("dialog"));
  PrintDocument(FMain.get(), FEditor, *FEngine, QStringLiteral("Tolmar Editor - Naamloos"));

  QVERIFY(copiesSet);
  QCOMPARE(FEngine->printer().copyCount(), 2);
  const auto pages = readPdfWords(pdf("dialog"));
  // A document of one page printed twice gives two pages in the file. Both carry "1/1", so the
  // copies do not count towards the page total.
  QCOMPARE(pages.size(), 2);
  for (const auto& page : pages) QVERIFY(!page.word("1/1").text.isEmpty());
}

void TestPrintDocument::loginName() {
  QProcess id;
  id.start(QStringLiteral("id"), {QStringLiteral("-un")});
  QVERIFY(id.waitForFinished());
  // The id program serves as an independent source for the name; its output ends in a newline,
  // which is trimmed off.
  QCOMPARE(GetLoginName(), QString::fromLocal8Bit(id.readAllStandardOutput()).trimmed());

  // Searches upwards from 60000 for a user id without an account, since a fixed number might be in
  // use on some machine. Such an id has to give an empty name.
  uid_t unused = 60000;
  while (getpwuid(unused)) ++unused;
  QCOMPARE(loginNameOf(unused), QString());
}

QTEST_MAIN(TestPrintDocument)
#include "PrintDocumentTest.moc"
