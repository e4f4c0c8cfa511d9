// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The editor control: an 8-bit text editor whose document is a list of lines of bytes
// (0-255, no conversion). It wraps QScintilla and keeps it out of sight of the rest of
// the program. Lines and columns in this interface are 1-based; a column may lie to the
// right of a line's end (the caret is allowed there) and then counts as if blanks filled
// the line up to it.

#include <QByteArray>
#include <QByteArrayView>
#include <QFont>
#include <QList>
#include <QWidget>

#include <functional>
#include <string_view>
#include <vector>

class QMenu;
class TSynCustomHighlighter;
class TSynEditView;

struct TBufferCoord {
  int Line = 1;
  int Char = 1;
  friend bool operator==(const TBufferCoord&, const TBufferCoord&) = default;
  friend auto operator<=>(const TBufferCoord& a, const TBufferCoord& b) {
    if (a.Line != b.Line) return a.Line <=> b.Line;
    return a.Char <=> b.Char;
  }
};

class TSynEdit : public QWidget {
  Q_OBJECT
public:
  explicit TSynEdit(QWidget* parent = nullptr);
  ~TSynEdit() override;

  // Lines are returned as stored: a line the user has changed carries no blanks at its
  // end, neither on screen nor here (tabs there stay); lines never edited keep theirs.
  int lineCount() const;
  QByteArray line(int index) const;  // 0-based
  QList<QByteArray> lines() const;
  // All lines, each followed by `lineBreak` (the last one too): the file image, or the
  // text that the search window works on.
  QByteArray text(const QByteArray& lineBreak) const;
  // The same, added to the end of `out` (which may hold a header of the caller's).
  void appendText(QByteArray& out, const QByteArray& lineBreak) const;
  // The same text in two steps, for large documents: textCopy() copies the buffer in one
  // block (cheap on the window's thread), and the copy's text() puts the lines together,
  // on any thread, while the user goes on typing.
  struct TTextCopy {
    QByteArray Buffer;             // the stored text, lines separated by LF
    std::vector<int> EditedLines;  // ascending: the lines whose end blanks are dropped
    int LineCount = 0;
    QByteArray text(const QByteArray& lineBreak) const;
  };
  // `room`, when large enough, takes the copy without a new allocation.
  TTextCopy textCopy(QByteArray room = {}) const;
  // Bytes stored (lines and the LFs between them).
  qsizetype storedLength() const;
  // The lines as line() returns them, read where they are stored: no copy, valid until
  // the document next changes (reading them on another thread meanwhile is safe). `Stored`
  // is the whole stored text the lines lie in, for positions in it (replaceStored).
  struct TLineViews {
    std::string_view Stored;
    std::vector<std::string_view> Lines;
  };
  TLineViews lineViews() const;

  // Replaces the whole document. `lfText` holds the lines joined by LF (no break after
  // the last); `lineCount` tells a document of one empty line from one without lines.
  // Raises no change event and clears the undo history.
  void setText(QByteArray lfText, int lineCount);
  void setLines(const QList<QByteArray>& lines);
  void clearLines();

  TBufferCoord caretXY() const;
  // Moves the caret (beyond the line end is allowed), empties the selection and
  // scrolls it into view.
  void setCaretXY(TBufferCoord pos);
  bool selAvail() const;
  TBufferCoord blockBegin() const;  // earlier end of the selection (caret if none)
  TBufferCoord blockEnd() const;    // later end of the selection (caret if none)
  // Selects from the caret's place to `pos` (held at the end of its line); the caret
  // itself stays where it is.
  void setSelectionEnd(TBufferCoord pos);
  // Selected text, lines joined by CR LF.
  QByteArray selText() const;
  // Replaces the selection (or inserts at the caret) with `text`, whose line breaks may
  // be CR LF, LF or CR. The caret ends after the inserted text with nothing selected.
  // An ordinary edit: undoable, raises the change event.
  void replaceSelection(const QByteArray& text);

  // The stored text in place (lines joined by LF, no break after the last), valid until the
  // next edit, and whether it holds blanks that text() leaves out (an edited line whose
  // blanks undo brought back). Positions in it are what replaceStoredRanges takes.
  QByteArrayView storedText() const;
  bool storedBlanksHidden() const;
  // Replaces each part of the stored text that `ranges` hands to the function it is given
  // (begin and end, ascending, apart; found in storedText() as it is when the call is made)
  // with `text` (LF breaks): an ordinary edit in one undo step, with the touched lines
  // trimmed, the caret after the last replacement, and an undo history that holds no copy
  // of the text. Nothing happens when it hands over no part.
  void replaceStoredRanges(
      const std::function<void(const std::function<void(qsizetype, qsizetype)>&)>& ranges,
      QByteArrayView text);
  // Replaces the stored bytes [from, to) (positions in TLineViews::Stored) with `text`
  // (LF breaks), as an ordinary edit. Several such edits planned on one reading of the
  // text are made from the last backwards, inside an undo block, so each keeps its place.
  void replaceStored(qsizetype from, qsizetype to, std::string_view text);

  // Several edits that the user undoes in one step.
  void beginUndoBlock();
  void endUndoBlock();

  void cut();
  void copy();
  void paste();
  void undo();
  void redo();
  void selectAll();

  void setHighlighter(TSynCustomHighlighter* highlighter);  // nullptr: plain text
  TSynCustomHighlighter* highlighter() const;
  void setFontName(const QString& family);  // only the face; the size stays
  QFont editorFont() const;
  int tabWidth() const;
  void setPopupMenu(QMenu* menu);

  // The scrolling hint text while the vertical scroll bar is dragged ("" otherwise).
  QString scrollHint() const;

  // The name a screen reader gives the editor: what it holds, nothing else (a screen
  // reader says it again whenever it changes).
  void setAccessibleTitle(const QString& title);

  // The QScintilla view, for tests, the key-binding table and the features that attach
  // to it (SynEditFeature.h) only.
  TSynEditView* view() const;

signals:
  void changed();       // the user's edits only: typing, deleting, cut, paste, drop, undo, redo
  void textReplaced();  // setText() and its kin put a whole new text in place
  // Typed, pasted or dropped characters beyond the document's 256 byte values were left
  // out (the rest went in).
  void charactersRefused(const QString& characters);
  void focusReceived();
  void mousePressed();
  void keyReleased();

private:
  TSynEditView* FView;  // child widget, owned by this one
  // An empty text is a document of one empty line (not of none) when it was loaded so.
  bool FEmptyIsOneLine = false;
  int FUndoBlockDepth = 0;
};
