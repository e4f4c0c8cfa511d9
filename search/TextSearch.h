// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Finding text in the document and planning "Alles vervangen". Matching is exact, byte
// for byte and case-sensitive; an empty search text never matches.

#include "DocumentText.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <functional>

// 1-based offset of the first occurrence of `needle` that begins at offset `from` or
// later and ends before the document text's final CR LF; 0 when there is none.
qsizetype findNext(const TDocumentText& doc, QByteArrayView needle, qsizetype from);

// One replacement edit, with its positions in the document as it stands when the edit is
// made; the edits of a plan are made in order.
struct TReplaceEdit {
  TTextPosition Begin;
  TTextPosition End;
  QByteArray Text;
};

struct TReplaceAllPlan {
  int Count = 0;  // occurrences replaced
  QList<TReplaceEdit> Edits;
};

// Replacing every occurrence from the top, each search resuming just after the text
// inserted last, worked out in one pass over the text.
//
// The editor hands out a changed line without the blanks at its end and leaves the caret
// where the inserted text ended, possibly beyond the trimmed line. Replacing one
// occurrence at a time therefore hides a touched line's trailing blanks from the next
// search, and may start that search beyond the line's end. The plan follows these rules
// so that it ends with the text and caret that one-at-a-time replacing would give. Lines
// that no replacement touches keep their trailing blanks: one edit spans several
// occurrences only where no whole line between them ends in a blank.
TReplaceAllPlan planReplaceAll(const TDocumentText& doc, QByteArrayView needle,
                               QByteArrayView replacement);

// The same replacing over the editor's stored text (lines joined by LF, no break after the
// last, no line holding blanks that the editor hides): `found` is called with each part
// of the original text that one-at-a-time replacing replaces, its begin and end (0-based,
// half-open), in order, as the search comes to it. `needle` and `replacement` may break
// their lines in any way.
void findReplaceAllRanges(QByteArrayView lfText, QByteArrayView needle,
                          QByteArrayView replacement,
                          const std::function<void(qsizetype, qsizetype)>& found);

// `text` with every lone CR or LF turned into CR LF: how the editor hands out a line break.
QByteArray withCrLfBreaks(QByteArrayView text);
// ... and with LF for each break.
QByteArray withLfBreaks(QByteArrayView text);
