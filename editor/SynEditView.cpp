// SPDX-License-Identifier: GPL-3.0-or-later
// The view's set-up, its document positions and the features attached to it. The rest of
// the view is in the files beside this one, one job each: edit notices (Notices), edited
// lines and trimming (EditedLines), selection modes and virtual space (Selection), the
// command table (Commands), fonts and gutter (Look), key and mouse events (Events). What
// assistive tools are told is in SynEditAccessible.

#include "SynEditView.h"

#include <Qsci/qscicommandset.h>

#include <QScrollBar>
#include <QToolTip>

#include "SynCompactChange.h"
#include "SynEditAccessible.h"
#include "SynEditViewInternal.h"
#include "SynHighlighter.h"

using namespace SynEditViewInternal;

TSynEditView::TSynEditView(QWidget* parent) : QsciScintilla(parent) {
  // 8-bit document: every byte is one character, no conversion.
  setUtf8(false);
  SendScintilla(SCI_SETCODEPAGE, 0L);
  setEolMode(EolUnix);

  // Our own key table replaces QScintilla's bindings entirely.
  standardCommands()->clearKeys();
  standardCommands()->clearAlternateKeys();
  SendScintilla(SCI_CLEARALLCMDKEYS);

  FFont = QFont(QStringLiteral("Courier"));
  FFont.setPointSize(10);
  FFont.setStyleHint(QFont::TypeWriter);

  setTabWidth(2);
  setIndentationWidth(2);
  setIndentationsUseTabs(false);
  setTabIndents(false);
  setBackspaceUnindents(false);
  setAutoIndent(true);
  setEdgeMode(EdgeNone);
  setWrapMode(WrapNone);
  setCaretLineVisible(false);
  setBraceMatching(NoBraceMatch);
  SendScintilla(SCI_SETVIRTUALSPACEOPTIONS, long(SCVS_RECTANGULARSELECTION | SCVS_USERACCESSIBLE));
  TSynEditAccessible::attach(this);
  SendScintilla(SCI_SETMODEVENTMASK, 0L);
  applyEventMask();
  SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1L);
  SendScintilla(SCI_SETSCROLLWIDTH, 1L);

  // Gutter: the line numbers, and the bookmarks' signs while any is set. The edit marks
  // stay invisible.
  setMarginType(0, NumberMargin);
  setMarginMarkerMask(0, 0);
  for (int m = 1; m < 5; ++m) {
    setMarginWidth(m, 0);
    setMarginMarkerMask(m, 0);
  }
  setMarginType(1, SymbolMarginColor);
  setMarginBackgroundColor(1, GutterColor);
  setMarginWidth(1, GutterPadAfter - NumberPadding);
  setMarginsBackgroundColor(GutterColor);
  setMarginsForegroundColor(Qt::white);
  setMarginsFont(GutterFont());
  defineBookmarkSigns();
  markerDefine(Invisible, EditedMarker);

  // The fonts are applied when first needed: before the first paint, or earlier when the
  // window sets its own font or colouring (loading a face it then replaces costs start-up
  // time for nothing).
  FFontsPending = true;
  updateGutterWidth();

  connect(this,
          qOverload<int, int, const char*, int, int, int, int, int, int, int>(
              &QsciScintillaBase::SCN_MODIFIED),
          this, &TSynEditView::onModified);
  // A backstop for edits made by paths that settle nothing themselves: Scintilla reports
  // an update of its display after every change.
  connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, &TSynEditView::settleEdit);
  connect(verticalScrollBar(), &QScrollBar::sliderMoved, this, &TSynEditView::onScrollSliderMoved);
  connect(verticalScrollBar(), &QScrollBar::sliderReleased, this, [this] {
    FScrollHint.clear();
    QToolTip::hideText();
  });
}

TSynEditView::~TSynEditView() {
  if (FHighlighter) FHighlighter->RemoveChangeHook(FHookId);
}

void TSynEditView::attachFeature(TSynEditFeature* feature) { FFeatures.push_back(feature); }

void TSynEditView::detachFeature(TSynEditFeature* feature) { std::erase(FFeatures, feature); }

long TSynEditView::query(unsigned int message, unsigned long wParam, long lParam) const {
  // Reading QScintilla's state changes nothing, but its message call is not const.
  return const_cast<TSynEditView*>(this)->SendScintilla(message, wParam, lParam);
}

long TSynEditView::caretPos() const { return query(SCI_GETCURRENTPOS); }

long TSynEditView::anchorPos() const { return query(SCI_GETANCHOR); }

long TSynEditView::caretVirtualSpace() const {
  return query(SCI_GETSELECTIONNCARETVIRTUALSPACE, query(SCI_GETMAINSELECTION));
}

long TSynEditView::anchorVirtualSpace() const {
  return query(SCI_GETSELECTIONNANCHORVIRTUALSPACE, query(SCI_GETMAINSELECTION));
}

long TSynEditView::lineStart(int line0) const { return query(SCI_POSITIONFROMLINE, line0); }

long TSynEditView::lineEndPos(int line0) const { return query(SCI_GETLINEENDPOSITION, line0); }

int TSynEditView::lineOfPos(long pos) const {
  return int(query(SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos)));
}

int TSynEditView::physicalLineCount() const { return int(query(SCI_GETLINECOUNT)); }
