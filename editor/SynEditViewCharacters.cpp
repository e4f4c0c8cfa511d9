// SPDX-License-Identifier: GPL-3.0-or-later
// What reaches the 8-bit document from outside: typed text, an input method's text, a
// paste or a drop. A character beyond the document's 256 byte values is refused, and the
// view says which (QScintilla would turn it into a "?" without a word); the rest goes in.
// And the clipboard's text of a copy.

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

#include <algorithm>

#include "SynEditView.h"

namespace {

// The characters of `text` the document can hold, as its bytes, and those it cannot (each
// once, in the order they come).
struct TSplitText {
  QByteArray Bytes;
  QString Refused;
};

TSplitText SplitText(const QString& text) {
  TSplitText out;
  out.Bytes.reserve(text.size());
  for (const char32_t c : text.toUcs4()) {
    if (c <= 0xFF) {
      out.Bytes.append(char(c));
      continue;
    }
    const QString one = QString::fromUcs4(&c, 1);
    if (!out.Refused.contains(one)) out.Refused += one;
  }
  return out;
}

bool Fits(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

}  // namespace

bool TSynEditView::refuseTyped(QKeyEvent* e) {
  if (Fits(e->text())) return false;
  const TSplitText split = SplitText(e->text());
  emit charactersRefused(split.Refused);
  if (!split.Bytes.isEmpty()) {
    QKeyEvent rest(e->type(), e->key(), e->modifiers(), QString::fromLatin1(split.Bytes),
                   e->isAutoRepeat(), ushort(e->count()));
    QsciScintilla::keyPressEvent(&rest);
  }
  e->accept();
  return true;
}

void TSynEditView::inputMethodEvent(QInputMethodEvent* e) {
  if (Fits(e->commitString())) {
    QsciScintilla::inputMethodEvent(e);
    return;
  }
  const TSplitText split = SplitText(e->commitString());
  QInputMethodEvent rest(e->preeditString(), e->attributes());
  rest.setCommitString(QString::fromLatin1(split.Bytes), e->replacementStart(),
                       e->replacementLength());
  QsciScintilla::inputMethodEvent(&rest);
  emit charactersRefused(split.Refused);
}

QByteArray TSynEditView::fromMimeData(const QMimeData* source, bool& rectangular) const {
  // The base tells a block of columns from a stream; the bytes are made here.
  const QByteArray asIs = QsciScintilla::fromMimeData(source, rectangular);
  const QString text = source->text();
  if (Fits(text)) return asIs;
  const TSplitText split = SplitText(text);
  // Told once the paste or drop is done, from the event loop: this runs in the middle of
  // Scintilla's insertion.
  QMetaObject::invokeMethod(const_cast<TSynEditView*>(this), "charactersRefused",
                            Qt::QueuedConnection, Q_ARG(QString, split.Refused));
  return split.Bytes;
}

void TSynEditView::copy() {
  if (query(SCI_GETSELECTIONMODE) != SC_SEL_LINES || query(SCI_GETSELECTIONEMPTY)) {
    QsciScintilla::copy();
    return;
  }
  // Whole lines with their line breaks, the last one's too: pasted at the start of a line
  // they go in above it, as lines.
  const int first = lineOfPos(query(SCI_GETSELECTIONSTART));
  const int last = lineOfPos(query(SCI_GETSELECTIONEND));
  const long from = lineStart(first);
  const long to = lineEndPos(last);
  QByteArray lines;
  if (to > from) {
    const char* p = reinterpret_cast<const char*>(query(SCI_GETRANGEPOINTER, from, to - from));
    lines = QByteArray(p, qsizetype(to - from));
  }
  lines.append('\n');
  SendScintilla(SCI_COPYTEXT, lines.size(), lines.constData());
}
