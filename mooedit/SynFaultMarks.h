// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The faults of a live check shown in the editor control: a mark in a narrow margin
// between the line numbers and the text (an error or a warning sign), a wavy underline
// under the faulty bytes, the message as a tooltip over either, and F8 / Shift+F8 to go
// from fault to fault. Marks and underlines are QScintilla markers and indicators, so they
// move with their text while the user edits, until the next check replaces them.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

#include "Diagnostic.h"
#include "FaultNavigation.h"
#include "LineNoticeRule.h"
#include "LocalEditFile.h"
#include "SynEditFeature.h"

class QHelpEvent;
class TSynEdit;
class TSynEditView;

class TSynFaultMarks : public QObject, private TSynEditFeature {
  Q_OBJECT

public:
  explicit TSynFaultMarks(TSynEdit* editor);

  // The QScintilla numbers the marks took from the view.
  int margin() const { return FMargin; }
  int errorMarker() const { return FErrorMarker; }
  int warningMarker() const { return FWarningMarker; }
  // The signs on a folded line for the faults it hides.
  int foldedErrorMarker() const { return FFoldedErrorMarker; }
  int foldedWarningMarker() const { return FFoldedWarningMarker; }
  int errorIndicator() const { return FErrorIndicator; }
  int warningIndicator() const { return FWarningIndicator; }

  // The margin takes room only while faults can be shown, so plain text looks as it did.
  void setMarginShown(bool shown);
  bool marginShown() const { return FMarginShown; }

  // Replaces every mark with those of `diagnostics` (lines as the text stands now).
  void setDiagnostics(const QList<TDiagnostic>& diagnostics);
  void clear() { setDiagnostics({}); }
  qsizetype count() const { return FFaults.size(); }

  // Where the faults are now, in document order (lines from 1).
  QList<TFaultPlace> places() const;
  // The messages of the faults on a line (from 1) as it is now, as the library gave them.
  QStringList messagesOnLine(int line) const;
  // The message of the fault under a document position (in bytes), if any, as the library
  // gave it.
  QString messageAtPosition(long position) const;
  // The underlined stretches of the faults on a line (from 1) as it is now, in document
  // positions (bytes), with the library's messages; faults left without an underline
  // are not among them.
  struct TFaultSpan {
    long Start = 0;
    long Length = 0;
    QString Message;
  };
  QList<TFaultSpan> spansOnLine(int line) const;
  // The message the status bar shows for the caret (as the user reads it): the fault on the
  // caret's line that the caret stands in or after, else the line's first one; empty off
  // faulty lines.
  QString caretMessage() const;

  // How the document's lines are numbered for the tooltip and the status bar, which show a
  // fault's message as TServerLines::describe writes it. Unset: a plain document's.
  using TNumbering = std::function<TServerLines()>;
  void setNumbering(TNumbering numbering) { FNumbering = std::move(numbering); }

  // F8 and Shift+F8: the caret to the next or previous fault's column.
  bool gotoFault(bool forward);

signals:
  // The caret moved onto a faulty line, off it, or the faults under it changed. `spoken`:
  // the caret arrived on the line or F8 took it there, so a screen reader is to say it.
  void caretMessageChanged(const QString& message, bool spoken);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  struct TFault {
    TDiagnostic Diagnostic;
    int Group = 0;  // index into FGroups
  };
  // The faults of one line share one margin mark (an error sign if any is an error).
  struct TGroup {
    int Handle = -1;
    int FirstFault = 0;
    int FaultCount = 0;
    bool Error = false;  // an error among them, else only warnings
  };

  // Lines come and go: the lines of the marks are looked up again when next needed.
  void editAnnounced(long position, long length, bool inserting) override;
  // A new text takes every marker and indicator with the old one.
  void textLoaded() override;
  // F8 and Shift+F8 are the editor's own keys: no shortcut may have them.
  bool keyFilter(QKeyEvent* key) override;
  void defineLook();
  const QList<int>& groupLines() const;  // current line (from 0) of each group, -1 if gone
  int faultAt(long position) const;
  long underlineStart(int fault, int line0) const;
  int columnOf(int fault, int line0) const;
  bool showToolTip(const QHelpEvent* help);
  // Scrolls the fault at `column` of `line0` into view: its whole underline, and a few
  // characters on either side.
  void showFault(int line0, int column);
  void caretMoved();
  // Fault `fault`'s message as the user reads it, its mark on `line` (from 1).
  QString shown(int fault, int line) const;

  long markerMask() const { return (1L << FErrorMarker) | (1L << FWarningMarker); }
  long foldedMask() const { return (1L << FFoldedErrorMarker) | (1L << FFoldedWarningMarker); }
  // The line (from 0) shown for `line0`: itself, or the folded line that hides it.
  int shownLine(int line0) const;
  // Puts the sign of the faults that folds hide on the folded lines.
  void markFolds();

  TSynEdit* FEditor;
  TSynEditView* FView;
  const int FMargin;
  const int FErrorMarker;
  const int FWarningMarker;
  const int FFoldedErrorMarker;
  const int FFoldedWarningMarker;
  const int FErrorIndicator;
  const int FWarningIndicator;
  QList<TFault> FFaults;
  QList<TGroup> FGroups;
  mutable QList<int> FGroupLines;
  mutable bool FGroupLinesValid = false;
  bool FMarginShown = false;
  QList<std::pair<int, bool>> FFolded;  // the folded lines marked, and whether with an error
  QString FCaretMessage;
  TLineNoticeRule FNoticeRule;
  TNumbering FNumbering;
};
