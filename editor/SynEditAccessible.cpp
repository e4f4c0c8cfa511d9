// SPDX-License-Identifier: GPL-3.0-or-later
#include "SynEditAccessible.h"

#include <QScrollBar>

#include <algorithm>

#include "SynEditView.h"

namespace {

using Sci = QsciScintillaBase;

QAccessibleInterface* Factory(const QString& className, QObject* object) {
  auto* view = qobject_cast<TSynEditView*>(object);
  if (!view || className != QLatin1String(TSynEditView::staticMetaObject.className()))
    return nullptr;
  return new TSynEditAccessible(view);
}

long Query(const TSynEditView* view, unsigned int message, unsigned long wParam = 0,
           long lParam = 0) {
  // Reading Scintilla's state changes nothing, but its message call is not const.
  return const_cast<TSynEditView*>(view)->SendScintilla(message, wParam, lParam);
}

QString Bytes(const TSynEditView* view, long start, long end) {
  if (end <= start) return {};
  // A large range (the whole text, which a screen reader asks for after each typed letter
  // in a large verb) is read in place: Scintilla closes its gap behind the text once, and
  // no zeroed buffer is filled and copied first. A short one is copied: the gap stays.
  constexpr long InPlace = 64 * 1024;
  if (end - start >= InPlace) {
    const auto* text = static_cast<const char*>(
        const_cast<TSynEditView*>(view)->SendScintillaPtrResult(Sci::SCI_GETCHARACTERPOINTER));
    return QString::fromLatin1(text + start, end - start);
  }
  QByteArray bytes(end - start + 1, '\0');
  const_cast<TSynEditView*>(view)->SendScintilla(Sci::SCI_GETTEXTRANGE, start, end, bytes.data());
  // Each byte is the character of the same number: the text is Latin-1, as it is drawn.
  return QString::fromLatin1(bytes.constData(), end - start);
}

}  // namespace

TSynEditAccessible::TSynEditAccessible(TSynEditView* view)
    : QAccessibleWidget(view, QAccessible::EditableText) {}

void TSynEditAccessible::attach(TSynEditView* view) {
  // A static local is initialised once, so the factory is installed a single time however many
  // views are attached.
  static const bool installed = [] {
    QAccessible::installFactory(&Factory);
    return true;
  }();
  Q_UNUSED(installed);
  // The events live as long as the view; the interface may be made again.
  new TSynEditAccessibleEvents(view);
}

TSynEditView* TSynEditAccessible::view() const { return static_cast<TSynEditView*>(widget()); }

void* TSynEditAccessible::interface_cast(QAccessible::InterfaceType type) {
  // Each base interface has its own address inside the object, so the cast must come before the
  // pointer turns into void*.
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  if (type == QAccessible::EditableTextInterface)
    return static_cast<QAccessibleEditableTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TSynEditAccessible::state() const {
  QAccessible::State s = QAccessibleWidget::state();
  s.multiLine = true;
  s.selectableText = true;
  s.focusable = true;
  s.readOnly = view()->isReadOnly();
  s.editable = !s.readOnly;
  return s;
}

QString TSynEditAccessible::text(QAccessible::Text t) const {
  // No value: the whole text as one string would cost as much as the document is long.
  if (t == QAccessible::Value) return {};
  return QAccessibleWidget::text(t);
}

long TSynEditAccessible::length() const { return Query(view(), Sci::SCI_GETLENGTH); }

long TSynEditAccessible::clamp(int offset) const {
  const long n = length();
  // -1 stands for the end of the text.
  if (offset < 0) return n;
  // With 10 characters, 4 stays 4 and 25 becomes 10.
  return std::min<long>(offset, n);
}

QString TSynEditAccessible::range(long start, long end) const { return Bytes(view(), start, end); }

int TSynEditAccessible::characterCount() const { return int(length()); }

int TSynEditAccessible::cursorPosition() const { return int(view()->caretPos()); }

void TSynEditAccessible::setCursorPosition(int position) {
  view()->SendScintilla(Sci::SCI_GOTOPOS, clamp(position));
}

QString TSynEditAccessible::text(int startOffset, int endOffset) const {
  // A start beyond the end gives an empty string, as Bytes refuses a reversed range.
  return range(clamp(startOffset), clamp(endOffset));
}

int TSynEditAccessible::selectionCount() const {
  const long n = Query(view(), Sci::SCI_GETSELECTIONS);
  int count = 0;
  for (long i = 0; i < n; ++i) {
    // Scintilla keeps a selection even where there is only a caret. Empty ones are left out, so a
    // lone caret counts as 0.
    if (Query(view(), Sci::SCI_GETSELECTIONNSTART, i) < Query(view(), Sci::SCI_GETSELECTIONNEND, i))
      ++count;
  }
  return count;
}

void TSynEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  const long n = Query(view(), Sci::SCI_GETSELECTIONS);
  int seen = 0;
  for (long i = 0; i < n; ++i) {
    const long s = Query(view(), Sci::SCI_GETSELECTIONNSTART, i);
    const long e = Query(view(), Sci::SCI_GETSELECTIONNEND, i);
    if (s >= e) continue;
    // The index counts non-empty selections only, to agree with selectionCount: with 3-3 and 5-8,
    // index 0 is 5-8. An index beyond the last leaves both offsets 0.
    if (seen++ == selectionIndex) {
      *startOffset = int(s);
      *endOffset = int(e);
      return;
    }
  }
}

void TSynEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex != 0) return;
  // Scintilla takes the caret first and the anchor second, so the caret lands at endOffset.
  view()->SendScintilla(Sci::SCI_SETSELECTION, clamp(endOffset), clamp(startOffset));
}

void TSynEditAccessible::addSelection(int startOffset, int endOffset) {
  // Adding to a lone caret would keep that caret as an extra empty selection, so the first real
  // selection replaces it.
  if (selectionCount() == 0) {
    setSelection(0, startOffset, endOffset);
  } else {
    view()->SendScintilla(Sci::SCI_ADDSELECTION, clamp(endOffset), clamp(startOffset));
  }
}

void TSynEditAccessible::removeSelection(int selectionIndex) {
  if (selectionIndex < 0 || selectionIndex >= selectionCount()) return;
  view()->SendScintilla(Sci::SCI_SETEMPTYSELECTION, view()->caretPos());
}

// The span runs from *start up to but not including *end. Both may have been written even when the
// result is false, so callers read them only after true. A pos equal to the length lies after the
// last character, and each kind treats it differently.
bool TSynEditAccessible::span(long pos, QAccessible::TextBoundaryType type, long* start,
                              long* end) const {
  const long n = length();
  const TSynEditView* v = view();
  switch (type) {
    case QAccessible::CharBoundary:
      if (pos >= n) return false;
      *start = pos;
      *end = pos + 1;
      return true;
    case QAccessible::WordBoundary: {
      // The run of characters of one kind (word characters, blanks, punctuation, line
      // breaks) that the character at the offset belongs to; at the end, the last run.
      if (n == 0) return false;
      // The start is searched backwards from pos + 1 so that the character at pos counts, the end
      // forwards from pos. In "ab  cd", pos 2 gives 2 to 4, the two blanks. The min and max keep
      // at least that one character in the span.
      pos = std::min(pos, n - 1);
      *start = Query(v, Sci::SCI_WORDSTARTPOSITION, static_cast<unsigned long>(pos + 1), 0);
      *end = Query(v, Sci::SCI_WORDENDPOSITION, static_cast<unsigned long>(pos), 0);
      *start = std::min(*start, pos);
      *end = std::max(*end, pos + 1);
      return true;
    }
    case QAccessible::SentenceBoundary:
    case QAccessible::ParagraphBoundary:
    case QAccessible::LineBoundary: {
      // Code has no sentences or paragraphs: each is a line, with its line break.
      const int line = v->lineOfPos(std::min(pos, n));
      *start = v->lineStart(line);
      *end = line + 1 < v->physicalLineCount() ? v->lineStart(line + 1) : n;
      // After a final line break the last line is empty and has no span: "ab" with its break has
      // length 3, and pos 3 gives 3 to 3, so false. An empty document still yields its one empty
      // line.
      return *start < *end || (n == 0 && pos == 0);
    }
    case QAccessible::NoBoundary:
      *start = 0;
      *end = n;
      return true;
  }
  return false;
}

QString TSynEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = -1;
  long s = 0, e = 0;
  // Offsets below -1 must be refused here, because clamp would take them for the end. A refusal
  // leaves both offsets at -1.
  if (offset < -1 || offset > length() || !span(clamp(offset), boundaryType, &s, &e)) return {};
  *startOffset = int(s);
  *endOffset = int(e);
  return range(s, e);
}

QString TSynEditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = -1;
  long s = 0, e = 0;
  if (offset < -1 || offset > length()) return {};
  const long pos = clamp(offset);
  // The span that ends at or before the one the offset lies in.
  const long here = span(pos, boundaryType, &s, &e) ? s : pos;
  // The position just before this span belongs to the previous one. By words in "one two", offset
  // 5 lies in 4 to 7, so position 3 gives the blank, 3 to 4.
  if (here == 0 || !span(here - 1, boundaryType, &s, &e)) return {};
  *startOffset = int(s);
  *endOffset = int(e);
  return range(s, e);
}

QString TSynEditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = -1;
  long s = 0, e = 0;
  if (offset < -1 || offset > length()) return {};
  const long pos = clamp(offset);
  if (!span(pos, boundaryType, &s, &e) || e >= length() || !span(e, boundaryType, &s, &e))
    return {};
  *startOffset = int(s);
  *endOffset = int(e);
  return range(s, e);
}

QRect TSynEditAccessible::characterRect(int offset) const {
  const long pos = clamp(offset);
  const TSynEditView* v = view();
  const int x = int(Query(v, Sci::SCI_POINTXFROMPOSITION, 0, pos));
  const int y = int(Query(v, Sci::SCI_POINTYFROMPOSITION, 0, pos));
  const int line = v->lineOfPos(pos);
  const int height = int(Query(v, Sci::SCI_TEXTHEIGHT, static_cast<unsigned long>(line)));
  int width = 0;
  if (pos < v->lineEndPos(line)) {
    width = int(Query(v, Sci::SCI_POINTXFROMPOSITION, 0, pos + 1)) - x;
  } else {
    width = int(const_cast<TSynEditView*>(v)->SendScintilla(Sci::SCI_TEXTWIDTH,
                                                            uintptr_t(Sci::STYLE_DEFAULT), " "));
  }
  return QRect(v->viewport()->mapToGlobal(QPoint(x, y)), QSize(std::max(1, width), height));
}

int TSynEditAccessible::offsetAtPoint(const QPoint& point) const {
  const QPoint p = view()->viewport()->mapFromGlobal(point);
  return int(
      Query(view(), Sci::SCI_CHARPOSITIONFROMPOINTCLOSE, static_cast<unsigned long>(p.x()), p.y()));
}

void TSynEditAccessible::scrollToSubstring(int startIndex, int endIndex) {
  // The second argument is the end Scintilla favours when the range does not fit, so the start
  // stays in view.
  view()->SendScintilla(Sci::SCI_SCROLLRANGE, clamp(endIndex), clamp(startIndex));
}

QString TSynEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  // The text carries no attributes a listener is told of: one run over the whole text.
  Q_UNUSED(offset);
  *startOffset = 0;
  *endOffset = int(length());
  return {};
}

void TSynEditAccessible::deleteText(int startOffset, int endOffset) {
  replaceText(startOffset, endOffset, QString());
}

void TSynEditAccessible::insertText(int offset, const QString& text) {
  // Equal offsets make an empty range, so nothing is deleted.
  replaceText(offset, offset, text);
}

void TSynEditAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
  if (view()->isReadOnly()) return;
  const long s = clamp(startOffset);
  // An end before the start becomes an empty range: 8 and 3 insert at 8 and delete nothing.
  const long e = std::max(s, clamp(endOffset));
  const QByteArray bytes = text.toLatin1();
  // Grouping the deletion and the insertion lets one undo take back both.
  view()->SendScintilla(Sci::SCI_BEGINUNDOACTION);
  if (e > s) view()->SendScintilla(Sci::SCI_DELETERANGE, s, e - s);
  if (!bytes.isEmpty()) view()->SendScintilla(Sci::SCI_INSERTTEXT, s, bytes.constData());
  view()->SendScintilla(Sci::SCI_ENDUNDOACTION);
  view()->settleEdit();
}

namespace {
// One sink serves the events objects of all views.
TSynEditAccessibleEvents::TSink Sink = &QAccessible::updateAccessibility;
}

void TSynEditAccessibleEvents::setSink(TSink sink) {
  Sink = sink ? sink : &QAccessible::updateAccessibility;
}

TSynEditAccessibleEvents::TSynEditAccessibleEvents(TSynEditView* view)
    : QObject(view), FView(view) {
  connect(view,
          qOverload<int, int, const char*, int, int, int, int, int, int, int>(
              &QsciScintillaBase::SCN_MODIFIED),
          this,
          [this](int position, int type, const char* text, int length, int, int, int, int, int,
                 int) { onModified(position, type, text, length); });
  connect(view, &QsciScintillaBase::SCN_UPDATEUI, this, &TSynEditAccessibleEvents::onUpdateUi);
  connect(view, &TSynEditView::userChanged, this, &TSynEditAccessibleEvents::flush);
  connect(view, &TSynEditView::changeBatchBegun, this, &TSynEditAccessibleEvents::beginBatch);
  connect(view, &TSynEditView::changeBatchEnded, this, &TSynEditAccessibleEvents::endBatch);
  FActive = QAccessible::isActive();
  QAccessible::installActivationObserver(this);
}

TSynEditAccessibleEvents::~TSynEditAccessibleEvents() {
  // Qt would otherwise go on calling an observer that is gone.
  QAccessible::removeActivationObserver(this);
}

void TSynEditAccessibleEvents::accessibilityActiveChanged(bool active) {
  FActive = active;
  FPending.reset();
  if (FBatch) FBatch->Void = true;
  FCaret = FSelStart = FSelEnd = -1;
}

void TSynEditAccessibleEvents::onModified(int position, int type, const char* text, int length) {
  if (!(type & (Sci::SC_MOD_BEFOREINSERT | Sci::SC_MOD_BEFOREDELETE))) return;
  // The edit before this one is complete now.
  flush();
  if (!FActive || length <= 0) return;
  if (FBatch && !FBatch->Void && FBatch->First) {
    // A second edit in the batch: the text as it was before the batch is kept, to tell
    // what the whole span held.
    const TEdit& first = *FBatch->First;
    const long now = FView->SendScintilla(Sci::SCI_GETLENGTH);
    const auto* text =
        static_cast<const char*>(FView->SendScintillaPtrResult(Sci::SCI_GETCHARACTERPOINTER));
    const long afterFirst = first.Pos + first.InsertedLength;
    QByteArray before;
    before.reserve(now - first.InsertedLength + first.Removed.size());
    before.append(text, first.Pos);
    before.append(first.Removed.toLatin1());
    before.append(text + afterFirst, now - afterFirst);
    FBatch->Before = std::move(before);
    FBatch->First.reset();
  }
  Q_UNUSED(text);  // QScintilla passes no text with the announcement before an insertion
  TEdit edit;
  edit.Pos = position;
  const long now = FView->SendScintilla(Sci::SCI_GETLENGTH);
  if (type & Sci::SC_MOD_BEFOREINSERT) {
    // Read back once it is in place.
    edit.InsertedLength = length;
    edit.LengthAfter = now + length;
  } else {
    // Still in the document: the deletion is about to happen.
    edit.Removed = Bytes(FView, position, long(position) + length);
    edit.LengthAfter = now - length;
  }
  FPending = std::move(edit);
}

void TSynEditAccessibleEvents::flush() {
  if (!FPending) return;
  // Other listeners of the announcement may ask for this before Scintilla has made the edit.
  if (FView->SendScintilla(Sci::SCI_GETLENGTH) != FPending->LengthAfter) return;
  TEdit edit = std::move(*FPending);
  FPending.reset();
  if (!FActive) return;
  if (FBatch) {
    addToBatch(std::move(edit));
    return;
  }
  tell(edit);
}

void TSynEditAccessibleEvents::tell(TEdit& edit) {
  if (edit.InsertedLength > 0 && edit.Inserted.isEmpty())
    edit.Inserted = Bytes(FView, edit.Pos, edit.Pos + edit.InsertedLength);
  if (!edit.Removed.isEmpty()) {
    QAccessibleTextRemoveEvent event(FView, int(edit.Pos), edit.Removed);
    Sink(&event);
  }
  if (!edit.Inserted.isEmpty()) {
    QAccessibleTextInsertEvent event(FView, int(edit.Pos), edit.Inserted);
    Sink(&event);
  }
}

void TSynEditAccessibleEvents::beginBatch() {
  flush();
  FBatch.emplace();
  FBatch->LengthBefore = FView->SendScintilla(Sci::SCI_GETLENGTH);
  FBatch->From = FBatch->Tail = FBatch->LengthBefore;
}

void TSynEditAccessibleEvents::addToBatch(TEdit edit) {
  TBatch& b = *FBatch;
  if (b.Void) return;
  // The span that holds every edit so far, in the text as it is now: an edit after the
  // span's end leaves the characters behind it alone, one before its start shifts them.
  b.From = std::min(b.From, edit.Pos);
  b.Tail = std::min(b.Tail, edit.LengthAfter - (edit.Pos + edit.InsertedLength));
  if (++b.Edits == 1) {
    edit.Inserted = Bytes(FView, edit.Pos, edit.Pos + edit.InsertedLength);
    b.First = std::move(edit);
  }
}

void TSynEditAccessibleEvents::endBatch() {
  if (!FBatch) return;
  flush();
  TBatch b = std::move(*FBatch);
  FBatch.reset();
  if (!FActive || b.Void || b.Edits == 0) return;
  if (b.First) {
    tell(*b.First);
    return;
  }
  // One removal of what the span held and one insertion of what it holds now.
  const long now = FView->SendScintilla(Sci::SCI_GETLENGTH);
  const QString removed =
      QString::fromLatin1(b.Before.constData() + b.From, b.LengthBefore - b.Tail - b.From);
  b.Before = QByteArray();
  const QString inserted = Bytes(FView, b.From, now - b.Tail);
  if (removed == inserted) return;
  if (!removed.isEmpty()) {
    QAccessibleTextRemoveEvent event(FView, int(b.From), removed);
    Sink(&event);
  }
  if (!inserted.isEmpty()) {
    QAccessibleTextInsertEvent event(FView, int(b.From), inserted);
    Sink(&event);
  }
}

void TSynEditAccessibleEvents::onUpdateUi() {
  // The text notice goes first, so a tool knows the new text before it gets offsets into it.
  flush();
  if (!FActive) return;
  const long caret = FView->caretPos();
  const long selStart = FView->SendScintilla(Sci::SCI_GETSELECTIONSTART);
  const long selEnd = FView->SendScintilla(Sci::SCI_GETSELECTIONEND);
  if (selStart != FSelStart || selEnd != FSelEnd) {
    // An empty selection after an empty one is no change a listener needs to hear of.
    const bool wasEmpty = FSelStart == FSelEnd;
    // Stored only after wasEmpty has been worked out from the old values. Going from 5-5 to 6-6
    // stays silent, while 5-9 to 9-9 is told, since a selection went away.
    FSelStart = selStart;
    FSelEnd = selEnd;
    if (!(wasEmpty && selStart == selEnd)) {
      QAccessibleTextSelectionEvent event(FView, int(selStart), int(selEnd));
      Sink(&event);
    }
  }
  if (caret != FCaret) {
    FCaret = caret;
    QAccessibleTextCursorEvent event(FView, int(caret));
    Sink(&event);
  }
}
