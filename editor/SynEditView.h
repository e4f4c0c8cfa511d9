// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The QScintilla widget inside TSynEdit: 8-bit document, our own key-binding table, the
// tab and trailing-blank rules, the events the main window listens to, and the features
// attached to it (SynEditFeature.h). Its jobs are split over SynEditView*.cpp, one each.

#include <Qsci/qsciscintilla.h>

#include <QAccessible>
#include <QByteArrayView>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "KeyBindings.h"
#include "SynEditClaims.h"

class QMenu;
class TSynCompactChange;
class TSynEditFeature;
class TSynLexerAdapter;
class TSynCustomHighlighter;

class TSynEditView : public QsciScintilla {
  Q_OBJECT
public:
  // Makes the styles now when they are still to be made: for a feature that measures text
  // before the first paint (the fonts the styles had until then are never loaded).
  void ensureFonts();

  explicit TSynEditView(QWidget* parent = nullptr);
  ~TSynEditView() override;

  // Runs one editor command as its key would.
  void ExecuteCommand(TSynEditorCommand command);
  // The selection mode (SC_SEL_STREAM, SC_SEL_RECTANGLE or SC_SEL_LINES) in which the
  // selecting keys extend the selection; it lasts until another mode is chosen.
  void setSelectionMode(int mode);

  // Document positions, in bytes, and the caret's virtual column beyond the line end.
  long caretPos() const;
  long anchorPos() const;
  long caretVirtualSpace() const;
  long anchorVirtualSpace() const;
  long lineStart(int line0) const;
  long lineEndPos(int line0) const;
  int lineOfPos(long pos) const;
  int physicalLineCount() const;
  // A column of line `line0` (bytes from the line's start, from 0) as a document position
  // and the virtual space after it: a column past the line's end is that end and virtual
  // space up to the column. The line is held within the document, the column at 0 or more.
  struct TVirtualPos {
    long Pos = 0;
    long Virtual = 0;
  };
  TVirtualPos positionAt(int line0, long column) const;

  // Lines changed by editing. They hold no blanks at their end: what an edit leaves there
  // is taken away when the edit's event is over, and the caret keeps its column beyond the
  // line end.
  bool lineEdited(int line0);
  // The first edited line at or after `line0`, or -1.
  int nextEditedLine(int line0);
  void trimEditedLines();

  // Finishes the bookkeeping of the edit Scintilla has just made: marks its lines as
  // edited, fits the gutter and raises userChanged. Runs by itself after every event the
  // view handles and before the next edit; code that edits through SendScintilla calls
  // it once its edit is done.
  void settleEdit();

  // Undo and redo as the user sees them: blanks trimmed after an edit go and come back
  // together with the edit.
  void undoStep();
  void redoStep();

  // Replaces each part `ranges` hands over (document positions, ascending and apart) with
  // `replacement` (LF breaks) as one edit of the user's, one undo step; the touched lines
  // are trimmed as after any edit and the caret ends after the last replacement. Scintilla
  // keeps none of the bytes: the step is a compact record of the view's own
  // (SynCompactChange.h).
  void replaceRanges(
      const std::function<void(const std::function<void(qsizetype, qsizetype)>&)>& ranges,
      QByteArrayView replacement);
  // Whether an edited line still holds blanks at its end (undo brings them back): the
  // stored text then differs from the lines as they are handed out.
  bool storedBlanksHidden();
  // The edits made between these (pairs nest) reach assistive tools as one change: a
  // command that edits many places does not bury what a screen reader says next under a
  // notice per place.
  void beginChangeBatch();
  void endChangeBatch();
  // The clipboard edits, settled before they return. A copy in the line selection mode
  // takes whole lines with their line breaks.
  void copy() override;
  void cut() override;
  void paste() override;

  void setPopupMenu(QMenu* menu) { FPopup = menu; }
  void setHighlighter(TSynCustomHighlighter* highlighter);
  TSynCustomHighlighter* highlighter() const { return FHighlighter; }
  // Features on top of the control (see TSynEditFeature, which calls these).
  void attachFeature(TSynEditFeature* feature);
  void detachFeature(TSynEditFeature* feature);
  // The margins, markers and indicators features take, by name.
  TSynEditClaims& claims() { return FClaims; }
  void setBaseFont(const QFont& font);
  // Replaces the whole text as the program (not the user) does: no change event, no edit
  // marks, no undo history.
  // The text is freed once it is in, unless the caller keeps a copy.
  void loadText(QByteArray text);
  QFont baseFont() const { return FFont; }

  QString FScrollHint;

signals:
  void userChanged();
  // The outermost beginChangeBatch and its endChangeBatch.
  void changeBatchBegun();
  void changeBatchEnded();
  // Typed, pasted or dropped characters that the 8-bit document cannot hold were left out.
  void charactersRefused(const QString& characters);
  void focusReceived();
  void mousePressed();
  void keyReleased();

protected:
  bool event(QEvent* e) override;
  bool viewportEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;

private:
  struct TSelectionColumns;
  // Where an announced edit starts, how many bytes it inserts (0 for a deletion), and
  // whether undo or redo makes it.
  struct TPendingEdit {
    long Pos = 0;
    long Inserted = 0;
    bool UndoRedo = false;
  };

  TSelectionColumns selectionColumns() const;
  void restoreSelection(const TSelectionColumns& s);
  // Redo as redoStep does it, without the change batch around it.
  void redoSteps();
  void placeCaret(int line0, long column);
  long columnOf(long pos, long virtualSpace) const;
  bool caretAtTextEnd() const;
  bool claimedByWindowAction(QKeyCombination key) const;
  static bool isAltGrText(const QKeyEvent& e);
  void applyEventMask();
  void settleMarks();
  void markEdited(int fromLine0, int toLine0);
  void clearEdited();
  long query(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
  void onModified(int position, int modificationType, const char* text, int length, int linesAdded,
                  int line, int foldNow, int foldPrev, int token, int annotationLinesAdded);
  void onScrollSliderMoved(int value);
  void updateGutterWidth();
  void applyCompact(const TSynCompactChange& change, bool forward);
  void setLineMarks(int line, long bits, long mask);
  bool lineEndsInBlank(int line);
  void defineBookmarkSigns();
  void drawBookmarkSigns();
  // The bookmarks' margin takes room only while a bookmark is set.
  void updateBookmarkMargin();
  void presetScrollWidth();
  QByteArray styleFace(int style) const;
  void applyFonts();
  void realizeVirtualSpaceForTyping();
  // Types the characters of `e` the document holds and tells of the others; false when
  // every character fits (the key then goes its ordinary way).
  bool refuseTyped(QKeyEvent* e);
  void insertTabBlanks();
  void removeTabBlanks();
  void blockIndent(bool indent);
  void moveToPageEdge(bool bottom, bool extend);
  void extendSelectionInMode(TSynEditorCommand movement);
  void gotoMarker(int n);
  void setMarker(int n);

  QMenu* FPopup = nullptr;
  TSynEditClaims FClaims;
  int FBookmarkMargin = -1;
  TSynCustomHighlighter* FHighlighter = nullptr;
  TSynLexerAdapter* FLexer = nullptr;
  int FHookId = 0;
  // True while the program itself replaces the text (no change event, no edit marks).
  bool FLoading = false;
  // The edit announced last, until it is settled (its lines marked, the change event
  // raised). The queries of edited lines settle its marks first.
  std::optional<TPendingEdit> FPendingMarks;
  bool FChangePending = false;
  QFont FFont;
  int FGutterDigits = 0;
  bool FFontsPending = false;
  bool FBookmarkSignsDrawn = false;
  // The column of each bookmark; its line is carried by the marker of the same number.
  long FBookmarkColumns[10] = {};
  // Lines changed since the last trim (-1: none).
  int FDirtyFrom = -1;
  int FDirtyTo = -1;
  // Set when an undo or redo step turns out to be a trim, or a compact change.
  bool FStepWasTrim = false;
  bool FStepWasCompact = false;
  // The compact changes on the history, oldest first: the first FCompactDone are done (undo
  // reaches them), the rest were undone (redo reaches them, unless an edit since ended the
  // redo history: the next change drops them).
  std::vector<std::unique_ptr<TSynCompactChange>> FCompactSteps;
  size_t FCompactDone = 0;
  // True while a compact change is made: its edits mark no lines themselves.
  bool FApplyingCompact = false;
  int FChangeBatchDepth = 0;
  int FSelectionMode = SC_SEL_STREAM;
  // In the order they attached; they hear the edits and see the keys in that order.
  std::vector<TSynEditFeature*> FFeatures;
};
