// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZoekenVervangen.h"

#include "BoxText.h"
#include "DocumentText.h"
#include "SynEdit.h"
#include "TextSearch.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// Runs the search and replace window over one TSynEdit. The text of the two boxes becomes bytes,
// the search bytes are looked up in the document text, and a match's offsets become line and
// character positions that are selected in the editor. No search position is kept here: the
// editor's caret and selection are the only state between clicks, so moving either one moves the
// next search. Replacing one match works through that selection, while replacing all either hands
// ranges to the editor or carries out a plan of edits.
const QString kNietGevonden = QStringLiteral("Niet gevonden");

constexpr int kClientWidth = 437;
constexpr int kClientHeight = 267;
constexpr int kButtonStripHeight = 40;

// Copied field for field with no shift: both types count lines and characters from 1.
TBufferCoord toCoord(TTextPosition pos) { return {pos.Line, pos.Char}; }
TTextPosition toPosition(TBufferCoord pos) { return {pos.Line, pos.Char}; }

// Sized in pixels, not points, so that the text keeps its proportion to the fixed pixel layout at
// any screen resolution.
QFont pixelFont(const QString& family, int pixels) {
  QFont font(family);
  font.setPixelSize(pixels);
  return font;
}

// A magnifying glass over a sheet, drawn rather than shipped as a file.
QIcon searchIcon() {
  // Painted from back to front: sheet, text lines, handle, lens. The lens comes last, and its
  // partly transparent fill lets the lines show through. Its rim, 7 from the centre (16, 16),
  // crosses the diagonal near (21, 21), where the handle starts.
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::darkGray, 1));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(3.5, 1.5, 19, 25));
  for (int y = 6; y <= 21; y += 4) p.drawLine(QPointF(7, y), QPointF(19, y));
  p.setPen(QPen(QColor(0x5a, 0x3a, 0x1a), 4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(21, 21), QPointF(29, 29));
  p.setPen(QPen(Qt::black, 2.5));
  p.setBrush(QColor(0xa0, 0xd0, 0xf0, 0xc0));
  p.drawEllipse(QPointF(16, 16), 7, 7);
  return QIcon(pixmap);
}

// With wrapping off, a new row in the box is a real line break in the text. Tab moves the focus,
// so a tab character can be pasted but not typed.
QPlainTextEdit* textBox(QWidget* parent) {
  auto* box = new QPlainTextEdit(parent);
  box->setFont(pixelFont(QStringLiteral("Courier New"), 11));
  box->setLineWrapMode(QPlainTextEdit::NoWrap);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  box->setTabChangesFocus(true);
  return box;
}

// `alignment` gives the vertical part only; left is added here.
QLabel* blackLabel(const QString& text, Qt::Alignment alignment, int height, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Qt::black);
  label->setPalette(palette);
  label->setAlignment(Qt::AlignLeft | alignment);
  label->setFixedHeight(height);
  return label;
}

// The box text as typed; unlike toPlainText it keeps non-breaking spaces.
QString boxText(const QPlainTextEdit* box) { return box->document()->toRawText(); }

}  // namespace

TfrmZoekenVervangen::TfrmZoekenVervangen(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint |
                         Qt::MSWindowsFixedSizeDialogHint) {
  setWindowTitle(QStringLiteral("Zoeken/ Vervangen"));
  setWindowIcon(searchIcon());
  setFixedSize(kClientWidth, kClientHeight);
  setFont(pixelFont(QStringLiteral("Arial"), 12));
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  setPalette(palette);

  pnlOK = new QFrame(this);
  pnlOK->setFrameShape(QFrame::NoFrame);
  cmdZoeken = new QPushButton(QStringLiteral("Zoeken"), pnlOK);
  cmdVolgendeZoeken = new QPushButton(QStringLiteral("Volgende"), pnlOK);

  pnlMain = new QFrame(this);
  pnlMain->setFrameShape(QFrame::NoFrame);
  memZoeken = textBox(pnlMain);
  memVervangen = textBox(pnlMain);
  lblZoekenNaar = blackLabel(QStringLiteral("Zoeken naar:"), Qt::AlignTop, 15, pnlMain);
  lblVervangenDoor = blackLabel(QStringLiteral("Vervangen door:"), Qt::AlignBottom, 25, pnlMain);
  // Each label names its box for a screen reader.
  lblZoekenNaar->setBuddy(memZoeken);
  lblVervangenDoor->setBuddy(memVervangen);
  cmdVervangen = new QPushButton(QStringLiteral("Vervangen"), pnlOK);
  cmdAllesVervangen = new QPushButton(QStringLiteral("Alles vervangen"), pnlOK);

  for (QPushButton* button : {cmdZoeken, cmdVolgendeZoeken, cmdVervangen, cmdAllesVervangen})
    button->setFixedSize(100, 30);
  // Enter presses Zoeken unless the focused widget has its own use for the key: a text box breaks
  // the line, and another button becomes the default while it has the focus.
  cmdZoeken->setDefault(true);

  memZoeken->setFixedHeight(95);
  auto* column = new QVBoxLayout(pnlMain);
  column->setContentsMargins(3, 3, 3, 3);
  column->setSpacing(0);
  column->addWidget(lblZoekenNaar);
  column->addWidget(memZoeken);
  column->addWidget(lblVervangenDoor);
  // The stretch gives this box what is left: 267 - 40 for the button strip, less 6 of margins and
  // 15 + 95 + 25 for the other three, makes 86 pixels.
  column->addWidget(memVervangen, 1);
  // Needs both panels and all four buttons to exist. Qt holds back a hidden widget's resize event
  // until it is shown, so resizeEvent has not placed them yet.
  layOutPanels();

  // Without this chain the focus would follow the order of creation, which puts the text boxes
  // between Volgende and Vervangen.
  setTabOrder(cmdZoeken, cmdVolgendeZoeken);
  setTabOrder(cmdVolgendeZoeken, cmdVervangen);
  setTabOrder(cmdVervangen, cmdAllesVervangen);
  setTabOrder(cmdAllesVervangen, memZoeken);
  setTabOrder(memZoeken, memVervangen);

  connect(cmdZoeken, &QPushButton::clicked, this, &TfrmZoekenVervangen::cmdZoekenClick);
  connect(cmdVolgendeZoeken, &QPushButton::clicked, this,
          &TfrmZoekenVervangen::cmdVolgendeZoekenClick);
  connect(cmdVervangen, &QPushButton::clicked, this, &TfrmZoekenVervangen::cmdVervangenClick);
  connect(cmdAllesVervangen, &QPushButton::clicked, this,
          &TfrmZoekenVervangen::cmdAllesVervangenClick);
}

// The pointer is not owned, so the editor must outlive its use here. While it is null, searching
// and replacing do nothing to any text.
void TfrmZoekenVervangen::SetEditor(TSynEdit* editor) { FEditor = editor; }

bool TfrmZoekenVervangen::FindNextMatch() {
  const std::optional<QByteArray> needle = searchText();
  if (!FEditor || !needle || needle->isEmpty()) return false;
  const TDocumentText doc(FEditor->text("\r\n"));
  // Starting at the selection's end keeps the match just selected from being found again, and
  // skips overlaps: after "aa" at offset 1 of "aaa", the search resumes at 3 and finds nothing.
  const qsizetype found = findNext(doc, *needle, selectionEndOffset(doc));
  if (found == 0) return false;
  return selectRange(toCoord(doc.positionOf(found)),
                     toCoord(doc.positionOf(found + needle->size())));
}

void TfrmZoekenVervangen::cmdZoekenClick() {
  if (searchTextEmpty()) return;
  placeCaretAtStart();
  if (!FindNextMatch()) showNotFound(QStringLiteral("De gezochte tekst is niet gevonden!"));
}

void TfrmZoekenVervangen::cmdVolgendeZoekenClick() {
  if (FindNextMatch()) return;
  if (!askStartAgain()) return;
  placeCaretAtStart();
  cmdZoekenClick();
}

void TfrmZoekenVervangen::cmdVervangenClick() {
  if (!FEditor) return;
  // Whatever is selected gets replaced, without comparing it with the search text. Usually it is
  // the match that an earlier click selected.
  if (!FEditor->selText().isEmpty())
    FEditor->replaceSelection(replacementText());
  else if (FindNextMatch())
    FEditor->replaceSelection(replacementText());
  else
    showNotFound(QStringLiteral("De gezochte tekst is niet gevonden."));

  // Selects the following match, searching from where the inserted text ended, so that repeated
  // clicks step through the document one replacement at a time.
  if (FindNextMatch()) return;
  if (!askStartAgain()) return;
  placeCaretAtStart();
  FindNextMatch();
}

void TfrmZoekenVervangen::cmdAllesVervangenClick() {
  if (!FEditor) return;
  // Done before the search text is checked, so the caret goes to the top even when nothing is
  // searched for.
  placeCaretAtStart();
  const std::optional<QByteArray> needle = searchText();
  if (!needle || needle->isEmpty()) return;
  if (!FEditor->storedBlanksHidden()) {
    // Every occurrence found in the editor's own text, without a copy of it, and handed
    // straight to the change, made in one step whose undo history holds no copy either.
    const QByteArray replacement = replacementText();
    // The editor passes in `found`, and the search reports each range to it. The search takes the
    // replacement with any breaks, but the text to insert needs LF, as the ranges count in the
    // stored text. The lambda refers to locals, so it must run before this call returns.
    FEditor->replaceStoredRanges(
        [&](const std::function<void(qsizetype, qsizetype)>& found) {
          findReplaceAllRanges(FEditor->storedText(), *needle, replacement, found);
        },
        withLfBreaks(replacement));
    return;
  }
  // Lines whose blanks the editor hides lie in its text: planned on the text as the editor
  // hands it out, and made as one undoable edit (a few, when lines with trailing blanks lie
  // between occurrences).
  const TReplaceAllPlan plan =
      planReplaceAll(TDocumentText(FEditor->text("\r\n")), *needle, replacementText());
  // Leaving before the undo block opens avoids a block with nothing in it.
  if (plan.Edits.isEmpty()) return;
  FEditor->beginUndoBlock();
  for (const TReplaceEdit& edit : plan.Edits) {
    // Each position counts on the edits before it having been made, so the list runs in order and
    // stops at the first range that cannot be selected. Edits already made stay, and the block is
    // still closed below.
    if (!selectRange(toCoord(edit.Begin), toCoord(edit.End))) break;
    FEditor->replaceSelection(edit.Text);
  }
  FEditor->endUndoBlock();
}

void TfrmZoekenVervangen::closeEvent(QCloseEvent* event) {
  FormClose(event);
  QDialog::closeEvent(event);
}

void TfrmZoekenVervangen::keyPressEvent(QKeyEvent* event) {
  // Escape closes the window as its close box does (QDialog would only hide it).
  if (event->matches(QKeySequence::Cancel)) {
    close();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TfrmZoekenVervangen::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  layOutPanels();
}

// Qt looks at this attribute after the close event has been handled, so setting it during that
// event is in time. The window is then deleted, and a pointer kept to it must not be used again.
void TfrmZoekenVervangen::FormClose(QCloseEvent*) { setAttribute(Qt::WA_DeleteOnClose); }

bool TfrmZoekenVervangen::searchTextEmpty() const { return boxText(memZoeken).isEmpty(); }

// No value means that there is nothing to search for; callers treat it like an empty text.
std::optional<QByteArray> TfrmZoekenVervangen::searchText() const {
  return searchTextBytes(boxText(memZoeken));
}

QByteArray TfrmZoekenVervangen::replacementText() const {
  return replacementTextBytes(boxText(memVervangen));
}

// Uses FEditor unchecked: the caller must have made sure that it is set.
qsizetype TfrmZoekenVervangen::selectionEndOffset(const TDocumentText& doc) const {
  return doc.offsetOf(toPosition(FEditor->selAvail() ? FEditor->blockEnd() : FEditor->caretXY()));
}

// Puts the caret at `begin` and selects up to `end`. False when the editor could not
// select exactly that (it cannot in column selection mode): replacing would then touch
// other text.
bool TfrmZoekenVervangen::selectRange(TBufferCoord begin, TBufferCoord end) {
  FEditor->setCaretXY(begin);
  FEditor->setSelectionEnd(end);
  return FEditor->blockBegin() == begin && FEditor->blockEnd() == end;
}

void TfrmZoekenVervangen::placeCaretAtStart() {
  if (FEditor) FEditor->setCaretXY({1, 1});
}

void TfrmZoekenVervangen::showNotFound(const QString& text) {
  QMessageBox box(QMessageBox::Information, kNietGevonden, text, QMessageBox::Ok, this);
  box.exec();
}

bool TfrmZoekenVervangen::askStartAgain() {
  QMessageBox box(QMessageBox::Question, kNietGevonden,
                  QStringLiteral("De gezochte tekst is niet gevonden, van voren af aan beginnen?"),
                  QMessageBox::Yes | QMessageBox::No, this);
  box.setDefaultButton(QMessageBox::Yes);
  // Closing the box with Escape counts as No.
  return box.exec() == QMessageBox::Yes;
}

// pnlOK along the bottom with two buttons held left and two held right; pnlMain above.
void TfrmZoekenVervangen::layOutPanels() {
  const int w = width();
  const int h = height();
  pnlOK->setGeometry(0, h - kButtonStripHeight, w, kButtonStripHeight);
  pnlMain->setGeometry(0, 0, w, h - kButtonStripHeight);
  // Gives 6: the 30-pixel buttons get 6 pixels above them and 4 below in the 40-pixel strip.
  const int top = kButtonStripHeight - 34;
  cmdZoeken->move(4, top);
  cmdVolgendeZoeken->move(108, top);
  // Measured from the right edge: at the design width of 437 this gives x = 229, and 333 for the
  // next button, which then ends 4 pixels from the edge.
  cmdVervangen->move(w - (kClientWidth - 229), top);
  cmdAllesVervangen->move(w - (kClientWidth - 333), top);
}

TfrmZoekenVervangen* ShowZoekenVervangen(TfrmZoekenVervangen* window, QWidget* mainWindow,
                                         TSynEdit* editor) {
  if (!window) {
    window = new TfrmZoekenVervangen(mainWindow);
    window->SetEditor(editor);
  }
  // For a window already open, show changes nothing; raise and activateWindow bring it to the
  // front.
  window->show();
  window->raise();
  window->activateWindow();
  window->memZoeken->setFocus();
  return window;
}
