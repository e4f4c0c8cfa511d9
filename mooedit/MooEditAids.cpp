// SPDX-License-Identifier: GPL-3.0-or-later
#include "MooEditAids.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScreen>

#include <algorithm>
#include <cstring>
#include <limits>

#include "MooBlockMatch.h"
#include "MooCallTip.h"
#include "MooCompletion.h"
#include "MooFoldModel.h"
#include "SynEditView.h"

namespace {

using Sci = QsciScintillaBase;

// Fold margin colours: the gutter's blue, with the fold markers drawn in white on it.
const QColor GutterColor(0x3A, 0x6E, 0xA5);
constexpr int FoldMarginWidth = 12;
// Scintilla keeps fold levels in 12 bits above a base of 0x400.
constexpr int MaxFoldDepth = 0xFFF - Sci::SC_FOLDLEVELBASE;

// The view's lines one at a time, through QScintilla's messages.
class ViewLines final : public mooaids::LineSource {
public:
  explicit ViewLines(TSynEditView* view) : FView(view) {}
  int lineCount() const override { return FView->physicalLineCount(); }
  std::string_view line(int index) const override {
    const long from = FView->lineStart(index);
    const long to = FView->lineEndPos(index);
    if (to <= from) return {};
    const auto* text = reinterpret_cast<const char*>(
        FView->SendScintilla(Sci::SCI_GETRANGEPOINTER, from, to - from));
    return {text, size_t(to - from)};
  }

private:
  TSynEditView* FView;
};

// The whole buffer at once, for passes over every line: no message per line, and the
// lines read in order cost one search for the next line break each.
class BufferLines final : public mooaids::LineSource {
public:
  explicit BufferLines(TSynEditView* view)
      : FLength(view->SendScintilla(Sci::SCI_GETLENGTH)),
        FText(reinterpret_cast<const char*>(view->SendScintilla(Sci::SCI_GETCHARACTERPOINTER))),
        FCount(view->physicalLineCount()),
        FView(view) {}
  int lineCount() const override { return FCount; }
  std::string_view line(int index) const override {
    if (index != FNextIndex) {
      FNextIndex = index;
      FNextPos = FView->lineStart(index);
    }
    const char* start = FText + FNextPos;
    const auto* lf = static_cast<const char*>(std::memchr(start, '\n', size_t(FLength - FNextPos)));
    const long end = lf ? long(lf - FText) : FLength;
    FNextPos = end + 1;
    ++FNextIndex;
    return {start, size_t(end - (start - FText))};
  }

private:
  long FLength;
  const char* FText;
  int FCount;
  TSynEditView* FView;
  mutable int FNextIndex = 0;
  mutable long FNextPos = 0;
};

QByteArray ToDocumentBytes(const std::string& utf8) {
  // The document is 8-bit text shown as Latin-1; the table's texts are UTF-8.
  return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).toLatin1();
}

}  // namespace

TMooEditAids::TMooEditAids(TSynEditView* view)
    : QObject(nullptr),
      TSynEditFeature(view),
      FView(view),
      FFoldMargin(view->claims().margin(QStringLiteral("MOO folds"))),
      FMatchIndicator(view->claims().indicator(QStringLiteral("MOO block words"))),
      FUnmatchedIndicator(view->claims().indicator(QStringLiteral("MOO block words: unmatched"))),
      FFolds(std::make_unique<mooaids::FoldModel>()) {
  // Fold margin: beside the line numbers, after the margins claimed before it (the fault
  // marks' in the window).
  FView->SendScintilla(Sci::SCI_SETMARGINTYPEN, FFoldMargin, long(Sci::SC_MARGIN_SYMBOL));
  FView->SendScintilla(Sci::SCI_SETMARGINMASKN, FFoldMargin, long(Sci::SC_MASK_FOLDERS));
  FView->SendScintilla(Sci::SCI_SETMARGINSENSITIVEN, FFoldMargin, 1L);
  FView->SendScintilla(Sci::SCI_SETMARGINWIDTHN, FFoldMargin, long(FoldMarginWidth));
  FView->SendScintilla(Sci::SCI_SETFOLDMARGINCOLOUR, 1UL, GutterColor);
  FView->SendScintilla(Sci::SCI_SETFOLDMARGINHICOLOUR, 1UL, GutterColor);
  const struct {
    int marker;
    int symbol;
  } markers[] = {
      {Sci::SC_MARKNUM_FOLDEROPEN, Sci::SC_MARK_BOXMINUS},
      {Sci::SC_MARKNUM_FOLDER, Sci::SC_MARK_BOXPLUS},
      {Sci::SC_MARKNUM_FOLDERSUB, Sci::SC_MARK_VLINE},
      {Sci::SC_MARKNUM_FOLDERTAIL, Sci::SC_MARK_LCORNER},
      {Sci::SC_MARKNUM_FOLDEREND, Sci::SC_MARK_BOXPLUSCONNECTED},
      {Sci::SC_MARKNUM_FOLDEROPENMID, Sci::SC_MARK_BOXMINUSCONNECTED},
      {Sci::SC_MARKNUM_FOLDERMIDTAIL, Sci::SC_MARK_TCORNER},
  };
  for (const auto& m : markers) {
    FView->SendScintilla(Sci::SCI_MARKERDEFINE, m.marker, long(m.symbol));
    FView->SendScintilla(Sci::SCI_MARKERSETFORE, m.marker, GutterColor);
    FView->SendScintilla(Sci::SCI_MARKERSETBACK, m.marker, QColor(Qt::white));
  }
  // Folding is driven from the fold model, never from Scintilla's own fold commands:
  // those scan its fold levels, and a scan of levels makes Scintilla colour every line it
  // passes. Scintilla gets levels only for the lines on screen, which is all its margin
  // draws.
  FView->SendScintilla(Sci::SCI_SETFOLDFLAGS, long(Sci::SC_FOLDFLAG_LINEAFTER_CONTRACTED));

  // Block-word marks: a box behind the words, blue for a whole block, red for a block
  // that lacks its opening or closing word.
  const struct {
    int indicator;
    QColor colour;
  } indicators[] = {{FMatchIndicator, QColor(0, 0, 255)}, {FUnmatchedIndicator, QColor(255, 0, 0)}};
  for (const auto& i : indicators) {
    FView->SendScintilla(Sci::SCI_INDICSETSTYLE, i.indicator, long(Sci::INDIC_STRAIGHTBOX));
    FView->SendScintilla(Sci::SCI_INDICSETFORE, i.indicator, i.colour);
    FView->SendScintilla(Sci::SCI_INDICSETALPHA, i.indicator, 40L);
    FView->SendScintilla(Sci::SCI_INDICSETOUTLINEALPHA, i.indicator, 160L);
    FView->SendScintilla(Sci::SCI_INDICSETUNDER, i.indicator, 1L);
  }
  FView->SendScintilla(Sci::SCI_CALLTIPSETFOREHLT, QColor(0, 0, 128));

  connect(FView, &QsciScintillaBase::SCN_UPDATEUI, this, &TMooEditAids::onUpdateUi);
  connect(FView, &QsciScintillaBase::SCN_CHARADDED, this, &TMooEditAids::onCharAdded);
  connect(FView, &QsciScintillaBase::SCN_MARGINCLICK, this, &TMooEditAids::onMarginClicked);
  connect(FView, &QsciScintillaBase::SCN_NEEDSHOWN, this, &TMooEditAids::onNeedShown);
  connect(FView, &QsciScintillaBase::SCN_PAINTED, this, &TMooEditAids::pushVisibleLevels);
  FScanTimer.setSingleShot(true);
  connect(&FScanTimer, &QTimer::timeout, this, &TMooEditAids::scanFolds);
  resetFolds();
}

TMooEditAids::~TMooEditAids() {
  clearMarks();
  FView->SendScintilla(Sci::SCI_CALLTIPCANCEL);
  FView->SendScintilla(Sci::SCI_AUTOCCANCEL);
  // Every line shown again, and no line left a fold header.
  showAllLines();
  const int lines = FView->physicalLineCount();
  for (int l = 0; l < lines; ++l) {
    if (FView->SendScintilla(Sci::SCI_GETFOLDLEVEL, l) != Sci::SC_FOLDLEVELBASE)
      FView->SendScintilla(Sci::SCI_SETFOLDLEVEL, l, long(Sci::SC_FOLDLEVELBASE));
  }
  FView->SendScintilla(Sci::SCI_SETMARGINWIDTHN, FFoldMargin, 0L);
  FView->SendScintilla(Sci::SCI_SETMARGINMASKN, FFoldMargin, 0L);
  FView->SendScintilla(Sci::SCI_SETMARGINSENSITIVEN, FFoldMargin, 0L);
}

void TMooEditAids::pushLevel(int line) {
  if (line < 0 || line >= FFolds->lineCount()) return;
  long level = Sci::SC_FOLDLEVELBASE + std::min(FFolds->level(line), MaxFoldDepth);
  if (FFolds->isHeader(line)) level |= Sci::SC_FOLDLEVELHEADERFLAG;
  // Scintilla ignores a level that does not change.
  FView->SendScintilla(Sci::SCI_SETFOLDLEVEL, line, level);
}

void TMooEditAids::visibleLines(int& first, int& last) const {
  const long top = FView->SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
  const long bottom = top + FView->SendScintilla(Sci::SCI_LINESONSCREEN);
  first = int(FView->SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE, top));
  last = int(FView->SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE, bottom));
}

void TMooEditAids::pushVisibleLevels() {
  applyPendingEdit();
  // The margin draws a line's marker from its own level and the next line's.
  const long top = FView->SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
  const long bottom = top + FView->SendScintilla(Sci::SCI_LINESONSCREEN);
  int previous = -2;
  for (long display = top; display <= bottom; ++display) {
    const int line = int(FView->SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE, display));
    if (line == previous || line >= FFolds->lineCount()) break;
    pushLevel(line);
    pushLevel(line + 1);
    previous = line;
  }
}

namespace {

// The whole text as Scintilla holds it.
std::string_view BufferText(TSynEditView* view) {
  const long length = view->SendScintilla(Sci::SCI_GETLENGTH);
  const auto* text =
      reinterpret_cast<const char*>(view->SendScintilla(Sci::SCI_GETCHARACTERPOINTER));
  return {text, size_t(length)};
}

// Lines summed up at once: a verb of this size is done before anything is painted.
constexpr int ScanAtOnce = 8192;
// Lines summed up between two looks at the clock, and the time one step may take before
// the window's events have their turn.
constexpr int ScanBatch = 4096;
constexpr qint64 ScanStepNs = 4'000'000;

}  // namespace

void TMooEditAids::resetFolds() {
  FScanTimer.stop();
  FFolds->begin(FView->physicalLineCount());
  // The first screen's lines (a top line scrolled further down counts too) and their
  // levels before the first paint: a level set once the text is on screen paints all of
  // it again. The rest follows between the window's events. The screen is measured in
  // the styles' own fonts, not in those they had before.
  FView->ensureFonts();
  const long top = FView->SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
  const long textHeight = std::max(1L, long(FView->SendScintilla(Sci::SCI_TEXTHEIGHT, 0L)));
  const long rows = std::max(long(FView->SendScintilla(Sci::SCI_LINESONSCREEN)),
                             long(FView->screen()->size().height()) / textHeight + 1);
  const long firstScreen = FView->SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE, top + rows) + 2;
  FFolds->scanMore(BufferText(FView), int(std::max<long>(ScanAtOnce, firstScreen)));
  // The margin draws a line's marker from its own level and the next line's.
  for (int l = int(FView->SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE, top)); l <= firstScreen; ++l)
    pushLevel(l);
  if (!FFolds->complete()) FScanTimer.start(0);
}

void TMooEditAids::scanFolds() {
  QElapsedTimer clock;
  clock.start();
  const std::string_view text = BufferText(FView);
  while (!FFolds->scanMore(text, ScanBatch)) {
    if (clock.nsecsElapsed() > ScanStepNs) {
      FScanTimer.start(0);
      return;
    }
  }
  // What waited for the whole text: the levels of the lines on screen, the block marks.
  pushVisibleLevels();
  markBlock();
}

void TMooEditAids::finishFolds() {
  if (FFolds->complete()) return;
  FScanTimer.stop();
  FFolds->scanMore(BufferText(FView), std::numeric_limits<int>::max());
  pushVisibleLevels();
}

void TMooEditAids::textLoaded() {
  FPendingEdit.reset();
  clearMarks();
  endCallTip();
  // A new text starts with nothing folded.
  showAllLines();
  resetFolds();
}

void TMooEditAids::editAnnounced(long position, long length, bool inserting) {
  // The model takes edits once it holds the whole text as it was before this one.
  finishFolds();
  // The edit announced before this one is complete by now.
  applyPendingEdit();
  const int first = FView->lineOfPos(position);
  const int oldLines = inserting ? 1 : 1 + FView->lineOfPos(position + length) - first;
  FPendingEdit = PendingEdit{first, oldLines, FView->physicalLineCount()};
}

void TMooEditAids::applyPendingEdit() {
  if (!FPendingEdit) return;
  const PendingEdit edit = *FPendingEdit;
  FPendingEdit.reset();
  const int newLines = edit.OldLines + FView->physicalLineCount() - edit.LinesBefore;
  if (newLines < 1) {
    resetFolds();
    return;
  }
  const ViewLines lines(FView);
  const mooaids::FoldModel::Changed changed =
      FFolds->update(lines, edit.First, edit.OldLines, newLines);
  if (FFolds->lineCount() != FView->physicalLineCount()) {
    // Out of step (an edit that raised no event): start again from the text.
    resetFolds();
    return;
  }
  if (changed.empty()) return;
  // A folded line that no longer heads a block shows what it hid.
  for (long h = FView->SendScintilla(Sci::SCI_CONTRACTEDFOLDNEXT, changed.first);
       h >= 0 && h <= changed.last; h = FView->SendScintilla(Sci::SCI_CONTRACTEDFOLDNEXT, h + 1)) {
    if (!FFolds->isHeader(int(h))) showHiddenAfter(int(h));
  }
  // Lines on screen get their levels now; the others when they come into view.
  int top, bottom;
  visibleLines(top, bottom);
  for (int l = std::max(changed.first, top - 1); l <= std::min(changed.last, bottom + 1); ++l)
    pushLevel(l);
}

void TMooEditAids::onMarginClicked(int position, int, int margin) {
  applyPendingEdit();
  if (margin != FFoldMargin) return;
  finishFolds();
  const int line = FView->lineOfPos(position);
  if (line >= FFolds->lineCount() || !FFolds->isHeader(line)) return;
  if (FView->SendScintilla(Sci::SCI_GETFOLDEXPANDED, line)) {
    const int end = FFolds->foldEnd(line);
    if (end <= line) return;
    FView->SendScintilla(Sci::SCI_SETFOLDEXPANDED, line, 0L);
    FView->SendScintilla(Sci::SCI_HIDELINES, line + 1, long(end));
  } else {
    unfold(line);
  }
}

void TMooEditAids::unfold(int header) {
  FView->SendScintilla(Sci::SCI_SETFOLDEXPANDED, header, 1L);
  // The lines of the fold come back, except those that a folded inner block holds.
  const int end = FFolds->foldEnd(header);
  int line = header + 1;
  while (line <= end) {
    const int from = line;
    while (line <= end &&
           !(FFolds->isHeader(line) && !FView->SendScintilla(Sci::SCI_GETFOLDEXPANDED, line)))
      ++line;
    const int to = std::min(line, end);
    FView->SendScintilla(Sci::SCI_SHOWLINES, from, long(to));
    if (line <= end) line = FFolds->foldEnd(line) + 1;
  }
}

void TMooEditAids::showHiddenAfter(int header) {
  FView->SendScintilla(Sci::SCI_SETFOLDEXPANDED, header, 1L);
  const int count = FView->physicalLineCount();
  int end = header + 1;
  while (end < count && !FView->SendScintilla(Sci::SCI_GETLINEVISIBLE, end)) ++end;
  if (end > header + 1) FView->SendScintilla(Sci::SCI_SHOWLINES, header + 1, long(end - 1));
}

void TMooEditAids::showLine(int line) {
  if (FView->SendScintilla(Sci::SCI_GETLINEVISIBLE, line)) return;
  finishFolds();
  for (int header : FFolds->foldHeadersAround(line)) {
    if (!FView->SendScintilla(Sci::SCI_GETFOLDEXPANDED, header)) unfold(header);
  }
  if (FView->SendScintilla(Sci::SCI_GETLINEVISIBLE, line)) return;
  // Hidden where the model sees no fold (the text changed under a fold): show the run.
  int from = line;
  while (from > 0 && !FView->SendScintilla(Sci::SCI_GETLINEVISIBLE, from - 1)) --from;
  if (from > 0)
    showHiddenAfter(from - 1);
  else
    FView->SendScintilla(Sci::SCI_SHOWLINES, 0L, long(line));
}

void TMooEditAids::showAllLines() {
  for (long h = FView->SendScintilla(Sci::SCI_CONTRACTEDFOLDNEXT, 0L); h >= 0;
       h = FView->SendScintilla(Sci::SCI_CONTRACTEDFOLDNEXT, h + 1))
    FView->SendScintilla(Sci::SCI_SETFOLDEXPANDED, h, 1L);
  const int count = FView->physicalLineCount();
  if (FView->SendScintilla(Sci::SCI_VISIBLEFROMDOCLINE, count - 1) != count - 1)
    FView->SendScintilla(Sci::SCI_SHOWLINES, 0L, long(count - 1));
}

void TMooEditAids::onNeedShown(int position, int length) {
  applyPendingEdit();
  // An edit touches these lines: hidden ones are shown first.
  const int first = FView->lineOfPos(position);
  const int last = FView->lineOfPos(position + length);
  const long visibleFirst = FView->SendScintilla(Sci::SCI_VISIBLEFROMDOCLINE, first);
  const long visibleLast = FView->SendScintilla(Sci::SCI_VISIBLEFROMDOCLINE, last);
  if (visibleLast - visibleFirst == last - first &&
      FView->SendScintilla(Sci::SCI_GETLINEVISIBLE, first))
    return;
  for (int l = first; l <= last; ++l) showLine(l);
}

void TMooEditAids::showLinesAtSelection() {
  // A caret or selection end that lands in a folded block (a search, a bookmark) unfolds
  // it; moving with the keys never does, since hidden lines are skipped.
  const int caretLine = FView->lineOfPos(FView->caretPos());
  const int anchorLine = FView->lineOfPos(FView->anchorPos());
  const bool caretHidden = !FView->SendScintilla(Sci::SCI_GETLINEVISIBLE, caretLine);
  showLine(anchorLine);
  showLine(caretLine);
  if (caretHidden) FView->SendScintilla(Sci::SCI_SCROLLCARET);
}

void TMooEditAids::clearMarks() {
  for (int indicator : {FMatchIndicator, FUnmatchedIndicator}) {
    FView->SendScintilla(Sci::SCI_SETINDICATORCURRENT, indicator);
    for (const Mark& m : FMarks)
      FView->SendScintilla(Sci::SCI_INDICATORCLEARRANGE, m.position, m.length);
  }
  FMarks.clear();
}

void TMooEditAids::markBlock() {
  // Matching walks the fold model; the marks come when it holds the whole text.
  if (!FFolds->complete()) return;
  std::vector<Mark> marks;
  int indicator = FMatchIndicator;
  const long caret = FView->caretPos();
  if (caret == FView->anchorPos() && FView->caretVirtualSpace() == 0) {
    const int line = FView->lineOfPos(caret);
    const long lineStart = FView->lineStart(line);
    const mooaids::BlockMatch match =
        mooaids::matchBlock(ViewLines(FView), line, int(caret - lineStart), FFolds.get());
    if (!match.complete) indicator = FUnmatchedIndicator;
    for (const mooaids::BlockWordPlace& w : match.words)
      marks.push_back(Mark{FView->lineStart(w.line) + w.start, w.length});
  }
  // Setting marks repaints, and a repaint reports the view again: leave equal marks be.
  const bool same = marks.size() == FMarks.size() &&
                    std::equal(marks.begin(), marks.end(), FMarks.begin(),
                               [](const Mark& a, const Mark& b) {
                                 return a.position == b.position && a.length == b.length;
                               }) &&
                    (marks.empty() || FView->SendScintilla(Sci::SCI_INDICATORVALUEAT, indicator,
                                                           marks.front().position) != 0);
  if (same) return;
  clearMarks();
  FView->SendScintilla(Sci::SCI_SETINDICATORCURRENT, indicator);
  for (const Mark& m : marks)
    FView->SendScintilla(Sci::SCI_INDICATORFILLRANGE, m.position, m.length);
  FMarks = std::move(marks);
}

void TMooEditAids::onCharAdded(int ch) {
  applyPendingEdit();
  if (ch == '(') showCallTip();
}

mooparser::lexical::TextState TMooEditAids::entryState(int line) {
  finishFolds();
  applyPendingEdit();
  return line < FFolds->lineCount() ? FFolds->entryState(line) : mooaids::TextState::Code;
}

void TMooEditAids::showCallTip() {
  const long caret = FView->caretPos();
  const int line = FView->lineOfPos(caret);
  const long lineStart = FView->lineStart(line);
  const int column = int(caret - lineStart);
  const mooaids::CallContext context =
      mooaids::callContextAt(ViewLines(FView).line(line), column, entryState(line));
  // Only the "(" just typed opens a tip: not one inside a string, nor an older call's.
  if (!context.function || context.paren != column - 1) return;
  FTipCalls.push_back(lineStart + context.paren);
  showCallTipFor(lineStart, context);
}

void TMooEditAids::showCallTipFor(long lineStart, const mooaids::CallContext& context) {
  const mooaids::CallTip tip = mooaids::callTip(*context.function, context.argument);
  FView->SendScintilla(Sci::SCI_CALLTIPSHOW, lineStart + context.nameStart,
                       ToDocumentBytes(tip.text).constData());
  FView->SendScintilla(Sci::SCI_CALLTIPSETHLT, tip.highlightStart, long(tip.highlightEnd));
  FTipShown = lineStart + context.paren;
  FTipArgument = context.argument;
  FTipUnderList = false;
}

void TMooEditAids::endCallTip() {
  FView->SendScintilla(Sci::SCI_CALLTIPCANCEL);
  FTipCalls.clear();
  FTipShown = -1;
  FTipUnderList = false;
}

void TMooEditAids::followCallTip() {
  if (FTipCalls.empty()) return;
  if (FView->SendScintilla(Sci::SCI_AUTOCACTIVE)) return;  // back when the list is gone
  if (!FTipUnderList && !FView->SendScintilla(Sci::SCI_CALLTIPACTIVE)) {
    // Closed by the view (a key that leaves the call, a click): the tip stays away.
    endCallTip();
    return;
  }
  const long caret = FView->caretPos();
  const int line = FView->lineOfPos(caret);
  const long lineStart = FView->lineStart(line);
  const mooaids::CallContext context =
      mooaids::callContextAt(ViewLines(FView).line(line), int(caret - lineStart), entryState(line));
  const auto call = context.function
                        ? std::find(FTipCalls.begin(), FTipCalls.end(), lineStart + context.paren)
                        : FTipCalls.end();
  if (call == FTipCalls.end()) {
    // The caret left the calls: the outer ")" was typed, or it moved away.
    endCallTip();
    return;
  }
  // Calls after this one have been closed.
  FTipCalls.erase(call + 1, FTipCalls.end());
  if (FTipUnderList || FTipShown != *call) {
    showCallTipFor(lineStart, context);
  } else if (context.argument != FTipArgument) {
    const mooaids::CallTip tip = mooaids::callTip(*context.function, context.argument);
    FView->SendScintilla(Sci::SCI_CALLTIPSETHLT, tip.highlightStart, long(tip.highlightEnd));
    FTipArgument = context.argument;
  }
}

void TMooEditAids::onUpdateUi(int updated) {
  applyPendingEdit();
  pushVisibleLevels();
  if (updated & Sci::SC_UPDATE_SELECTION) showLinesAtSelection();
  if (updated & (Sci::SC_UPDATE_SELECTION | Sci::SC_UPDATE_CONTENT)) {
    markBlock();
    followCallTip();
  }
}

void TMooEditAids::complete() {
  FView->SendScintilla(Sci::SCI_AUTOCCANCEL);
  const long caret = FView->caretPos();
  if (caret != FView->anchorPos()) return;
  const int line = FView->lineOfPos(caret);
  const long lineStart = FView->lineStart(line);
  const std::string_view text = ViewLines(FView).line(line);
  const int column = FView->caretVirtualSpace() > 0 ? int(text.size()) : int(caret - lineStart);
  const int start =
      FView->caretVirtualSpace() > 0 ? column : mooaids::wordStartBefore(text, column);
  int end = column;
  while (end < int(text.size()) &&
         mooaids::detail::kChars.identifier[static_cast<unsigned char>(text[size_t(end)])])
    ++end;
  const std::string prefix(text.substr(size_t(start), size_t(column - start)));
  const std::vector<std::string> candidates = mooaids::completionCandidates(
      prefix, mooaids::documentWords(BufferLines(FView), line, start, end));
  if (candidates.empty()) return;
  // Showing the list closes the tip; it comes back once a word is chosen.
  if (!FTipCalls.empty() && FView->SendScintilla(Sci::SCI_CALLTIPACTIVE)) FTipUnderList = true;
  if (candidates.size() == 1) {
    FView->SendScintilla(Sci::SCI_SETSELECTION, lineStart + start, caret);
    FView->SendScintilla(Sci::SCI_REPLACESEL, uintptr_t(0), candidates.front().c_str());
    return;
  }
  std::string list;
  for (const std::string& c : candidates) {
    if (!list.empty()) list += ' ';
    list += c;
  }
  FView->SendScintilla(Sci::SCI_AUTOCSETSEPARATOR, long(' '));
  FView->SendScintilla(Sci::SCI_AUTOCSETIGNORECASE, 1L);
  FView->SendScintilla(Sci::SCI_AUTOCSETCASEINSENSITIVEBEHAVIOUR,
                       long(Sci::SC_CASEINSENSITIVEBEHAVIOUR_IGNORECASE));
  FView->SendScintilla(Sci::SCI_AUTOCSETORDER, long(Sci::SC_ORDER_PERFORMSORT));
  FView->SendScintilla(Sci::SCI_AUTOCSETAUTOHIDE, 1L);
  FView->SendScintilla(Sci::SCI_AUTOCSETCHOOSESINGLE, 0L);
  FView->SendScintilla(Sci::SCI_AUTOCSETMAXHEIGHT, 10L);
  FView->SendScintilla(Sci::SCI_AUTOCSHOW, long(column - start), list.c_str());
}

bool TMooEditAids::keyFilter(QKeyEvent* key) {
  if (key->type() != QEvent::KeyPress) return false;
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  if (key->key() == Qt::Key_Space && mods == Qt::ControlModifier) {
    complete();
    return true;
  }
  if (mods != Qt::NoModifier) return false;
  const bool list = FView->SendScintilla(Sci::SCI_AUTOCACTIVE);
  if (key->key() == Qt::Key_Escape) {
    if (list) {
      FView->SendScintilla(Sci::SCI_AUTOCCANCEL);
      followCallTip();
      return true;
    }
    if (FView->SendScintilla(Sci::SCI_CALLTIPACTIVE)) {
      endCallTip();
      return true;
    }
    return false;
  }
  if (key->key() == Qt::Key_Tab && list) {
    // The list takes Tab as it takes Enter: it inserts the chosen word.
    FView->SendScintilla(Sci::SCI_TAB);
    return true;
  }
  return false;
}
