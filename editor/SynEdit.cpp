// SPDX-License-Identifier: GPL-3.0-or-later
#include "SynEdit.h"

#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <utility>

#include "SynEditView.h"

namespace {

// Presents a Scintilla view as a widget that speaks of lines and one-based coordinates, over a
// document stored as bytes with LF breaks. Reads that go by line or build the text drop the blanks
// at the end of lines marked as edited, while the stored-text methods expose the raw bytes.
// Replacements are sent as Scintilla messages, then settled and trimmed by the view; inside an
// undo block the trimming waits until the depth counter is back at zero. One flag remembers
// whether an empty document counts as one line or none.
QByteArray TrimBlanks(QByteArray line) {
  qsizetype n = line.size();
  while (n > 0 && line.at(n - 1) == ' ') --n;
  line.truncate(n);
  return line;
}

// Any of CR LF, LF and CR becomes the document's internal LF.
QByteArray ToInternalBreaks(const QByteArray& text) {
  // With no CR there is nothing to convert, and returning the array shares its data without
  // copying the bytes.
  if (!text.contains('\r')) return text;
  QByteArray out;
  // The result is at most as long as the input, so one reservation is enough.
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char c = text.at(i);
    if (c == '\r') {
      out.append('\n');
      // Skips the LF of a CR LF pair so that it gives one break: "a\r\n\rb" becomes "a\n\nb".
      if (i + 1 < text.size() && text.at(i + 1) == '\n') ++i;
    } else {
      out.append(c);
    }
  }
  return out;
}

}  // namespace

// The view is a child of this widget, so Qt deletes it along with its parent.
TSynEdit::TSynEdit(QWidget* parent) : QWidget(parent), FView(new TSynEditView(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FView);
  setFocusProxy(FView);

  connect(FView, &TSynEditView::userChanged, this, [this] {
    // Cleared before the signal goes out, so that a slot asking for lineCount already gets the new
    // answer: from here on an empty document has no lines.
    FEmptyIsOneLine = false;
    emit changed();
  });
  connect(FView, &TSynEditView::charactersRefused, this, &TSynEdit::charactersRefused);
  connect(FView, &TSynEditView::focusReceived, this, &TSynEdit::focusReceived);
  connect(FView, &TSynEditView::mousePressed, this, &TSynEdit::mousePressed);
  connect(FView, &TSynEditView::keyReleased, this, &TSynEdit::keyReleased);
}

TSynEdit::~TSynEdit() = default;

TSynEditView* TSynEdit::view() const { return FView; }

int TSynEdit::lineCount() const {
  const int physical = FView->physicalLineCount();
  // An empty document still has one physical line of length zero. Whether that is one empty line
  // or no line cannot be told from the text, so the flag set by setText decides.
  if (physical == 1 && FView->lineEndPos(0) == 0) return FEmptyIsOneLine ? 1 : 0;
  return physical;
}

// An index out of range gives an empty array, the same as an empty line does; callers who need the
// difference must check lineCount.
QByteArray TSynEdit::line(int index) const {
  if (index < 0 || index >= lineCount()) return {};
  const long from = FView->lineStart(index);
  const long to = FView->lineEndPos(index);
  QByteArray bytes;
  if (to > from) {
    const char* p = reinterpret_cast<const char*>(
        FView->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, from, to - from));
    // Copies the bytes, because Scintilla's pointer holds only until the document is touched
    // again.
    bytes = QByteArray(p, qsizetype(to - from));
  }
  return FView->lineEdited(index) ? TrimBlanks(bytes) : bytes;
}

QList<QByteArray> TSynEdit::lines() const {
  QList<QByteArray> result;
  const int n = lineCount();
  result.reserve(n);
  // text() puts a break after every line, the last one included, so each search in the loop finds
  // its LF and the n lines use up the whole array.
  const QByteArray all = text("\n");
  qsizetype start = 0;
  for (int i = 0; i < n; ++i) {
    const qsizetype end = all.indexOf('\n', start);
    result.append(all.mid(start, end - start));
    start = end + 1;
  }
  return result;
}

namespace {

// Lines of the stored text (`length` bytes, LF between lines), each followed by
// `lineBreak`, the blanks at the end dropped from the lines `nextEdited` names.
template <typename NextEdited>
void AppendLines(QByteArray& out, const char* doc, long length, int lineCount,
                 const QByteArray& lineBreak, NextEdited nextEdited) {
  // No lines means no output at all, whereas a single empty line still gives one break.
  if (lineCount == 0) return;
  // An upper bound: the stored LFs are counted in `length` although they are replaced, and
  // trimming only shortens lines.
  out.reserve(out.size() + length + qsizetype(lineCount) * lineBreak.size());
  // `nextEdited(from)` must give the first edited line at or after `from`, or -1, which matches no
  // index and so ends the trimming.
  int edited = nextEdited(0);
  long pos = 0;
  for (int i = 0; i < lineCount; ++i) {
    // After a final LF `pos` equals `length`, so nothing is searched and the last line comes out
    // empty: "a\n" with two lines gives "a" and "".
    const char* lf = static_cast<const char*>(std::memchr(doc + pos, '\n', length - pos));
    long end = lf ? long(lf - doc) : length;
    // Taken before the trim moves `end`, or the next line would start among the dropped blanks.
    const long next = end + 1;
    if (i == edited) {
      while (end > pos && doc[end - 1] == ' ') --end;
      // Asked again only after a hit, so unedited lines cost one comparison each.
      edited = nextEdited(i + 1);
    }
    out.append(doc + pos, end - pos);
    out.append(lineBreak);
    pos = next;
  }
}

template <typename NextEdited>
QByteArray JoinLines(const char* doc, long length, int lineCount, const QByteArray& lineBreak,
                     NextEdited nextEdited) {
  QByteArray out;
  AppendLines(out, doc, length, lineCount, lineBreak, nextEdited);
  return out;
}

}  // namespace

QByteArray TSynEdit::text(const QByteArray& lineBreak) const {
  QByteArray out;
  appendText(out, lineBreak);
  return out;
}

// Adds behind whatever `out` already holds. The character pointer is Scintilla's own memory and is
// valid only while the document stays unchanged, which holds for this one pass.
void TSynEdit::appendText(QByteArray& out, const QByteArray& lineBreak) const {
  const long length = FView->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  const char* doc = reinterpret_cast<const char*>(
      FView->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
  AppendLines(out, doc, length, lineCount(), lineBreak,
              [this](int from) { return FView->nextEditedLine(from); });
}

// Counts the raw bytes, with one for each line break and with the blanks that text() would drop.
qsizetype TSynEdit::storedLength() const {
  return qsizetype(FView->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
}

// The views point into Scintilla's buffer and nothing is copied, so they must be used before the
// next change to the document. Trimming an edited line just shortens its view; `Stored` still
// covers the blanks.
TSynEdit::TLineViews TSynEdit::lineViews() const {
  TLineViews views;
  const int count = lineCount();
  const long length = FView->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  const char* doc = reinterpret_cast<const char*>(
      FView->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
  views.Stored = std::string_view(doc, size_t(length));
  views.Lines.reserve(size_t(count));
  int edited = FView->nextEditedLine(0);
  long pos = 0;
  for (int i = 0; i < count; ++i) {
    const char* lf = static_cast<const char*>(std::memchr(doc + pos, '\n', size_t(length - pos)));
    long end = lf ? long(lf - doc) : length;
    const long next = end + 1;
    if (i == edited) {
      while (end > pos && doc[end - 1] == ' ') --end;
      edited = FView->nextEditedLine(i + 1);
    }
    views.Lines.emplace_back(doc + pos, size_t(end - pos));
    pos = next;
  }
  return views;
}

// Takes the raw bytes and the numbers of the edited lines, and leaves trimming and joining to
// TTextCopy::text, which needs only the copy and not the view.
TSynEdit::TTextCopy TSynEdit::textCopy(QByteArray room) const {
  TTextCopy copy;
  copy.LineCount = lineCount();
  if (copy.LineCount == 0) return copy;
  const long length = FView->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  const char* doc = reinterpret_cast<const char*>(
      FView->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
  // An array handed in with enough capacity is filled again, which saves an allocation when copies
  // are taken repeatedly.
  if (room.capacity() >= length) {
    room.resize(length);
    std::memcpy(room.data(), doc, size_t(length));
    copy.Buffer = std::move(room);
  } else {
    copy.Buffer = QByteArray(doc, length);
  }
  // Each search starts after the last hit, so the list is ascending, as the binary search in
  // TTextCopy::text requires.
  for (int l = FView->nextEditedLine(0); l >= 0; l = FView->nextEditedLine(l + 1))
    copy.EditedLines.push_back(l);
  return copy;
}

QByteArray TSynEdit::TTextCopy::text(const QByteArray& lineBreak) const {
  return JoinLines(Buffer.constData(), long(Buffer.size()), LineCount, lineBreak, [this](int from) {
    const auto it = std::lower_bound(EditedLines.begin(), EditedLines.end(), from);
    return it == EditedLines.end() ? -1 : *it;
  });
}

void TSynEdit::setText(QByteArray lfText, int lineCount) {
  // The count matters only for an empty text; otherwise the lines are counted from the document.
  // It must be worked out here, because the text is moved away next.
  FEmptyIsOneLine = lfText.isEmpty() && lineCount == 1;
  FView->loadText(std::move(lfText));
  emit textReplaced();
}

void TSynEdit::setLines(const QList<QByteArray>& lines) {
  // An empty list and a list of one empty line both join to an empty text, and only the size
  // passed along keeps them apart.
  setText(lines.join('\n'), int(lines.size()));
}

void TSynEdit::clearLines() { setText({}, 0); }

// Columns count bytes from 1, with virtual space added: position 13 on a line starting at 10, with
// 2 columns of virtual space, is Char 6.
static TBufferCoord CoordOf(const TSynEditView* view, long pos, long virt) {
  const int line = view->lineOfPos(pos);
  return {line + 1, int(pos - view->lineStart(line) + virt + 1)};
}

// The reverse of CoordOf: a column beyond the line's end comes back as a stored position plus the
// virtual space left over.
static TSynEditView::TVirtualPos PositionOf(const TSynEditView* view, TBufferCoord c) {
  return view->positionAt(c.Line - 1, c.Char - 1);
}

TBufferCoord TSynEdit::caretXY() const {
  return CoordOf(FView, FView->caretPos(), FView->caretVirtualSpace());
}

void TSynEdit::setCaretXY(TBufferCoord pos) {
  // Placing the caret from the program ends a column or line selection mode.
  FView->setSelectionMode(QsciScintillaBase::SC_SEL_STREAM);
  const TSynEditView::TVirtualPos p = PositionOf(FView, pos);
  FView->SendScintilla(QsciScintillaBase::SCI_SETSELECTION, p.Pos, p.Pos);
  const long sel = FView->SendScintilla(QsciScintillaBase::SCI_GETMAINSELECTION);
  // Setting the selection drops virtual space, so it is put back afterwards, and on both ends
  // alike: selAvail would take a difference between them for a selection.
  FView->SendScintilla(QsciScintillaBase::SCI_SETSELECTIONNCARETVIRTUALSPACE, sel, p.Virtual);
  FView->SendScintilla(QsciScintillaBase::SCI_SETSELECTIONNANCHORVIRTUALSPACE, sel, p.Virtual);
  FView->SendScintilla(QsciScintillaBase::SCI_SCROLLCARET);
}

// Both ends can share one stored position beyond a line's end and still differ in virtual space,
// which counts as a selection too.
bool TSynEdit::selAvail() const {
  return FView->caretPos() != FView->anchorPos() ||
         FView->caretVirtualSpace() != FView->anchorVirtualSpace();
}

// The caret may stand at either end of the selection, so the smaller coordinate is the beginning
// and blockEnd takes the larger.
TBufferCoord TSynEdit::blockBegin() const {
  return std::min(caretXY(), CoordOf(FView, FView->anchorPos(), FView->anchorVirtualSpace()));
}

TBufferCoord TSynEdit::blockEnd() const {
  return std::max(caretXY(), CoordOf(FView, FView->anchorPos(), FView->anchorVirtualSpace()));
}

void TSynEdit::setSelectionEnd(TBufferCoord pos) {
  const long caret = FView->caretPos();
  const long caretVirt = FView->caretVirtualSpace();
  // The far end holds at its line's end.
  const long end = PositionOf(FView, pos).Pos;
  // The caret's position and virtual space were read above, before the calls from here on can
  // change them.
  FView->setSelectionMode(QsciScintillaBase::SC_SEL_STREAM);
  // QScintilla's caret is one end of the selection: the far end becomes the anchor.
  FView->SendScintilla(QsciScintillaBase::SCI_SETSELECTION, caret, end);
  const long sel = FView->SendScintilla(QsciScintillaBase::SCI_GETMAINSELECTION);
  FView->SendScintilla(QsciScintillaBase::SCI_SETSELECTIONNCARETVIRTUALSPACE, sel, caretVirt);
  FView->SendScintilla(QsciScintillaBase::SCI_SETSELECTIONNANCHORVIRTUALSPACE, sel, 0L);
}

QByteArray TSynEdit::selText() const {
  if (!selAvail()) return {};
  const TBufferCoord b = blockBegin();
  const TBufferCoord e = blockEnd();
  // Char is one-based and the end is exclusive: from 3 to 6 takes mid(2, 3). Columns in virtual
  // space have no bytes and add nothing.
  if (b.Line == e.Line) return line(b.Line - 1).mid(b.Char - 1, e.Char - b.Char);
  QByteArray out = line(b.Line - 1).mid(b.Char - 1);
  for (int l = b.Line + 1; l < e.Line; ++l) {
    out.append("\r\n");
    out.append(line(l - 1));
  }
  out.append("\r\n");
  out.append(line(e.Line - 1).left(e.Char - 1));
  return out;
}

void TSynEdit::replaceSelection(const QByteArray& text) {
  const TBufferCoord b = blockBegin();
  const TBufferCoord e = blockEnd();
  const TSynEditView::TVirtualPos from = PositionOf(FView, b);
  const long to = PositionOf(FView, e).Pos;
  // Text put beyond a line's end is preceded by the blanks that fill the gap.
  // (Joined only when there are blanks to put first: a large text is not copied.)
  const QByteArray insert = from.Virtual > 0
                                ? QByteArray(int(from.Virtual), ' ') + ToInternalBreaks(text)
                                : ToInternalBreaks(text);
  // Groups the deletion and the insertion so that one undo takes back both.
  FView->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
  FView->SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, from.Pos);
  // Nothing is stored between the ends when the selection is empty or lies wholly in virtual
  // space.
  if (to > from.Pos) {
    FView->SendScintilla(QsciScintillaBase::SCI_DELETERANGE, from.Pos, to - from.Pos);
  }
  if (!insert.isEmpty()) {
    FView->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, from.Pos, insert.constData());
  }
  FView->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
  FView->settleEdit();
  // Counts the filling blanks as well: "ab" put 2 columns beyond a line's end at position 10
  // inserts 4 bytes and leaves the caret at 14.
  FView->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, from.Pos + long(insert.size()));
  if (FUndoBlockDepth == 0) FView->trimEditedLines();
}

// A view of Scintilla's own buffer, valid until the document changes. It includes blanks that
// text() drops, so offsets found in it suit replaceStored, but not the result of text().
QByteArrayView TSynEdit::storedText() const {
  const long length = FView->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  const char* doc = reinterpret_cast<const char*>(
      FView->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
  return QByteArrayView(doc, length);
}

bool TSynEdit::storedBlanksHidden() const { return FView->storedBlanksHidden(); }

void TSynEdit::replaceStoredRanges(
    const std::function<void(const std::function<void(qsizetype, qsizetype)>&)>& ranges,
    QByteArrayView text) {
  FView->replaceRanges(ranges, text);
}

// Offsets are those of storedText. Line breaks are not converted as in replaceSelection, so `text`
// has to come with LF. The length is passed explicitly, and no terminating zero is needed.
void TSynEdit::replaceStored(qsizetype from, qsizetype to, std::string_view text) {
  FView->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, long(from), long(to));
  FView->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, long(text.size()), text.data());
  FView->settleEdit();
  if (FUndoBlockDepth == 0) FView->trimEditedLines();
}

// Inside a block the lines are trimmed once, when it ends, so the edits of the block keep
// the places they were planned for.
void TSynEdit::beginUndoBlock() {
  // Blocks may nest. Each call needs its endUndoBlock, or the depth stays above zero and
  // replaceSelection and replaceStored leave their lines untrimmed.
  ++FUndoBlockDepth;
  FView->beginChangeBatch();
  FView->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
}
void TSynEdit::endUndoBlock() {
  FView->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
  // Only the outermost end trims, and it does so before the change batch closes, so the trimming
  // still falls within the batch.
  if (--FUndoBlockDepth == 0) FView->trimEditedLines();
  FView->endChangeBatch();
}

void TSynEdit::cut() {
  FView->cut();
  FView->trimEditedLines();
}
void TSynEdit::copy() { FView->copy(); }
void TSynEdit::paste() {
  FView->paste();
  FView->trimEditedLines();
}
void TSynEdit::undo() { FView->undoStep(); }
void TSynEdit::redo() { FView->redoStep(); }
void TSynEdit::selectAll() { FView->selectAll(true); }

void TSynEdit::setHighlighter(TSynCustomHighlighter* highlighter) {
  FView->setHighlighter(highlighter);
}

TSynCustomHighlighter* TSynEdit::highlighter() const { return FView->highlighter(); }

void TSynEdit::setFontName(const QString& family) {
  // Starts from the current font so that its size and style survive a change of family.
  QFont f = FView->baseFont();
  f.setFamily(family);
  FView->setBaseFont(f);
}

QFont TSynEdit::editorFont() const { return FView->baseFont(); }

int TSynEdit::tabWidth() const { return FView->tabWidth(); }

void TSynEdit::setPopupMenu(QMenu* menu) { FView->setPopupMenu(menu); }

QString TSynEdit::scrollHint() const { return FView->FScrollHint; }

// Sets the name only when it differs, so repeating a title does not announce a change to
// accessibility tools.
void TSynEdit::setAccessibleTitle(const QString& title) {
  // The view holds the focus and the text; a tool asks it, not this frame around it.
  if (FView->accessibleName() != title) FView->setAccessibleName(title);
}
