// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What an assistive tool (a screen reader) sees of the editor: its text, caret and
// selection through Qt's text interfaces, and a notice of every insertion and deletion.
//
// The document is 8-bit: every byte is one character (Latin-1, as it is drawn), so a
// character offset is the byte position itself. Every answer comes from Scintilla's
// positions and line index; nothing counts characters from the document's start, so the
// cost of a keystroke does not grow with the document while a tool listens.

#include <QAccessibleWidget>
#include <QObject>
#include <QString>

#include <optional>

class TSynEditView;

class TSynEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
  explicit TSynEditAccessible(TSynEditView* view);

  // Makes Qt ask this class for the interface of every editor view, and tells tools of the
  // view's edits from now on.
  static void attach(TSynEditView* view);

  void* interface_cast(QAccessible::InterfaceType type) override;
  QAccessible::State state() const override;
  QString text(QAccessible::Text t) const override;

  // QAccessibleTextInterface
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                           int* endOffset) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                          int* endOffset) const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                       int* endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

  // QAccessibleEditableTextInterface
  void deleteText(int startOffset, int endOffset) override;
  void insertText(int offset, const QString& text) override;
  void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
  TSynEditView* view() const;
  long length() const;
  long clamp(int offset) const;
  // The span of the given kind around a position; false where there is none.
  bool span(long pos, QAccessible::TextBoundaryType type, long* start, long* end) const;
  QString range(long start, long end) const;
};

// Tells assistive tools of the edits, caret moves and selection changes of one view, in
// character offsets, while one listens. Each edit is told once it is complete: Scintilla
// announces it before it happens (the announcement the view always asks for), and the
// notice goes out when the next announcement comes or the edit's event is over.
class TSynEditAccessibleEvents : public QObject, private QAccessible::ActivationObserver {
  Q_OBJECT
public:
  explicit TSynEditAccessibleEvents(TSynEditView* view);
  ~TSynEditAccessibleEvents() override;

  // Sends the notice of the edit made last, if any. It must come before the next edit.
  void flush();

  // Where the notices go: QAccessible::updateAccessibility, or a test's own (nullptr puts
  // Qt's back).
  using TSink = void (*)(QAccessibleEvent* event);
  static void setSink(TSink sink);

private:
  struct TEdit {
    long Pos = 0;
    long InsertedLength = 0;
    long LengthAfter = 0;  // the document's length once the edit is done
    QString Inserted;
    QString Removed;
  };
  // The edits of a change batch (TSynEditView::beginChangeBatch), told as one.
  struct TBatch {
    int Edits = 0;
    bool Void = false;           // a tool began or stopped listening meanwhile: nothing is told
    std::optional<TEdit> First;  // the only edit so far
    QByteArray Before;           // the text before the batch, kept from its second edit on
    long LengthBefore = 0;
    long From = 0;  // the changed span: from here
    long Tail = 0;  // to this many characters before the text's end
  };
  void onModified(int position, int type, const char* text, int length);
  void onUpdateUi();
  void accessibilityActiveChanged(bool active) override;
  void tell(TEdit& edit);
  void beginBatch();
  void endBatch();
  void addToBatch(TEdit edit);

  TSynEditView* FView;
  // Whether an assistive tool listens, as QAccessible last told. Until one does, an edit
  // costs a test of this flag.
  bool FActive = false;
  std::optional<TEdit> FPending;
  std::optional<TBatch> FBatch;  // while a change batch lasts
  long FCaret = -1;
  long FSelStart = -1;
  long FSelEnd = -1;
};
