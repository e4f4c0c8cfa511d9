#include "SynEditView.h"

#include <Qsci/qscicommandset.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QMenu>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <limits>

#include "MooEditAids.h"
#include "SynEditAccessible.h"
#include "SynHighlighter.h"
#include "SynLexerAdapter.h"

namespace {

// Marker that flags a line changed by editing. Markers 0-9 are the bookmarks.
constexpr int EditedMarker = 24;
constexpr int BookmarkMarkerCount = 10;

// Token of the undo-history entry that marks a step of trimmed blanks.
constexpr long TrimUndoToken = 0x7472696d;

// Gutter: line numbers right-aligned in a field of at least four digits, 2 px before it
// and 7 px after it.
constexpr int GutterMinDigits = 4;
constexpr int GutterPadBefore = 2;
constexpr int GutterPadAfter = 7;
// QScintilla ends a line number this far before its margin's right edge; a coloured
// margin beside it makes up the rest of the space after the numbers.
constexpr int NumberPadding = 3;
const QColor GutterColor(0x3A, 0x6E, 0xA5);

// "Terminal", 11 pixels high at 96 dots per inch. QScintilla sizes fonts in points.
QFont GutterFont() {
  QFont f(QStringLiteral("Terminal"));
  f.setStyleHint(QFont::TypeWriter);
  f.setPointSizeF(11.0 * 72.0 / 96.0);
  return f;
}

}  // namespace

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

  // Gutter: the line numbers only. Markers (bookmarks, edit marks) stay invisible.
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
  for (int n = 0; n < BookmarkMarkerCount; ++n) markerDefine(Invisible, n);
  markerDefine(Invisible, EditedMarker);

  // The fonts are applied when first needed: before the first paint, or earlier when the
  // window sets its own font or colouring (loading a face it then replaces costs start-up
  // time for nothing).
  FFontsPending = true;
  updateGutterWidth();

  connect(this, qOverload<int, int, const char*, int, int, int, int, int, int, int>(
                    &QsciScintillaBase::SCN_MODIFIED),
          this, &TSynEditView::onModified);
  // A backstop for edits made by paths that settle nothing themselves: Scintilla reports
  // an update of its display after every change.
  connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, &TSynEditView::settleEdit);
  connect(verticalScrollBar(), &QScrollBar::sliderMoved, this,
          &TSynEditView::onScrollSliderMoved);
  connect(verticalScrollBar(), &QScrollBar::sliderReleased, this, [this] {
    FScrollHint.clear();
    QToolTip::hideText();
  });
}

TSynEditView::~TSynEditView() {
  if (FHighlighter) FHighlighter->RemoveChangeHook(FHookId);
}

// ---- positions ---------------------------------------------------------------------------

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

// ---- edits ------------------------------------------------------------------------------

// QScintilla's accessibility bridge converts every position it reports into a character
// offset by counting the characters from the start of the document: at the end of a
// large document that costs far more than an edit. It hears the notifications Scintilla
// sends after an edit, and the view never asks for those: the editor learns of each edit
// from the one sent before it (SC_MOD_BEFOREINSERT, SC_MOD_BEFOREDELETE) and settles it once
// the edit is done, and assistive tools are told by TSynEditAccessible, in its place.
void TSynEditView::applyEventMask() {
  // Before an edit, and when undo or redo reaches a step the editor marked itself.
  constexpr long Own = SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE | SC_MOD_CONTAINER;
  constexpr long After = SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT;
  // Other bits (QScintilla's folding adds its own) stay as they are.
  SendScintilla(SCI_SETMODEVENTMASK, (query(SCI_GETMODEVENTMASK) & ~After) | Own);
}

void TSynEditView::onModified(int position, int modificationType, const char*, int length, int,
                              int, int, int, int token, int) {
  if (modificationType & SC_MOD_CONTAINER) {
    if (token == TrimUndoToken) FStepWasTrim = true;
    return;
  }
  if (FLoading || !(modificationType & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE))) return;
  // An edit is announced only once the one before it is complete.
  settleEdit();
  FPendingMarks = TPendingEdit{position, modificationType & SC_MOD_BEFOREINSERT ? length : 0,
                               bool(modificationType & (SC_PERFORMED_UNDO | SC_PERFORMED_REDO))};
  FChangePending = true;
}

void TSynEditView::settleMarks() {
  if (!FPendingMarks) return;
  const TPendingEdit edit = *FPendingMarks;
  FPendingMarks.reset();
  // The line where the edit began and every line its inserted text now covers. Markers
  // move with their lines by themselves.
  const int line = lineOfPos(edit.Pos);
  const int last = lineOfPos(edit.Pos + edit.Inserted);
  markEdited(line, last);
  // Undo and redo bring back text as it was after a whole step: nothing to trim there.
  if (edit.UndoRedo) return;
  if (FDirtyFrom < 0) {
    FDirtyFrom = line;
    FDirtyTo = last;
  } else {
    // Lines inserted above changed lines push them down.
    if (last > line && line <= FDirtyTo) FDirtyTo += last - line;
    FDirtyFrom = std::min(FDirtyFrom, line);
    FDirtyTo = std::max(FDirtyTo, last);
  }
}

void TSynEditView::settleEdit() {
  settleMarks();
  if (!FChangePending) return;
  FChangePending = false;
  updateGutterWidth();
  emit userChanged();
}

bool TSynEditView::lineEdited(int line0) {
  settleMarks();
  return query(SCI_MARKERGET, static_cast<unsigned long>(line0)) & (1L << EditedMarker);
}

int TSynEditView::nextEditedLine(int line0) {
  settleMarks();
  return int(query(SCI_MARKERNEXT, static_cast<unsigned long>(line0), 1L << EditedMarker));
}

void TSynEditView::markEdited(int fromLine0, int toLine0) {
  for (int l = fromLine0; l <= toLine0; ++l) {
    if (!(query(SCI_MARKERGET, static_cast<unsigned long>(l)) & (1L << EditedMarker))) {
      SendScintilla(SCI_MARKERADD, long(l), long(EditedMarker));
    }
  }
}

void TSynEditView::clearEdited() { SendScintilla(SCI_MARKERDELETEALL, -1L); }

// ---- trailing blanks ---------------------------------------------------------------------

struct TSynEditView::TSelectionColumns {
  bool Rectangular = false;
  int AnchorLine = 0;
  long AnchorColumn = 0;
  int CaretLine = 0;
  long CaretColumn = 0;
};

long TSynEditView::columnOf(long pos, long virtualSpace) const {
  return pos - lineStart(lineOfPos(pos)) + virtualSpace;
}

TSynEditView::TSelectionColumns TSynEditView::selectionColumns() const {
  TSelectionColumns s;
  s.Rectangular = query(SCI_GETSELECTIONMODE) == SC_SEL_RECTANGLE;
  long anchor, anchorVirt, caret, caretVirt;
  if (s.Rectangular) {
    anchor = query(SCI_GETRECTANGULARSELECTIONANCHOR);
    anchorVirt = query(SCI_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE);
    caret = query(SCI_GETRECTANGULARSELECTIONCARET);
    caretVirt = query(SCI_GETRECTANGULARSELECTIONCARETVIRTUALSPACE);
  } else {
    anchor = anchorPos();
    anchorVirt = anchorVirtualSpace();
    caret = caretPos();
    caretVirt = caretVirtualSpace();
  }
  s.AnchorLine = lineOfPos(anchor);
  s.AnchorColumn = columnOf(anchor, anchorVirt);
  s.CaretLine = lineOfPos(caret);
  s.CaretColumn = columnOf(caret, caretVirt);
  return s;
}

void TSynEditView::restoreSelection(const TSelectionColumns& s) {
  auto place = [this](int line, long column) {
    const long start = lineStart(line);
    const long length = lineEndPos(line) - start;
    return std::pair<long, long>(start + std::min(column, length),
                                 std::max(0L, column - length));
  };
  const auto [anchor, anchorVirt] = place(s.AnchorLine, s.AnchorColumn);
  const auto [caret, caretVirt] = place(s.CaretLine, s.CaretColumn);
  if (s.Rectangular) {
    SendScintilla(SCI_SETRECTANGULARSELECTIONANCHOR, anchor);
    SendScintilla(SCI_SETRECTANGULARSELECTIONANCHORVIRTUALSPACE, anchorVirt);
    SendScintilla(SCI_SETRECTANGULARSELECTIONCARET, caret);
    SendScintilla(SCI_SETRECTANGULARSELECTIONCARETVIRTUALSPACE, caretVirt);
  } else {
    SendScintilla(SCI_SETSELECTION, caret, anchor);
    const long sel = SendScintilla(SCI_GETMAINSELECTION);
    SendScintilla(SCI_SETSELECTIONNCARETVIRTUALSPACE, sel, caretVirt);
    SendScintilla(SCI_SETSELECTIONNANCHORVIRTUALSPACE, sel, anchorVirt);
  }
}

void TSynEditView::placeCaret(int line0, long column) {
  restoreSelection({false, line0, column, line0, column});
  SendScintilla(SCI_SCROLLCARET);
}

bool TSynEditView::caretAtTextEnd() const {
  if (query(SCI_GETSELECTIONS) != 1 || caretPos() != anchorPos() ||
      caretVirtualSpace() != anchorVirtualSpace()) {
    return false;
  }
  return caretPos() == lineEndPos(lineOfPos(caretPos()));
}

void TSynEditView::trimEditedLines() {
  // The edit just made is settled first (its lines join those to trim), and so are the
  // trim's own deletions before this returns.
  settleEdit();
  if (FDirtyFrom < 0) return;
  const int from = FDirtyFrom;
  const int to = std::min(FDirtyTo, physicalLineCount() - 1);
  FDirtyFrom = FDirtyTo = -1;
  QList<std::pair<long, long>> cuts;  // position and length of the blanks of each line
  for (int l = from; l <= to; ++l) {
    if (!lineEdited(l)) continue;
    const long start = lineStart(l);
    const long end = lineEndPos(l);
    long p = end;
    while (p > start && query(SCI_GETCHARAT, static_cast<unsigned long>(p - 1)) == ' ') --p;
    if (p < end) cuts.append({p, end - p});
  }
  if (cuts.isEmpty()) return;
  const TSelectionColumns keep = selectionColumns();
  // The trim is an undo step of its own, marked so that undo and redo take it together
  // with the edit before it.
  SendScintilla(SCI_BEGINUNDOACTION);
  SendScintilla(SCI_ADDUNDOACTION, TrimUndoToken, 0L);
  for (auto it = cuts.crbegin(); it != cuts.crend(); ++it) {
    SendScintilla(SCI_DELETERANGE, it->first, it->second);
  }
  SendScintilla(SCI_ENDUNDOACTION);
  settleEdit();
  FDirtyFrom = FDirtyTo = -1;
  restoreSelection(keep);
}

void TSynEditView::undoStep() {
  FStepWasTrim = false;
  SendScintilla(SCI_UNDO);
  if (FStepWasTrim) SendScintilla(SCI_UNDO);
  settleEdit();
  FDirtyFrom = FDirtyTo = -1;
}

void TSynEditView::redoStep() {
  SendScintilla(SCI_REDO);
  settleEdit();
  FDirtyFrom = FDirtyTo = -1;
  if (!SendScintilla(SCI_CANREDO)) return;
  // The history does not tell what the next step is: redo it, and take it back unless it
  // is the trim that followed this edit.
  const TSelectionColumns keep = selectionColumns();
  FStepWasTrim = false;
  SendScintilla(SCI_REDO);
  if (!FStepWasTrim) {
    SendScintilla(SCI_UNDO);
    restoreSelection(keep);
  }
  settleEdit();
  FDirtyFrom = FDirtyTo = -1;
}

void TSynEditView::loadText(QByteArray text) {
  FLoading = true;
  FPendingMarks.reset();
  FChangePending = false;
  // Without modification events QScintilla does not turn the whole text into a QString
  // for its change notifications: loading a large file stays fast.
  const long mask = query(SCI_GETMODEVENTMASK);
  SendScintilla(SCI_SETMODEVENTMASK, 0L);
  SendScintilla(SCI_SETUNDOCOLLECTION, 0L);
  SendScintilla(SCI_CLEARALL);
  // Room for a large text and for typing after it, reserved at once: the buffer is not
  // grown (and copied) step by step while the text goes in, and the first keystrokes after
  // the load do not copy the whole document into a larger one. A small text grows as
  // Scintilla sees fit; fresh room would only cost its start-up time.
  constexpr qsizetype LargeForRoom = 1 << 20;
  if (text.size() >= LargeForRoom) {
    const qsizetype room = std::min<qsizetype>(text.size() / 16, 256 * 1024) + 65536;
    SendScintilla(SCI_ALLOCATE, long(text.size() + room));
  }
  SendScintilla(SCI_APPENDTEXT, long(text.size()), text.constData());
  const long length = long(text.size());
  text = QByteArray();
  SendScintilla(SCI_EMPTYUNDOBUFFER);
  SendScintilla(SCI_SETUNDOCOLLECTION, 1L);
  SendScintilla(SCI_SETMODEVENTMASK, mask);
  clearEdited();
  FDirtyFrom = FDirtyTo = -1;
  // Scintilla makes its table of line marks as long as the last line marked; an edit at
  // the end of a large document would make it on the first keystroke.
  const long lastLine = query(SCI_GETLINECOUNT) - 1;
  SendScintilla(SCI_MARKERADD, lastLine, long(EditedMarker));
  SendScintilla(SCI_MARKERDELETE, lastLine, long(EditedMarker));
  SendScintilla(SCI_SETSAVEPOINT);
  // Scintilla keeps the measured widths of short runs of one style and lays a line out
  // from them. A long line of distinct tokens (a generated list literal) holds far more
  // runs than the 1,024 it keeps by default, and would be measured anew on every key. The
  // larger table costs a megabyte, made at once: small verbs keep the default.
  constexpr long LargeText = 256 * 1024;
  SendScintilla(SCI_SETPOSITIONCACHE, length >= LargeText ? 65536L : 1024L);
  // Placing the caret lays its line out; coloured first, the line is laid out once, with
  // the widths of its coloured runs, instead of once more when it is painted.
  if (FLexer) SendScintilla(SCI_COLOURISE, 0L, -1L);
  SendScintilla(SCI_GOTOPOS, 0L);
  updateGutterWidth();
  presetScrollWidth();
  if (FAids) FAids->documentLoaded();
  FLoading = false;
}

void TSynEditView::cut() {
  QsciScintilla::cut();
  settleEdit();
}

void TSynEditView::paste() {
  QsciScintilla::paste();
  settleEdit();
}

// ---- look ----------------------------------------------------------------------------

void TSynEditView::setHighlighter(TSynCustomHighlighter* highlighter) {
  if (highlighter == FHighlighter) return;
  if (FHighlighter) FHighlighter->RemoveChangeHook(FHookId);
  FHighlighter = highlighter;
  // A changed attribute repaints the text in its new colours and style.
  if (FHighlighter) FHookId = FHighlighter->AddChangeHook([this] { applyFonts(); });
  TSynLexerAdapter* old = FLexer;
  FLexer = highlighter ? new TSynLexerAdapter(highlighter, this) : nullptr;
  setLexer(FLexer);
  delete old;
  if (!FLexer) {
    // Plain text: the default word characters.
    SendScintilla(SCI_SETCHARSDEFAULT);
  }
  applyFonts();
  // The MOO aids go with MOO colouring.
  FAids.reset();
  if (FHighlighter && FHighlighter->LanguageName() == "LambdaMOO")
    FAids = std::make_unique<TMooEditAids>(this);
}

void TSynEditView::setBaseFont(const QFont& font) {
  FFont = font;
  applyFonts();
}

void TSynEditView::ensureFonts() {
  if (FFontsPending) applyFonts();
}

void TSynEditView::applyFonts() {
  FFontsPending = false;
  const QColor text = palette().color(QPalette::WindowText);
  const QColor paper = palette().color(QPalette::Base);
  if (FLexer) {
    FLexer->applyAttributes(FFont, text, paper);
    // Re-applying the lexer makes QScintilla take over the new style settings.
    setLexer(FLexer);
  } else {
    setFont(FFont);
    setColor(text);
    setPaper(paper);
    // Every style takes the default style's font and colours, and all text the default
    // style: text that was coloured looks exactly like text that never was.
    SendScintilla(SCI_STYLECLEARALL);
    SendScintilla(SCI_CLEARDOCUMENTSTYLE);
  }
  // Line numbers keep their own font and colours whatever the lexer sets.
  setMarginsBackgroundColor(GutterColor);
  setMarginsForegroundColor(Qt::white);
  setMarginsFont(GutterFont());
  FGutterDigits = 0;
  updateGutterWidth();
  SendScintilla(SCI_COLOURISE, 0L, -1L);
}

void TSynEditView::presetScrollWidth() {
  // Scintilla widens the horizontal scroll range to the widest line it has painted, a
  // moment after the paint: a first screen wider than the window would bring the scroll
  // bar in only then, and the window would be laid out and painted a second time. The
  // lines of the first screen set the range before anything is shown (the font is fixed
  // pitch: columns times the width of one); wider lines further down widen it as before.
  ensureFonts();
  constexpr int FirstScreenLines = 200;
  const int lines = std::min(physicalLineCount(), FirstScreenLines);
  long columns = 0;
  for (int l = 0; l < lines; ++l) {
    columns = std::max(columns, query(SCI_GETCOLUMN, static_cast<unsigned long>(lineEndPos(l))));
  }
  // Widths come whole from Scintilla: a run of characters gives the fractional advance,
  // and the widest style counts (bold and italic faces may round differently).
  static const QByteArray run(64, 'W');
  const int lastStyle = FLexer ? int(STYLE_DEFAULT) : 0;
  long runWidth = 0;
  for (int style = 0; style <= lastStyle; ++style) {
    runWidth = std::max(runWidth, long(SendScintilla(SCI_TEXTWIDTH, static_cast<unsigned long>(style),
                                                     run.constData())));
  }
  // Rounded up, and a pixel to spare: too wide by a pixel shows nothing, too narrow
  // brings the second paint back.
  const long width = std::min<long>((columns * (runWidth + 1) + run.size() - 1) / run.size() + 1,
                                    std::numeric_limits<int>::max());
  SendScintilla(SCI_SETSCROLLWIDTH, std::max(1L, width));
}

void TSynEditView::updateGutterWidth() {
  const int digits = std::max(GutterMinDigits, int(QString::number(lines()).size()));
  if (digits == FGutterDigits) return;
  FGutterDigits = digits;
  const int field = QFontMetrics(GutterFont()).horizontalAdvance(QString(digits, QLatin1Char('9')));
  setMarginWidth(0, GutterPadBefore + field + NumberPadding);
}

// ---- events ------------------------------------------------------------------------------

bool TSynEditView::claimedByWindowAction(QKeyCombination key) const {
  // The window's own actions are its menu items; their shortcuts come before the editor's
  // bindings, but only for exactly their own combination.
  const QKeySequence sequence(key);
  for (const QAction* a : window()->findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
    if (a->isEnabled() && a->shortcuts().contains(sequence)) return true;
  }
  return false;
}

bool TSynEditView::event(QEvent* e) {
  if (e->type() == QEvent::Polish) ensureFonts();
  if (e->type() == QEvent::ShortcutOverride) {
    // Every key is the editor's unless a menu item has exactly this combination. Qt's own
    // matching also tries other forms of a key where the platform's keyboard map offers
    // them (a shifted letter for a shortcut without Shift), which must not take the
    // editor's Ctrl+Shift bindings away.
    auto* ke = static_cast<QKeyEvent*>(e);
    if (claimedByWindowAction(KeyOfEvent(*ke))) {
      e->ignore();
      return false;
    }
    e->accept();
    return true;
  }
  const bool handled = QsciScintilla::event(e);
  trimEditedLines();
  return handled;
}

bool TSynEditView::viewportEvent(QEvent* e) {
  // Mouse edits (dragging text, pasting the selection) arrive here.
  const bool handled = QsciScintilla::viewportEvent(e);
  trimEditedLines();
  return handled;
}

void TSynEditView::keyPressEvent(QKeyEvent* e) {
  const int command = FindKeyCommand(KeyOfEvent(*e));
  if (command >= 0) {
    ExecuteCommand(TSynEditorCommand(command));
    e->accept();
    return;
  }
  // Keys with Ctrl or Alt that are bound to nothing type nothing either.
  if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
    e->ignore();
    return;
  }
  // A blank typed at the end of the text would be trimmed at once: the caret just moves
  // on beyond the line end, and typing there fills the gap with blanks.
  if (e->text() == QLatin1String(" ") && caretAtTextEnd()) {
    placeCaret(lineOfPos(caretPos()), columnOf(caretPos(), caretVirtualSpace()) + 1);
    e->accept();
    return;
  }
  QsciScintilla::keyPressEvent(e);
}

void TSynEditView::keyReleaseEvent(QKeyEvent* e) {
  QsciScintilla::keyReleaseEvent(e);
  emit keyReleased();
}

void TSynEditView::mousePressEvent(QMouseEvent* e) {
  QsciScintilla::mousePressEvent(e);
  emit mousePressed();
}

void TSynEditView::focusInEvent(QFocusEvent* e) {
  QsciScintilla::focusInEvent(e);
  emit focusReceived();
}

void TSynEditView::contextMenuEvent(QContextMenuEvent* e) {
  if (FPopup) {
    FPopup->exec(e->globalPos());
    e->accept();
  }
}

void TSynEditView::onScrollSliderMoved(int value) {
  FScrollHint = QStringLiteral("Top Line: %1").arg(value + 1);
  QToolTip::showText(QCursor::pos(), FScrollHint, verticalScrollBar());
}

// ---- commands ----------------------------------------------------------------------------

namespace {

// The plain movement of each command that extends the selection.
TSynEditorCommand MovementOf(TSynEditorCommand command) {
  switch (command) {
    case ecSelUp: return ecUp;
    case ecSelDown: return ecDown;
    case ecSelLeft: return ecLeft;
    case ecSelWordLeft: return ecWordLeft;
    case ecSelRight: return ecRight;
    case ecSelWordRight: return ecWordRight;
    case ecSelPageDown: return ecPageDown;
    case ecSelPageBottom: return ecPageBottom;
    case ecSelPageUp: return ecPageUp;
    case ecSelPageTop: return ecPageTop;
    case ecSelLineStart: return ecLineStart;
    case ecSelEditorTop: return ecEditorTop;
    case ecSelLineEnd: return ecLineEnd;
    case ecSelEditorBottom: return ecEditorBottom;
    default: return command;
  }
}

}  // namespace

void TSynEditView::setSelectionMode(int mode) {
  FSelectionMode = mode;
  SendScintilla(SCI_SETSELECTIONMODE, long(mode));
  // Setting a mode also makes QScintilla extend the selection with every plain movement;
  // here only the selecting keys (with Shift) select, as in the normal mode.
  SendScintilla(SCI_CANCEL);
}

void TSynEditView::extendSelectionInMode(TSynEditorCommand movement) {
  // The anchor stays; the caret makes the plain movement; the selection between them is
  // a block of columns or a run of whole lines.
  const bool rectangular = query(SCI_GETSELECTIONMODE) == SC_SEL_RECTANGLE;
  const long anchor = rectangular ? query(SCI_GETRECTANGULARSELECTIONANCHOR) : anchorPos();
  const long anchorVirt = rectangular ? query(SCI_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE)
                                      : anchorVirtualSpace();
  const long caret = rectangular ? query(SCI_GETRECTANGULARSELECTIONCARET) : caretPos();
  const long caretVirt = rectangular ? query(SCI_GETRECTANGULARSELECTIONCARETVIRTUALSPACE)
                                     : caretVirtualSpace();
  SendScintilla(SCI_SETEMPTYSELECTION, caret);
  SendScintilla(SCI_SETSELECTIONNCARETVIRTUALSPACE, query(SCI_GETMAINSELECTION), caretVirt);
  SendScintilla(SCI_SETSELECTIONNANCHORVIRTUALSPACE, query(SCI_GETMAINSELECTION), caretVirt);
  ExecuteCommand(movement);
  const long newCaret = caretPos();
  const long newCaretVirt = caretVirtualSpace();
  if (FSelectionMode == SC_SEL_RECTANGLE) {
    SendScintilla(SCI_SETRECTANGULARSELECTIONANCHOR, anchor);
    SendScintilla(SCI_SETRECTANGULARSELECTIONANCHORVIRTUALSPACE, anchorVirt);
    SendScintilla(SCI_SETRECTANGULARSELECTIONCARET, newCaret);
    SendScintilla(SCI_SETRECTANGULARSELECTIONCARETVIRTUALSPACE, newCaretVirt);
  } else {
    SendScintilla(SCI_SETSELECTIONMODE, long(SC_SEL_LINES));
    SendScintilla(SCI_CANCEL);
    SendScintilla(SCI_SETANCHOR, anchor);
    SendScintilla(SCI_SETCURRENTPOS, newCaret);
  }
  SendScintilla(SCI_SCROLLCARET);
}

void TSynEditView::ExecuteCommand(TSynEditorCommand command) {
  const TSynEditorCommand movement = MovementOf(command);
  if (movement != command && FSelectionMode != SC_SEL_STREAM) {
    extendSelectionInMode(movement);
    return;
  }
  switch (command) {
    case ecUp: SendScintilla(SCI_LINEUP); break;
    case ecSelUp: SendScintilla(SCI_LINEUPEXTEND); break;
    case ecScrollUp: SendScintilla(SCI_LINESCROLLUP); break;
    case ecDown: SendScintilla(SCI_LINEDOWN); break;
    case ecSelDown: SendScintilla(SCI_LINEDOWNEXTEND); break;
    case ecScrollDown: SendScintilla(SCI_LINESCROLLDOWN); break;
    case ecLeft: SendScintilla(SCI_CHARLEFT); break;
    case ecSelLeft: SendScintilla(SCI_CHARLEFTEXTEND); break;
    case ecWordLeft: SendScintilla(SCI_WORDLEFT); break;
    case ecSelWordLeft: SendScintilla(SCI_WORDLEFTEXTEND); break;
    case ecRight: SendScintilla(SCI_CHARRIGHT); break;
    case ecSelRight: SendScintilla(SCI_CHARRIGHTEXTEND); break;
    case ecWordRight: SendScintilla(SCI_WORDRIGHT); break;
    case ecSelWordRight: SendScintilla(SCI_WORDRIGHTEXTEND); break;
    case ecPageDown: SendScintilla(SCI_PAGEDOWN); break;
    case ecSelPageDown: SendScintilla(SCI_PAGEDOWNEXTEND); break;
    case ecPageBottom: moveToPageEdge(true, false); break;
    case ecSelPageBottom: moveToPageEdge(true, true); break;
    case ecPageUp: SendScintilla(SCI_PAGEUP); break;
    case ecSelPageUp: SendScintilla(SCI_PAGEUPEXTEND); break;
    case ecPageTop: moveToPageEdge(false, false); break;
    case ecSelPageTop: moveToPageEdge(false, true); break;
    case ecLineStart: SendScintilla(SCI_HOME); break;
    case ecSelLineStart: SendScintilla(SCI_HOMEEXTEND); break;
    case ecEditorTop: SendScintilla(SCI_DOCUMENTSTART); break;
    case ecSelEditorTop: SendScintilla(SCI_DOCUMENTSTARTEXTEND); break;
    case ecLineEnd: SendScintilla(SCI_LINEEND); break;
    case ecSelLineEnd: SendScintilla(SCI_LINEENDEXTEND); break;
    case ecEditorBottom: SendScintilla(SCI_DOCUMENTEND); break;
    case ecSelEditorBottom: SendScintilla(SCI_DOCUMENTENDEXTEND); break;
    case ecToggleMode: SendScintilla(SCI_EDITTOGGLEOVERTYPE); break;
    case ecCopy: copy(); break;
    case ecCut: cut(); break;
    case ecPaste: paste(); break;
    case ecDeleteChar: SendScintilla(SCI_CLEAR); break;
    case ecDeleteLastChar: SendScintilla(SCI_DELETEBACK); break;
    case ecDeleteLastWord: SendScintilla(SCI_DELWORDLEFT); break;
    case ecUndo: undoStep(); break;
    case ecRedo: redoStep(); break;
    case ecLineBreak: SendScintilla(SCI_NEWLINE); break;
    case ecTab: insertTabBlanks(); break;
    case ecShiftTab: removeTabBlanks(); break;
    case ecContextHelp: break;
    case ecSelectAll: selectAll(true); break;
    case ecBlockIndent: blockIndent(true); break;
    case ecBlockUnindent: blockIndent(false); break;
    case ecInsertLine: {
      // Splits the line at the caret; the caret stays where it is.
      const long pos = caretPos();
      SendScintilla(SCI_INSERTTEXT, pos, "\n");
      SendScintilla(SCI_GOTOPOS, pos);
      break;
    }
    case ecDeleteWord: SendScintilla(SCI_DELWORDRIGHT); break;
    case ecDeleteLine: SendScintilla(SCI_LINEDELETE); break;
    case ecDeleteEOL: SendScintilla(SCI_DELLINERIGHT); break;
    case ecNormalSelect: setSelectionMode(SC_SEL_STREAM); break;
    case ecColumnSelect: setSelectionMode(SC_SEL_RECTANGLE); break;
    case ecLineSelect: setSelectionMode(SC_SEL_LINES); break;
    case ecMatchBracket: {
      // The caret goes onto the bracket that matches the one at (or just before) it.
      long pos = caretPos();
      long match = SendScintilla(SCI_BRACEMATCH, pos, 0L);
      if (match < 0 && pos > 0) match = SendScintilla(SCI_BRACEMATCH, pos - 1, 0L);
      if (match >= 0) SendScintilla(SCI_GOTOPOS, match);
      break;
    }
    default:
      if (command >= ecGotoMarker0 && command <= ecGotoMarker9) {
        gotoMarker(command - ecGotoMarker0);
      } else if (command >= ecSetMarker0 && command <= ecSetMarker9) {
        setMarker(command - ecSetMarker0);
      }
      break;
  }
  settleEdit();
}

void TSynEditView::insertTabBlanks() {
  // Blanks up to the next tab stop; the caret may stand beyond the line end.
  const int tab = tabWidth();
  if (caretAtTextEnd()) {
    // Blanks at the end of the text would be trimmed: only the caret moves.
    const long column = columnOf(caretPos(), caretVirtualSpace());
    placeCaret(lineOfPos(caretPos()), column + tab - column % tab);
    return;
  }
  SendScintilla(SCI_BEGINUNDOACTION);
  if (hasSelectedText()) removeSelectedText();
  const long pos = caretPos();
  const long column = columnOf(pos, caretVirtualSpace());
  const long blanks = tab - column % tab;
  const QByteArray text(int(caretVirtualSpace() + blanks), ' ');
  SendScintilla(SCI_SETEMPTYSELECTION, pos);
  SendScintilla(SCI_REPLACESEL, 0UL, text.constData());
  SendScintilla(SCI_ENDUNDOACTION);
}

void TSynEditView::removeTabBlanks() {
  // Removes the blanks before the caret back to the previous tab stop.
  if (hasSelectedText()) return;
  const long pos = caretPos();
  const int line = lineOfPos(pos);
  const long start = lineStart(line);
  const long virt = caretVirtualSpace();
  const long column = pos - start + virt;
  if (column == 0) return;
  const int tab = tabWidth();
  const long target = ((column - 1) / tab) * tab;
  if (virt > 0 && pos - start <= target) {
    // Only virtual space lies between the stop and the caret.
    SendScintilla(SCI_SETSELECTIONNCARETVIRTUALSPACE, SendScintilla(SCI_GETMAINSELECTION),
                  target - (pos - start));
    SendScintilla(SCI_SETSELECTIONNANCHORVIRTUALSPACE, SendScintilla(SCI_GETMAINSELECTION),
                  target - (pos - start));
    return;
  }
  long from = pos;
  while (from - start > target && SendScintilla(SCI_GETCHARAT, from - 1) == ' ') --from;
  if (from == pos && virt == 0) return;
  SendScintilla(SCI_BEGINUNDOACTION);
  SendScintilla(SCI_SETEMPTYSELECTION, pos);
  if (from < pos) SendScintilla(SCI_DELETERANGE, from, pos - from);
  SendScintilla(SCI_GOTOPOS, from);
  SendScintilla(SCI_ENDUNDOACTION);
}

void TSynEditView::blockIndent(bool indent) {
  int lineFrom, indexFrom, lineTo, indexTo;
  if (hasSelectedText()) {
    getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    if (indexTo == 0 && lineTo > lineFrom) --lineTo;
  } else {
    getCursorPosition(&lineFrom, &indexFrom);
    lineTo = lineFrom;
  }
  const int tab = tabWidth();
  const bool moveCaret = !hasSelectedText();
  long caretShift = 0;
  SendScintilla(SCI_BEGINUNDOACTION);
  for (int l = lineFrom; l <= lineTo; ++l) {
    const long start = lineStart(l);
    if (indent) {
      SendScintilla(SCI_INSERTTEXT, start, QByteArray(tab, ' ').constData());
      caretShift = tab;
    } else {
      long n = 0;
      while (n < tab && SendScintilla(SCI_GETCHARAT, start + n) == ' ') ++n;
      if (n > 0) SendScintilla(SCI_DELETERANGE, start, n);
    }
  }
  SendScintilla(SCI_ENDUNDOACTION);
  // Without a selection the caret moves with the text of its line (deletions before it
  // already move it).
  if (moveCaret && indent) SendScintilla(SCI_GOTOPOS, lineStart(lineFrom) + indexFrom + caretShift);
}

void TSynEditView::moveToPageEdge(bool bottom, bool extend) {
  const long first = SendScintilla(SCI_DOCLINEFROMVISIBLE, SendScintilla(SCI_GETFIRSTVISIBLELINE));
  long target = first;
  if (bottom) target = first + std::max(0L, SendScintilla(SCI_LINESONSCREEN) - 1);
  target = std::min(target, long(physicalLineCount() - 1));
  const long pos = caretPos();
  const long column = pos - lineStart(lineOfPos(pos)) + caretVirtualSpace();
  const long lineLen = lineEndPos(int(target)) - lineStart(int(target));
  const long newPos = lineStart(int(target)) + std::min(column, lineLen);
  const long newVirt = std::max(0L, column - lineLen);
  const long sel = SendScintilla(SCI_GETMAINSELECTION);
  if (extend) {
    SendScintilla(SCI_SETSELECTIONNCARET, sel, newPos);
  } else {
    SendScintilla(SCI_SETSELECTION, newPos, newPos);
    SendScintilla(SCI_SETSELECTIONNANCHORVIRTUALSPACE, sel, newVirt);
  }
  SendScintilla(SCI_SETSELECTIONNCARETVIRTUALSPACE, sel, newVirt);
  SendScintilla(SCI_SCROLLCARET);
}

void TSynEditView::setMarker(int n) {
  const long pos = caretPos();
  const int line = lineOfPos(pos);
  const bool hadHere = SendScintilla(SCI_MARKERGET, long(line)) & (1L << n);
  SendScintilla(SCI_MARKERDELETEALL, long(n));
  // Setting a bookmark on the line that holds it takes it away.
  if (hadHere) return;
  SendScintilla(SCI_MARKERADD, long(line), long(n));
  FBookmarkColumns[n] = pos - lineStart(line) + caretVirtualSpace();
}

void TSynEditView::gotoMarker(int n) {
  const long line = SendScintilla(SCI_MARKERNEXT, 0L, long(1L << n));
  if (line < 0) return;
  const long column = FBookmarkColumns[n];
  const long lineLen = lineEndPos(int(line)) - lineStart(int(line));
  const long pos = lineStart(int(line)) + std::min(column, lineLen);
  SendScintilla(SCI_SETSELECTION, pos, pos);
  const long sel = SendScintilla(SCI_GETMAINSELECTION);
  SendScintilla(SCI_SETSELECTIONNCARETVIRTUALSPACE, sel, std::max(0L, column - lineLen));
  SendScintilla(SCI_SETSELECTIONNANCHORVIRTUALSPACE, sel, std::max(0L, column - lineLen));
  SendScintilla(SCI_SCROLLCARET);
}
