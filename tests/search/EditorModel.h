// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A stand-in for the editor's rules that searching and replacing depend on: a line that
// an edit touched is handed out without the blanks at its end (they stay underneath),
// the caret may stand beyond a line's end, and after a replacement it stands just after
// the inserted text. Used to replay replacing one occurrence at a time.

#include "DocumentText.h"
#include "TextSearch.h"

#include <QByteArray>
#include <QList>

#include <algorithm>

class TEditorModel {
public:
  // `edited` lines hand out their text without its trailing blanks.
  explicit TEditorModel(QList<QByteArray> lines, QList<bool> edited = {})
      : FLines(std::move(lines)), FEdited(std::move(edited)) {
    FEdited.resize(FLines.size());
  }

  QList<QByteArray> lines() const {
    QList<QByteArray> out;
    for (qsizetype i = 0; i < FLines.size(); ++i) out.append(shown(i));
    return out;
  }
  QByteArray text() const { return TDocumentText::fromLines(lines()).text(); }
  TTextPosition caret() const { return FCaret; }

  void setCaret(TTextPosition pos) { FCaret = FAnchor = pos; }
  void setSelectionEnd(TTextPosition pos) {
    pos.Char = std::min<int>(pos.Char, int(FLines[pos.Line - 1].size()) + 1);
    FAnchor = pos;
  }

  // Replaces the selection with `text` (CR LF breaks); the caret ends after it.
  void replaceSelection(const QByteArray& text) {
    TTextPosition b = FCaret, e = FAnchor;
    if (e.Line < b.Line || (e.Line == b.Line && e.Char < b.Char)) std::swap(b, e);
    QByteArray head = FLines[b.Line - 1];
    if (head.size() < b.Char - 1) head.append(b.Char - 1 - head.size(), ' ');
    head.truncate(b.Char - 1);
    const QByteArray tail = FLines[e.Line - 1].mid(e.Char - 1);
    const QList<QByteArray> parts = text.split('\n');
    QList<QByteArray> inserted;
    for (QByteArray part : parts) {
      if (part.endsWith('\r')) part.chop(1);
      inserted.append(part);
    }
    const int caretChar =
        int((inserted.size() == 1 ? head.size() : 0) + inserted.last().size()) + 1;
    inserted.first().prepend(head);
    inserted.last().append(tail);
    FLines.remove(b.Line - 1, e.Line - b.Line + 1);
    FEdited.remove(b.Line - 1, e.Line - b.Line + 1);
    for (qsizetype i = 0; i < inserted.size(); ++i) {
      FLines.insert(b.Line - 1 + i, inserted[i]);
      FEdited.insert(b.Line - 1 + i, true);
    }
    FCaret = FAnchor = {int(b.Line + inserted.size() - 1), caretChar};
  }

  // "Alles vervangen" one occurrence at a time, as the find step and a replacement each
  // do it. Gives up after `maxSteps` replacements.
  int replaceAllStepByStep(const QByteArray& needle, const QByteArray& replacement,
                           int maxSteps = 10000) {
    setCaret({1, 1});
    int count = 0;
    while (count < maxSteps) {
      const TDocumentText doc(text());
      const qsizetype p = findNext(doc, needle, doc.offsetOf(FCaret));
      if (p == 0) break;
      setCaret(doc.positionOf(p));
      setSelectionEnd(doc.positionOf(p + needle.size()));
      replaceSelection(replacement);
      ++count;
    }
    return count;
  }

  void apply(const TReplaceAllPlan& plan) {
    setCaret({1, 1});
    for (const TReplaceEdit& edit : plan.Edits) {
      setCaret(edit.Begin);
      setSelectionEnd(edit.End);
      replaceSelection(edit.Text);
    }
  }

private:
  QByteArray shown(qsizetype i) const {
    QByteArray line = FLines[i];
    if (FEdited[i])
      while (line.endsWith(' ')) line.chop(1);
    return line;
  }

  QList<QByteArray> FLines;
  QList<bool> FEdited;
  TTextPosition FCaret, FAnchor;
};
