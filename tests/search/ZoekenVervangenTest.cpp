// SPDX-License-Identifier: GPL-3.0-or-later
// The search/replace window over a real editor, offscreen; message boxes are answered
// by TBoxAnswerer.

#include "BoxAnswerer.h"
#include "SynEdit.h"
#include "SynEditView.h"
#include "ZoekenVervangen.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <optional>
#include <random>

using Box = QMessageBox::StandardButton;

namespace {

const QString kNotFound = QStringLiteral("De gezochte tekst is niet gevonden!");
// Shown by Vervangen when nothing is selected and nothing follows the caret; it differs from the
// notice of Zoeken only in its last character.
const QString kNotFoundDot = QStringLiteral("De gezochte tekst is niet gevonden.");
const QString kStartAgain =
    QStringLiteral("De gezochte tekst is niet gevonden, van voren af aan beginnen?");

QList<QByteArray> toLines(const QStringList& lines) {
  QList<QByteArray> out;
  for (const QString& l : lines) out.append(l.toLatin1());
  return out;
}

QString describe(TBufferCoord c) { return QStringLiteral("%1:%2").arg(c.Line).arg(c.Char); }

// "caret" without a selection, "begin-end" with one (the caret stands at its start).
QString selection(const TSynEdit* editor) {
  if (!editor->selAvail()) return describe(editor->caretXY());
  return describe(editor->blockBegin()) + "-" + describe(editor->blockEnd());
}

// Carries out pending deleteLater calls at once, for a test that does not return to the event loop
// in between.
void deleteDeferred() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace

class ZoekenVervangenTest : public QObject {
  Q_OBJECT

private:
  QWidget* FMain = nullptr;
  TSynEdit* FEditor = nullptr;
  // The main window's search window, as the main window keeps it.
  QPointer<TfrmZoekenVervangen> frmZoekenVervangen;

  void show() { frmZoekenVervangen = ShowZoekenVervangen(frmZoekenVervangen, FMain, FEditor); }

  TfrmZoekenVervangen* open(const QStringList& lines, const QString& search,
                            const QString& replacement = {}) {
    FEditor->setLines(toLines(lines));
    show();
    frmZoekenVervangen->memZoeken->setPlainText(search);
    frmZoekenVervangen->memVervangen->setPlainText(replacement);
    return frmZoekenVervangen;
  }

  // Runs a command, answering its boxes; returns the texts of the boxes it showed.
  QStringList run(void (TfrmZoekenVervangen::*command)(), QList<Box> answers = {}) {
    // The answerer must exist before the command runs: a box holds the command in an event loop of
    // its own, and the answerer's timer, firing inside that loop, presses the button.
    TBoxAnswerer answerer(std::move(answers));
    (frmZoekenVervangen->*command)();
    // A box with another title or owner turns the result into a text that no test expects, so the
    // caller's comparison fails. Answers left over are not reported; the list of texts shows how
    // many boxes came.
    for (const TBoxAnswerer::TBox& box : answerer.Boxes) {
      if (box.Title != "Niet gevonden" || box.Owner != frmZoekenVervangen) return {"wrong box"};
    }
    return answerer.texts();
  }

  // Centred on the main window, give or take the rounding of odd sizes.
  bool centredOnMain(const QWidget* w) const {
    return (w->frameGeometry().center() - FMain->frameGeometry().center()).manhattanLength() <= 2;
  }

  // Reads what the editor hands out, so blanks at the end of a touched line do not appear here.
  QStringList documentLines() const {
    QStringList out;
    for (const QByteArray& l : FEditor->lines()) out.append(QString::fromLatin1(l));
    return out;
  }

private slots:
  void init() {
    FMain = new QWidget;
    FMain->resize(696, 480);
    // Away from the screen's corner, so that a window left at the origin does not pass as centred:
    // the middle lies near 100 + 348 = 448 across and 80 + 240 = 320 down.
    FMain->move(100, 80);
    FEditor = new TSynEdit(FMain);
    auto* layout = new QVBoxLayout(FMain);
    layout->addWidget(FEditor);
    FMain->show();
  }

  void cleanup() {
    delete FMain;
    FMain = nullptr;
    QVERIFY(frmZoekenVervangen.isNull());
  }

  void layout() {
    TfrmZoekenVervangen* w = open({"abc"}, "");
    QCOMPARE(w->windowTitle(), QStringLiteral("Zoeken/ Vervangen"));
    QCOMPARE(w->size(), QSize(437, 267));
    // Equal minimum and maximum sizes keep the window from being resized.
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(w->font().family(), QStringLiteral("Arial"));
    // pixelSize() gives -1 for a font whose size was set in points, so the size has to be set in
    // pixels.
    QCOMPARE(w->font().pixelSize(), 12);
    QCOMPARE(w->pnlOK->geometry(), QRect(0, 227, 437, 40));
    QCOMPARE(w->cmdZoeken->geometry(), QRect(4, 6, 100, 30));
    QCOMPARE(w->cmdVolgendeZoeken->geometry(), QRect(108, 6, 100, 30));
    QCOMPARE(w->cmdVervangen->geometry(), QRect(229, 6, 100, 30));
    QCOMPARE(w->cmdAllesVervangen->geometry(), QRect(333, 6, 100, 30));
    QCOMPARE(w->cmdAllesVervangen->text(), QStringLiteral("Alles vervangen"));
    QVERIFY(w->cmdZoeken->isDefault());
    // The parts stack without gaps: 3 + 15 = 18, 18 + 95 = 113, 113 + 25 = 138 and 138 + 86 = 224,
    // which leaves a margin of 3 in the panel's 227. The 40 of pnlOK then make up the window's
    // 267.
    QCOMPARE(w->pnlMain->geometry(), QRect(0, 0, 437, 227));
    QCOMPARE(w->lblZoekenNaar->text(), QStringLiteral("Zoeken naar:"));
    QCOMPARE(w->lblZoekenNaar->geometry(), QRect(3, 3, 431, 15));
    QCOMPARE(w->memZoeken->geometry(), QRect(3, 18, 431, 95));
    QCOMPARE(w->lblVervangenDoor->text(), QStringLiteral("Vervangen door:"));
    QCOMPARE(w->lblVervangenDoor->geometry(), QRect(3, 113, 431, 25));
    QCOMPARE(w->memVervangen->geometry(), QRect(3, 138, 431, 86));
    for (QPlainTextEdit* box : {w->memZoeken, w->memVervangen}) {
      QCOMPARE(box->font().family(), QStringLiteral("Courier New"));
      QCOMPARE(box->font().pixelSize(), 11);
      QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
      QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }
    QVERIFY(centredOnMain(w));
  }

  void keys() {
    TfrmZoekenVervangen* w = open({"abc", "b"}, "");
    QTRY_VERIFY(w->memZoeken->hasFocus());
    // Enter breaks the line in the box and presses no button.
    TBoxAnswerer answerer;
    QTest::keyClicks(w->memZoeken, "b");
    QTest::keyClick(w->memZoeken, Qt::Key_Return);
    QCOMPARE(w->memZoeken->toPlainText(), QStringLiteral("b\n"));
    QCOMPARE(selection(FEditor), QStringLiteral("1:1"));
    QVERIFY(answerer.Boxes.isEmpty());
    // Tab moves on, in the order the window gives.
    const QList<QWidget*> order = {w->memVervangen, w->cmdZoeken,         w->cmdVolgendeZoeken,
                                   w->cmdVervangen, w->cmdAllesVervangen, w->memZoeken};
    for (QWidget* next : order) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QTRY_COMPARE(QApplication::focusWidget(), next);
    }
    QCOMPARE(w->memZoeken->toPlainText(), QStringLiteral("b\n"));
    // Each box is named by its label for a screen reader.
    QCOMPARE(w->lblZoekenNaar->buddy(), w->memZoeken);
    QCOMPARE(w->lblVervangenDoor->buddy(), w->memVervangen);
    // Escape closes the window as its close box does: it goes, and a new one comes next.
    QPointer<TfrmZoekenVervangen> closing = w;
    QTest::keyClick(w->memZoeken, Qt::Key_Escape);
    QTRY_VERIFY(!closing);
    QVERIFY(frmZoekenVervangen.isNull());
  }

  void lifecycle() {
    open({"abc"}, "");
    TfrmZoekenVervangen* first = frmZoekenVervangen;
    QVERIFY(first);
    QCOMPARE(first->parent(), FMain);
    QVERIFY(first->isVisible() && !first->isModal());
    QTRY_VERIFY(first->memZoeken->hasFocus());
    first->memZoeken->setPlainText("abc");
    first->memVervangen->setPlainText("x");

    // Used again while open: the same window keeps its texts.
    show();
    QCOMPARE(frmZoekenVervangen, first);
    QCOMPARE(first->memZoeken->toPlainText(), QStringLiteral("abc"));

    // Closing destroys it; the next use makes a new one with empty boxes.
    QPointer<TfrmZoekenVervangen> closed = first;
    first->close();
    deleteDeferred();
    QVERIFY(closed.isNull());
    QVERIFY(frmZoekenVervangen.isNull());
    FMain->move(20, 30);
    show();
    QVERIFY(frmZoekenVervangen);
    QVERIFY(frmZoekenVervangen->memZoeken->toPlainText().isEmpty());
    QVERIFY(frmZoekenVervangen->memVervangen->toPlainText().isEmpty());
    QTRY_VERIFY(frmZoekenVervangen->memZoeken->hasFocus());
    QVERIFY(centredOnMain(frmZoekenVervangen));
  }

  void findAgainAndStartOver() {
    open({"abc", "b"}, "b");
    QCOMPARE(run(&TfrmZoekenVervangen::cmdZoekenClick), QStringList());
    QCOMPARE(selection(FEditor), QStringLiteral("1:2-1:3"));
    QCOMPARE(FEditor->caretXY(), (TBufferCoord{1, 2}));
    QCOMPARE(run(&TfrmZoekenVervangen::cmdVolgendeZoekenClick), QStringList());
    QCOMPARE(selection(FEditor), QStringLiteral("2:1-2:2"));
    QCOMPARE(run(&TfrmZoekenVervangen::cmdVolgendeZoekenClick, {Box::No}),
             QStringList{kStartAgain});
    QCOMPARE(selection(FEditor), QStringLiteral("2:1-2:2"));
    QCOMPARE(run(&TfrmZoekenVervangen::cmdVolgendeZoekenClick, {Box::Yes}),
             QStringList{kStartAgain});
    QCOMPARE(selection(FEditor), QStringLiteral("1:2-1:3"));
  }

  // Zoeken from the top, then Volgende: the selections each command leaves.
  void findSteps_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("selections");  // after Zoeken, then each Volgende
    QTest::newRow("case-sensitive") << QStringList{"foo Foo"} << "Foo" << QStringList{"1:5-1:8"};
    QTest::newRow("not overlapping")
        << QStringList{"aaaa"} << "aa" << QStringList{"1:1-1:3", "1:3-1:5"};
    QTest::newRow("two lines across the break")
        << QStringList{"ax", "y", "x", "yz"} << "x\ny" << QStringList{"1:2-2:2", "3:1-4:2"};
    QTest::newRow("word with Enter: line ends only, to the next line's start")
        << QStringList{"b b", "ab", "b"} << "b\n"
        << QStringList{"1:3-2:1", "2:2-3:1"};
    QTest::newRow("Latin-1 byte") << QStringList{QString::fromLatin1("caf\xe9")}
                                  << QString::fromLatin1("\xe9") << QStringList{"1:4-1:5"};
  }
  void findSteps() {
    QFETCH(QStringList, lines);
    QFETCH(QString, search);
    QFETCH(QStringList, selections);
    open(lines, search);
    QCOMPARE(run(&TfrmZoekenVervangen::cmdZoekenClick), QStringList());
    QCOMPARE(selection(FEditor), selections.first());
    for (qsizetype i = 1; i < selections.size(); ++i) {
      QCOMPARE(run(&TfrmZoekenVervangen::cmdVolgendeZoekenClick), QStringList());
      QCOMPARE(selection(FEditor), selections[i]);
    }
    QCOMPARE(run(&TfrmZoekenVervangen::cmdVolgendeZoekenClick, {Box::No}),
             QStringList{kStartAgain});
  }

  void zoekenNotFound_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("search");
    QTest::newRow("other case") << QStringList{"foo"} << "Foo";
    QTest::newRow("break after the last line") << QStringList{"ab", "ab"} << "ab\nab\n";
    // Turning the euro sign into "?" would find this line, so such a search text has to count as
    // not found.
    QTest::newRow("outside Latin-1") << QStringList{"a?b"} << QString::fromUtf16(u"a\u20acb");
    QTest::newRow("empty document") << QStringList{} << "a";
  }
  void zoekenNotFound() {
    QFETCH(QStringList, lines);
    QFETCH(QString, search);
    open(lines, search);
    // Moved off the start, so that 1:1 afterwards shows that a failed Zoeken puts the caret at the
    // top.
    FEditor->setCaretXY({1, 2});
    QCOMPARE(run(&TfrmZoekenVervangen::cmdZoekenClick), QStringList{kNotFound});
    QCOMPARE(selection(FEditor), QStringLiteral("1:1"));
  }

  void caretBeyondLineEnd() {
    // Column 7 of a 3-character line is offset 7: the second character of line 2.
    open({"abc", "xyzxyz"}, "x");
    FEditor->setCaretXY({1, 7});
    QCOMPARE(run(&TfrmZoekenVervangen::cmdVolgendeZoekenClick), QStringList());
    QCOMPARE(selection(FEditor), QStringLiteral("2:4-2:5"));
  }

  void vervangen() {
    // A two-line occurrence replaced by nothing joins its lines.
    open({"ax", "yb", "c"}, "x\ny", "");
    run(&TfrmZoekenVervangen::cmdZoekenClick);
    QCOMPARE(selection(FEditor), QStringLiteral("1:2-2:2"));
    // Vervangen replaces the selection and looks for the next match at once; none is left, hence
    // the question. Answering No leaves the caret after the empty replacement, at 1:2.
    QCOMPARE(run(&TfrmZoekenVervangen::cmdVervangenClick, {Box::No}), QStringList{kStartAgain});
    QCOMPARE(documentLines(), (QStringList{"ab", "c"}));
    QCOMPARE(selection(FEditor), QStringLiteral("1:2"));
  }

  void vervangenForeignSelection() {
    open({"abc def abc abc"}, "abc", "X");
    FEditor->setCaretXY({1, 5});
    FEditor->setSelectionEnd({1, 8});
    // The selection is replaced although "def" is not the search text. The search then goes on
    // after the inserted X, from 1:6, so the first abc is left alone and the one at 1:7 is
    // selected, ready for the next call.
    QCOMPARE(run(&TfrmZoekenVervangen::cmdVervangenClick), QStringList());
    QCOMPARE(documentLines(), QStringList{"abc X abc abc"});
    QCOMPARE(selection(FEditor), QStringLiteral("1:7-1:10"));
    QCOMPARE(run(&TfrmZoekenVervangen::cmdVervangenClick), QStringList());
    QCOMPARE(documentLines(), QStringList{"abc X X abc"});
    QCOMPARE(selection(FEditor), QStringLiteral("1:9-1:12"));
  }

  void vervangenNotFoundThenStartOver() {
    // Nothing selected and nothing further: first the notice, then the question.
    open({"a b a"}, "a", "A");
    FEditor->setCaretXY({1, 6});
    QCOMPARE(run(&TfrmZoekenVervangen::cmdVervangenClick, {Box::Ok, Box::No}),
             (QStringList{kNotFoundDot, kStartAgain}));
    QCOMPARE(documentLines(), QStringList{"a b a"});
    QCOMPARE(selection(FEditor), QStringLiteral("1:6"));
    // Yes starts over from the top and selects the first occurrence.
    QCOMPARE(run(&TfrmZoekenVervangen::cmdVervangenClick, {Box::Ok, Box::Yes}),
             (QStringList{kNotFoundDot, kStartAgain}));
    QCOMPARE(selection(FEditor), QStringLiteral("1:1-1:2"));
    // Replacing the last one and starting over finds none, and says nothing more.
    run(&TfrmZoekenVervangen::cmdVervangenClick);
    // The search is case-sensitive: "A b A" holds no "a", so starting over ends at 1:1 without a
    // second box.
    QCOMPARE(run(&TfrmZoekenVervangen::cmdVervangenClick, {Box::Yes}), QStringList{kStartAgain});
    QCOMPARE(documentLines(), QStringList{"A b A"});
    QCOMPARE(selection(FEditor), QStringLiteral("1:1"));
  }

  void emptySearchText() {
    open({"abc", "def"}, "", "X");
    FEditor->setCaretXY({2, 2});
    QCOMPARE(run(&TfrmZoekenVervangen::cmdZoekenClick), QStringList());
    QCOMPARE(selection(FEditor), QStringLiteral("2:2"));

    QCOMPARE(run(&TfrmZoekenVervangen::cmdVolgendeZoekenClick, {Box::Yes}),
             QStringList{kStartAgain});
    QCOMPARE(selection(FEditor), QStringLiteral("1:1"));

    FEditor->setSelectionEnd({1, 3});
    QCOMPARE(run(&TfrmZoekenVervangen::cmdVervangenClick, {Box::No}), QStringList{kStartAgain});
    QCOMPARE(documentLines(), (QStringList{"Xc", "def"}));

    QSignalSpy changed(FEditor, &TSynEdit::changed);
    FEditor->setCaretXY({2, 2});
    QCOMPARE(run(&TfrmZoekenVervangen::cmdAllesVervangenClick), QStringList());
    QCOMPARE(documentLines(), (QStringList{"Xc", "def"}));
    QCOMPARE(selection(FEditor), QStringLiteral("1:1"));
    QCOMPARE(changed.count(), 0);
  }

  void allesVervangen_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QStringList>("result");
    QTest::addColumn<QString>("caret");
    QTest::newRow("a by aa in aaa") << QStringList{"aaa"} << "a"
                                    << "aa" << QStringList{"aaaaaa"} << "1:7";
    QTest::newRow("no occurrence") << QStringList{"abc"} << "x"
                                   << "y" << QStringList{"abc"} << "1:1";
    QTest::newRow("lines joined") << QStringList{"ax", "yb", "x", "y"} << "x\ny"
                                  << "-" << QStringList{"a-b", "-"} << "2:2";
    QTest::newRow("break after the last line is left alone") << QStringList{"ab", "ab"} << "b\n"
                                                             << "c" << QStringList{"acab"} << "1:3";
    QTest::newRow("untouched line keeps its blanks")
        << QStringList{"x", "b  ", "x"} << "x"
        << "y" << QStringList{"y", "b  ", "y"} << "3:2";
    QTest::newRow("touched line hides its blanks from the search")
        << QStringList{"a b  "} << " "
        << "_" << QStringList{"a_b"} << "1:3";
  }
  void allesVervangen() {
    QFETCH(QStringList, lines);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(QStringList, result);
    QFETCH(QString, caret);
    open(lines, search, replacement);
    QSignalSpy changed(FEditor, &TSynEdit::changed);
    QCOMPARE(run(&TfrmZoekenVervangen::cmdAllesVervangenClick), QStringList());
    QCOMPARE(documentLines(), result);
    QCOMPARE(selection(FEditor), caret);
    QCOMPARE(changed.isEmpty(), result == lines);
  }

  void allesVervangenIsOneUndoStep() {
    const QStringList lines{"x = 1;", "y = x;", "return x + y;"};
    open(lines, "x", "value");
    run(&TfrmZoekenVervangen::cmdAllesVervangenClick);
    QCOMPARE(documentLines(), (QStringList{"value = 1;", "y = value;", "return value + y;"}));
    // A single undo has to take back the replacements on all three lines; were each its own step,
    // two would remain.
    FEditor->undo();
    QCOMPARE(documentLines(), lines);
  }

  // The undo history holds the change as a record of its own: each step below must give
  // back exactly the text it names (blanks the trim took included), leave the save point
  // where an ordinary edit would, and tell of the change.
  void allesVervangenUndoRedo_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("texts");  // after each step: lines joined by '|'
    QTest::addColumn<QList<bool>>("modified");
    // The document: "ax  |b x|x", then each step: r = Alles vervangen x by "y ", u = undo,
    // d = redo, t = type "!" at the start (the line is trimmed, as after any edit; plain
    // undo hides the blanks it brings back on such a line), s = the save point set there,
    // R = Alles vervangen y by z.
    QTest::newRow("undo and redo")
        << QStringList{"r", "u", "d", "u"}
        << QStringList{"ay|b y|y", "ax  |b x|x", "ay|b y|y", "ax  |b x|x"}
        << QList<bool>{true, false, true, false};
    QTest::newRow("undo past a later edit")
        << QStringList{"r", "t", "u", "u", "d", "d"}
        << QStringList{"ay|b y|y", "!ay|b y|y", "ay|b y|y", "ax  |b x|x", "ay|b y|y", "!ay|b y|y"}
        << QList<bool>{true, true, true, false, true, true};
    QTest::newRow("an edit after undo ends redo; a second change")
        << QStringList{"r", "u", "t", "d", "r", "u", "u"}
        << QStringList{"ay|b y|y", "ax  |b x|x", "!ax|b x|x", "!ax|b x|x", "!ay|b y|y",
                       "!ax|b x|x", "ax|b x|x"}
        << QList<bool>{true, false, true, true, true, true, false};
    QTest::newRow("undo across the save point")
        << QStringList{"r", "s", "u", "d"}
        << QStringList{"ay|b y|y", "ay|b y|y", "ax  |b x|x", "ay|b y|y"}
        << QList<bool>{true, false, true, false};
    QTest::newRow("two changes undone and redone")
        << QStringList{"r", "R", "u", "u", "d", "d"}
        << QStringList{"ay|b y|y", "az|b z|z", "ay|b y|y", "ax  |b x|x", "ay|b y|y", "az|b z|z"}
        << QList<bool>{true, true, true, false, true, true};
  }
  void allesVervangenUndoRedo() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, texts);
    QFETCH(QList<bool>, modified);
    const QStringList lines{"ax  ", "b x", "x"};
    open(lines, "x", "y ");
    TSynEditView* view = FEditor->view();
    QSignalSpy changed(FEditor, &TSynEdit::changed);
    for (qsizetype i = 0; i < steps.size(); ++i) {
      const QString& step = steps[i];
      const QString before = documentLines().join('|');
      changed.clear();
      if (step == "r") {
        frmZoekenVervangen->memZoeken->setPlainText("x");
        frmZoekenVervangen->memVervangen->setPlainText("y ");
        run(&TfrmZoekenVervangen::cmdAllesVervangenClick);
      } else if (step == "R") {
        frmZoekenVervangen->memZoeken->setPlainText("y");
        frmZoekenVervangen->memVervangen->setPlainText("z");
        run(&TfrmZoekenVervangen::cmdAllesVervangenClick);
      } else if (step == "u") {
        FEditor->undo();
      } else if (step == "d") {
        FEditor->redo();
      } else if (step == "t") {
        FEditor->setCaretXY({1, 1});
        FEditor->replaceSelection("!");
      } else if (step == "s") {
        view->SendScintilla(QsciScintillaBase::SCI_SETSAVEPOINT);
      }
      const QByteArray where = (QString::number(i) + ": " + step).toLatin1();
      QVERIFY2(documentLines().join('|') == texts[i],
               (where + " gave " + documentLines().join('|').toLatin1()).constData());
      QVERIFY2(bool(view->SendScintilla(QsciScintillaBase::SCI_GETMODIFY)) == modified[i],
               where.constData());
      if (step != "s" && documentLines().join('|') != before) QVERIFY(!changed.isEmpty());
    }
  }

  // Undo puts the caret after the first place it gave back; redo where the change left it.
  void allesVervangenUndoRedoCaret() {
    open({"a x b", "xx"}, "x", "yy");
    run(&TfrmZoekenVervangen::cmdAllesVervangenClick);
    QCOMPARE(documentLines(), (QStringList{"a yy b", "yyyy"}));
    QCOMPARE(selection(FEditor), QStringLiteral("2:5"));
    FEditor->undo();
    QCOMPARE(selection(FEditor), QStringLiteral("1:4"));
    FEditor->redo();
    QCOMPARE(selection(FEditor), QStringLiteral("2:5"));
  }

  // Blanks that undo brought back onto an edited line are hidden from the search, as
  // in every other document.
  void allesVervangenOverHiddenBlanks() {
    open({"ab  ", "c"}, "b\n", "-");
    FEditor->setCaretXY({1, 1});
    FEditor->replaceSelection("z");
    FEditor->undo();
    QVERIFY(FEditor->storedBlanksHidden());
    run(&TfrmZoekenVervangen::cmdAllesVervangenClick);
    QCOMPARE(documentLines(), (QStringList{"a-c"}));
    FEditor->undo();
    QCOMPARE(documentLines(), (QStringList{"ab", "c"}));
  }

  // The commands select in the normal way; where the editor cannot (column selection),
  // they must not touch text outside an occurrence.
  void columnAndLineSelectionModes() {
    const QStringList lines{"abcd", "xbcy", "zzbc"};
    const QStringList replaced{"a-d", "x-y", "zz-"};
    for (TSynEditorCommand mode : {ecColumnSelect, ecLineSelect}) {
      open(lines, "bc", "-");
      FEditor->view()->ExecuteCommand(mode);
      run(&TfrmZoekenVervangen::cmdAllesVervangenClick);
      // In such a mode the command may do nothing or replace every match, but a half-done
      // replacement or a change outside a match fails.
      QVERIFY(documentLines() == lines || documentLines() == replaced);
      // The next round uses the same editor, so the mode is put back first.
      FEditor->view()->ExecuteCommand(ecNormalSelect);
    }
  }

  // A document larger than the chunks the change is made in (about a megabyte), with a
  // chunk's end falling among the places of one line (its replacements in one chunk, its
  // trimmed blanks in the next): the text, the caret, undo and redo come out as replacing
  // one occurrence at a time does.
  void allesVervangenOverSeveralChunks() {
    QList<QByteArray> lines;
    const QByteArray filler(37, 'f');
    for (int i = 0; i < 30000; ++i) {
      // Every line 40 bytes with its break (38 once trimmed): the first chunk ends after
      // the replacements on line 26214, before its blanks go.
      if (i >= 26205 && i <= 26225)
        lines.append("x x  x" + filler.left(31) + "  ");
      else if (i % 1000 == 0)
        lines.append("a x" + filler.left(34) + "  ");
      else
        lines.append(filler + "  ");
    }
    TSynEdit stepped(FMain);
    TfrmZoekenVervangen stepper(FMain);
    stepper.SetEditor(&stepped);
    open({}, "x", "yy");
    for (TSynEdit* editor : {FEditor, &stepped}) {
      editor->setLines(lines);
      // Blanks typed at the ends of edited lines, trimmed with the ones there were.
      for (int l : {5, 26216, 26217}) {
        editor->setCaretXY({l + 1, 40});
        editor->replaceSelection("  ");
      }
    }
    const QList<QByteArray> before = FEditor->lines();
    run(&TfrmZoekenVervangen::cmdAllesVervangenClick);
    stepper.memZoeken->setPlainText("x");
    stepper.memVervangen->setPlainText("yy");
    stepped.setCaretXY({1, 1});
    int steps = 0;
    while (stepper.FindNextMatch()) {
      stepped.replaceSelection("yy");
      ++steps;
    }
    QCOMPARE(steps, 30 + 21 * 3);
    QVERIFY(FEditor->lines() == stepped.lines());
    QCOMPARE(FEditor->caretXY(), stepped.caretXY());
    FEditor->undo();
    QVERIFY(FEditor->lines() == before);
    FEditor->redo();
    QVERIFY(FEditor->lines() == stepped.lines());
    QCOMPARE(FEditor->caretXY(), stepped.caretXY());
  }

  // Random documents, some lines edited with blanks left at their end: Alles vervangen
  // ends where replacing one occurrence at a time with the window's own steps ends. Then
  // random later edits (blanks typed at line ends, lines split and joined), undo and redo
  // across them, the change and the edits before it, and a second Alles vervangen: the two
  // editors must hand out the same lines throughout, whichever lines each holds as edited.
  // Undo of the change gives back the text as it was before it, which plain undo of the
  // single replacements does not (it hides the blanks it brings back): the editor that
  // replaced one at a time is then set up afresh as it was before the change, and makes
  // again what the other redoes past that point.
  void allesVervangenAgreesWithOneAtATime() {
    std::mt19937 rng(7);
    const char* const pieces[] = {"a", "b", " ", " ", "\n"};
    auto randomText = [&](int maxPieces) {
      QString s;
      const int n = std::uniform_int_distribution<int>(0, maxPieces)(rng);
      for (int i = 0; i < n; ++i) s += pieces[std::uniform_int_distribution<int>(0, 4)(rng)];
      return s;
    };
    open({}, "");
    TSynEdit stepped(FMain);
    TfrmZoekenVervangen stepper(FMain);
    stepper.SetEditor(&stepped);
    auto replaceOneAtATime = [&](const QString& what, const QString& by) {
      stepper.memZoeken->setPlainText(what);
      stepper.memVervangen->setPlainText(by);
      stepped.setCaretXY({1, 1});
      int n = 0;
      while (stepper.FindNextMatch() && n < 1000) {
        stepped.replaceSelection(replacementTextFor(stepper));
        ++n;
      }
      return n;
    };
    struct TEdit {
      TBufferCoord From;
      std::optional<TBufferCoord> To;  // the selection's other end
      QByteArray Text;
    };
    auto perform = [](TSynEdit* editor, const TEdit& e) {
      editor->setCaretXY(e.From);
      if (e.To) editor->setSelectionEnd(*e.To);
      editor->replaceSelection(e.Text);
    };
    for (int round = 0; round < 400; ++round) {
      const QStringList lines = randomText(12).split('\n');
      QString search = randomText(3);
      if (search.isEmpty()) search = "a";
      const QString replacement = randomText(3);
      // Blanks typed at the end of some lines: edited, so handed out without them.
      std::vector<TEdit> typing;
      for (int l = 0; l < lines.size(); ++l)
        if (rng() % 4 == 0) typing.push_back({{l + 1, int(lines[l].size()) + 1}, {}, "  "});
      auto setUp = [&](TSynEdit* editor) {
        editor->setLines(toLines(lines));
        for (const TEdit& e : typing) perform(editor, e);
      };
      frmZoekenVervangen->memZoeken->setPlainText(search);
      frmZoekenVervangen->memVervangen->setPlainText(replacement);
      for (TSynEdit* editor : {FEditor, &stepped}) setUp(editor);
      const QList<QByteArray> before = FEditor->lines();
      frmZoekenVervangen->cmdAllesVervangenClick();
      const int steps = replaceOneAtATime(search, replacement);
      QByteArray context = ("document [" + lines.join("|") + "] search [" + search +
                            "] replacement [" + replacement + "]")
                               .toLatin1();
      auto same = [&] {
        if (FEditor->lines() == stepped.lines()) return true;
        qWarning("%s gave [%s] against [%s]", context.constData(),
                 FEditor->lines().join('|').constData(), stepped.lines().join('|').constData());
        return false;
      };
      QVERIFY2(steps < 1000, context.constData());
      QVERIFY(same());
      QVERIFY2(FEditor->caretXY() == stepped.caretXY(), context.constData());
      // Undo gives back the text exactly, redo the replaced one.
      const QList<QByteArray> after = FEditor->lines();
      if (after != before) {
        FEditor->undo();
        QVERIFY2(FEditor->lines() == before, context.constData());
        FEditor->redo();
        QVERIFY2(FEditor->lines() == after, context.constData());
        QVERIFY2(FEditor->caretXY() == stepped.caretXY(), context.constData());
      }

      // The undo history, newest last: how many undo steps each editor takes for a step
      // (the change is one here, one per occurrence there), and what the editor that
      // replaced one at a time makes afresh instead of redoing it, once it has been set up
      // anew.
      struct TStep {
        bool Change = false;
        TEdit Edit;
        int Steps = 1;
        bool Afresh = false;
      };
      std::vector<TStep> done;
      for (const TEdit& e : typing) done.push_back({false, e, 1, false});
      if (steps > 0) done.push_back({true, {}, steps, false});
      std::vector<TStep> undone;
      for (int k = 0; k < 10; ++k) {
        const unsigned action = rng() % 5;
        if (action <= 2) {
          // An edit at a random place, over a random selection or none, or blanks typed at
          // the end of a line.
          const QList<QByteArray> now = FEditor->lines();
          const int count = std::max(1, int(now.size()));
          auto lengthOf = [&](int l) { return l < now.size() ? int(now[l].size()) : 0; };
          const int l = std::uniform_int_distribution<int>(0, count - 1)(rng);
          TEdit e;
          e.From = {l + 1, std::uniform_int_distribution<int>(0, lengthOf(l))(rng) + 1};
          QString typed = randomText(3);
          if (action == 2) {
            e.From.Char = lengthOf(l) + 1;
            typed = "  ";
          } else if (action == 1) {
            const int l2 = std::uniform_int_distribution<int>(l, std::min(count - 1, l + 2))(rng);
            const int from = l2 == l ? e.From.Char - 1 : 0;
            e.To = TBufferCoord{l2 + 1, std::uniform_int_distribution<int>(from, lengthOf(l2))(rng) + 1};
          }
          if (typed.isEmpty() && !(e.To && *e.To != e.From)) typed = "b";
          e.Text = typed.replace("\n", "\r\n").toLatin1();
          for (TSynEdit* editor : {FEditor, &stepped}) perform(editor, e);
          done.push_back({false, e, 1, false});
          undone.clear();
          context += "; edit " + QByteArray::number(e.From.Line) + ":" +
                     QByteArray::number(e.From.Char) +
                     (e.To ? "-" + QByteArray::number(e.To->Line) + ":" +
                                 QByteArray::number(e.To->Char)
                           : QByteArray()) +
                     " [" + e.Text + "]";
        } else if (action == 3 && !done.empty()) {
          TStep step = done.back();
          done.pop_back();
          FEditor->undo();
          if (step.Change) {
            setUp(&stepped);
            for (TStep& later : undone) later.Afresh = true;
            step.Afresh = true;
          } else {
            stepped.undo();
          }
          undone.push_back(step);
          context += "; undo";
        } else if (action == 4 && !undone.empty()) {
          TStep step = undone.back();
          undone.pop_back();
          FEditor->redo();
          if (!step.Afresh) {
            for (int i = 0; i < step.Steps; ++i) stepped.redo();
          } else if (step.Change) {
            step.Steps = replaceOneAtATime(search, replacement);
          } else {
            perform(&stepped, step.Edit);
          }
          step.Afresh = false;
          done.push_back(step);
          context += "; redo";
        } else {
          continue;
        }
        QVERIFY(same());
      }
      // A second change over whatever the edits left, on either path.
      QString again = randomText(2);
      if (again.isEmpty()) again = "b";
      const QString by = randomText(2);
      frmZoekenVervangen->memZoeken->setPlainText(again);
      frmZoekenVervangen->memVervangen->setPlainText(by);
      frmZoekenVervangen->cmdAllesVervangenClick();
      QVERIFY2(replaceOneAtATime(again, by) < 1000, context.constData());
      context += "; again [" + again.toLatin1() + "] by [" + by.toLatin1() + "]";
      QVERIFY(same());
      QVERIFY2(FEditor->caretXY() == stepped.caretXY(), context.constData());
    }
  }

private:
  static QByteArray replacementTextFor(const TfrmZoekenVervangen& w) {
    // toPlainText() returns a copy, so changing its breaks to CR LF leaves the box as it was.
    return w.memVervangen->toPlainText().replace("\n", "\r\n").toLatin1();
  }
};

// Supplies main(), which sets up the Qt application and runs the private slots. The .moc include
// after it is needed because a Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(ZoekenVervangenTest)
#include "ZoekenVervangenTest.moc"
