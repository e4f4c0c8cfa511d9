// SPDX-License-Identifier: GPL-3.0-or-later
#include "SynFaultMarks.h"

#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPolygonF>
#include <QToolTip>

#include <algorithm>

#include "SynEdit.h"
#include "SynEditView.h"

namespace {

using Sci = QsciScintillaBase;

// Room for a sign and a pixel on either side of it.
constexpr int SignSize = 11;
constexpr int MarginWidth = SignSize + 4;
// Characters kept in view on either side of a fault that F8 goes to.
constexpr long FaultContext = 4;
const QColor ErrorColor(0xD0, 0x20, 0x20);
const QColor WarningColor(0xE0, 0x98, 0x00);

// A red disc with a white cross for an error, an amber triangle with a "!" for a warning.
QImage Sign(bool warning) {
  QImage image(SignSize, SignSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  if (warning) {
    p.setBrush(WarningColor);
    p.drawPolygon(QPolygonF({{5.5, 0.0}, {11.0, 10.5}, {0.0, 10.5}}));
    // Flat caps keep the stroke and the dot apart: round caps would add 0.7 at each end and close
    // the gap of 1.2 between 7.0 and 8.2.
    p.setPen(QPen(Qt::black, 1.4, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(5.5, 3.5), QPointF(5.5, 7.0));
    p.drawLine(QPointF(5.5, 8.2), QPointF(5.5, 9.6));
  } else {
    p.setBrush(ErrorColor);
    p.drawEllipse(QRectF(0.0, 0.0, SignSize, SignSize));
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.3, 3.3), QPointF(7.7, 7.7));
    p.drawLine(QPointF(7.7, 3.3), QPointF(3.3, 7.7));
  }
  return image;
}

// Scintilla takes colours with red in the low byte, so ErrorColor (D0, 20, 20) becomes 0x2020D0.
long Bgr(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

}  // namespace

TSynFaultMarks::TSynFaultMarks(TSynEdit* editor)
    : QObject(editor),
      TSynEditFeature(editor->view()),
      FEditor(editor),
      FView(editor->view()),
      FMargin(FView->claims().margin(QStringLiteral("fault marks"))),
      FErrorMarker(FView->claims().marker(QStringLiteral("fault marks: error"))),
      FWarningMarker(FView->claims().marker(QStringLiteral("fault marks: warning"))),
      FFoldedErrorMarker(FView->claims().marker(QStringLiteral("fault marks: folded error"))),
      FFoldedWarningMarker(FView->claims().marker(QStringLiteral("fault marks: folded warning"))),
      FErrorIndicator(FView->claims().indicator(QStringLiteral("fault marks: error"))),
      FWarningIndicator(FView->claims().indicator(QStringLiteral("fault marks: warning"))) {
  defineLook();
  FView->viewport()->installEventFilter(this);
  connect(FView, &QsciScintilla::cursorPositionChanged, this, &TSynFaultMarks::caretMoved);
}

// Only lowers the flag. A run of edits thus costs no marker lookups until somebody asks for lines
// again.
void TSynFaultMarks::editAnnounced(long, long, bool) { FGroupLinesValid = false; }

void TSynFaultMarks::textLoaded() {
  FFaults.clear();
  FGroups.clear();
  FGroupLinesValid = false;
  FFolded.clear();
  caretMoved();
}

void TSynFaultMarks::defineLook() {
  // A symbol margin takes the line numbers' background: one gutter, marks and all.
  FView->setMarginType(FMargin, QsciScintilla::SymbolMargin);
  FView->setMarginMarkerMask(FMargin, markerMask() | foldedMask());
  FView->setMarginWidth(FMargin, 0);
  FView->markerDefine(Sign(false), FErrorMarker);
  FView->markerDefine(Sign(true), FWarningMarker);
  // A folded line shows the sign of the faults it hides, as they would show on their own.
  FView->markerDefine(Sign(false), FFoldedErrorMarker);
  FView->markerDefine(Sign(true), FFoldedWarningMarker);
  for (const auto& [indicator, color] :
       {std::pair{FErrorIndicator, ErrorColor}, std::pair{FWarningIndicator, WarningColor}}) {
    FView->SendScintilla(Sci::SCI_INDICSETSTYLE, indicator, long(Sci::INDIC_SQUIGGLEPIXMAP));
    FView->SendScintilla(Sci::SCI_INDICSETFORE, indicator, Bgr(color));
  }
}

void TSynFaultMarks::setMarginShown(bool shown) {
  if (shown == FMarginShown) return;
  FMarginShown = shown;
  FView->setMarginWidth(FMargin, shown ? MarginWidth : 0);
}

void TSynFaultMarks::setDiagnostics(const QList<TDiagnostic>& diagnostics) {
  FView->SendScintilla(Sci::SCI_MARKERDELETEALL, long(FErrorMarker));
  FView->SendScintilla(Sci::SCI_MARKERDELETEALL, long(FWarningMarker));
  FView->SendScintilla(Sci::SCI_MARKERDELETEALL, long(FFoldedErrorMarker));
  FView->SendScintilla(Sci::SCI_MARKERDELETEALL, long(FFoldedWarningMarker));
  FFolded.clear();
  const long length = FView->SendScintilla(Sci::SCI_GETLENGTH);
  for (int indicator : {FErrorIndicator, FWarningIndicator}) {
    FView->SendScintilla(Sci::SCI_SETINDICATORCURRENT, long(indicator));
    FView->SendScintilla(Sci::SCI_INDICATORCLEARRANGE, 0L, length);
  }
  FFaults.clear();
  FGroups.clear();
  FGroupLinesValid = false;

  const int lineCount = FView->physicalLineCount();
  FFaults.reserve(diagnostics.size());
  int currentIndicator = -1;
  for (const TDiagnostic& d : diagnostics) {
    const int line0 = d.Line - 1;
    if (line0 < 0 || line0 >= lineCount) continue;
    // Faults come ordered by line; those of one line share its margin mark.
    const bool sameLine =
        !FGroups.isEmpty() && FFaults[FGroups.last().FirstFault].Diagnostic.Line == d.Line;
    if (!sameLine) FGroups.append({-1, int(FFaults.size()), 0});
    TGroup& group = FGroups.last();
    ++group.FaultCount;
    FFaults.append({d, int(FGroups.size()) - 1});
    if (d.Length > 0) {
      const long start = FView->lineStart(line0);
      const long end = FView->lineEndPos(line0);
      const long from = std::min(end, start + d.Column - 1);
      const long to = std::min(end, from + d.Length);
      const int indicator = d.Warning ? FWarningIndicator : FErrorIndicator;
      if (indicator != currentIndicator) {
        FView->SendScintilla(Sci::SCI_SETINDICATORCURRENT, long(indicator));
        currentIndicator = indicator;
      }
      // The value names the fault, so a tooltip and F8 can tell adjacent underlines apart.
      FView->SendScintilla(Sci::SCI_SETINDICATORVALUE, long(FFaults.size()));
      if (to > from) FView->SendScintilla(Sci::SCI_INDICATORFILLRANGE, from, to - from);
    }
  }
  for (TGroup& group : FGroups) {
    bool error = false;
    for (int i = group.FirstFault; i < group.FirstFault + group.FaultCount; ++i) {
      error = error || !FFaults[i].Diagnostic.Warning;
    }
    const long line0 = FFaults[group.FirstFault].Diagnostic.Line - 1;
    const long marker = error ? FErrorMarker : FWarningMarker;
    group.Handle = int(FView->SendScintilla(Sci::SCI_MARKERADD, line0, marker));
    group.Error = error;
  }
  markFolds();
  caretMoved();
}

int TSynFaultMarks::shownLine(int line0) const {
  // Hidden lines follow the folded line that hides them: the nearest line shown above.
  while (line0 > 0 && !FView->SendScintilla(Sci::SCI_GETLINEVISIBLE, long(line0))) --line0;
  return line0;
}

void TSynFaultMarks::markFolds() {
  // Called before every paint: a fold opens or closes without a notice. With at most a few
  // marked lines this asks Scintilla a few questions, and changes markers only when a fold
  // around a fault changed.
  QList<std::pair<int, bool>> folded;  // folded line, whether an error hides under it
  const QList<int>& lines = groupLines();
  for (int g = 0; g < FGroups.size(); ++g) {
    if (lines[g] < 0 || FView->SendScintilla(Sci::SCI_GETLINEVISIBLE, long(lines[g]))) continue;
    const int line0 = shownLine(lines[g]);
    auto same = std::find_if(folded.begin(), folded.end(),
                             [line0](const auto& f) { return f.first == line0; });
    if (same == folded.end())
      folded.append({line0, FGroups[g].Error});
    else
      same->second = same->second || FGroups[g].Error;
  }
  // The folded sign stands over the line's own: the worst of both.
  for (auto& [line0, error] : folded) {
    for (int g = 0; g < FGroups.size() && !error; ++g)
      error = lines[g] == line0 && FGroups[g].Error;
  }
  if (folded == FFolded) return;
  FFolded = folded;
  FView->SendScintilla(Sci::SCI_MARKERDELETEALL, long(FFoldedErrorMarker));
  FView->SendScintilla(Sci::SCI_MARKERDELETEALL, long(FFoldedWarningMarker));
  for (const auto& [line0, error] : folded) {
    FView->SendScintilla(Sci::SCI_MARKERADD, long(line0),
                         long(error ? FFoldedErrorMarker : FFoldedWarningMarker));
  }
}

const QList<int>& TSynFaultMarks::groupLines() const {
  if (FGroupLinesValid) return FGroupLines;
  FGroupLinesValid = true;
  FGroupLines.clear();
  FGroupLines.reserve(FGroups.size());
  // Marks keep their order while lines move. As long as no two have been pushed onto one
  // line (by deleting the lines between them), the n-th marked line is the n-th group's.
  long line = -1;
  while (FGroupLines.size() <= FGroups.size()) {
    line = FView->SendScintilla(Sci::SCI_MARKERNEXT, line + 1, long(markerMask()));
    if (line < 0) break;
    FGroupLines.append(int(line));
  }
  if (FGroupLines.size() != FGroups.size()) {
    FGroupLines.clear();
    for (const TGroup& group : FGroups) {
      FGroupLines.append(
          int(FView->SendScintilla(Sci::SCI_MARKERLINEFROMHANDLE, long(group.Handle))));
    }
  }
  return FGroupLines;
}

int TSynFaultMarks::faultAt(long position) const {
  for (int indicator : {FErrorIndicator, FWarningIndicator}) {
    const long value = FView->SendScintilla(Sci::SCI_INDICATORVALUEAT, long(indicator), position);
    if (value > 0 && value <= FFaults.size()) return int(value - 1);
  }
  return -1;
}

long TSynFaultMarks::underlineStart(int fault, int line0) const {
  const long indicator = FFaults[fault].Diagnostic.Warning ? FWarningIndicator : FErrorIndicator;
  const long end = FView->lineEndPos(line0);
  for (long pos = FView->lineStart(line0); pos < end;) {
    if (FView->SendScintilla(Sci::SCI_INDICATORVALUEAT, indicator, pos) == fault + 1) return pos;
    const long next = FView->SendScintilla(Sci::SCI_INDICATOREND, indicator, pos);
    if (next <= pos) break;
    pos = next;
  }
  return -1;
}

int TSynFaultMarks::columnOf(int fault, int line0) const {
  const long start = FView->lineStart(line0);
  const long underline = underlineStart(fault, line0);
  if (underline >= 0) return int(underline - start + 1);
  // No underline (left): where the fault was, held within the line as it is now.
  const long length = FView->lineEndPos(line0) - start;
  // A fault from column 40 on a line that now has 12 bytes gives 13, just behind the last byte.
  return int(std::min<long>(FFaults[fault].Diagnostic.Column, length + 1));
}

QList<TFaultPlace> TSynFaultMarks::places() const {
  QList<TFaultPlace> out;
  const QList<int>& lines = groupLines();
  for (int i = 0; i < FFaults.size(); ++i) {
    const int line0 = lines[FFaults[i].Group];
    // Faults whose mark is gone are left out, so an index into the result is not an index into
    // FFaults.
    if (line0 >= 0) out.append({line0 + 1, columnOf(i, line0)});
  }
  return out;
}

QStringList TSynFaultMarks::messagesOnLine(int line) const {
  QStringList out;
  const QList<int>& lines = groupLines();
  for (int g = 0; g < FGroups.size(); ++g) {
    // Goes on after a match, since edits can bring several groups onto one line.
    if (lines[g] != line - 1) continue;
    for (int i = FGroups[g].FirstFault; i < FGroups[g].FirstFault + FGroups[g].FaultCount; ++i) {
      out.append(FFaults[i].Diagnostic.Message);
    }
  }
  return out;
}

QList<TSynFaultMarks::TFaultSpan> TSynFaultMarks::spansOnLine(int line) const {
  QList<TFaultSpan> out;
  const QList<int>& lines = groupLines();
  for (int g = 0; g < FGroups.size(); ++g) {
    if (lines[g] != line - 1) continue;
    for (int i = FGroups[g].FirstFault; i < FGroups[g].FirstFault + FGroups[g].FaultCount; ++i) {
      const long start = underlineStart(i, line - 1);
      if (start < 0) continue;
      const long indicator = FFaults[i].Diagnostic.Warning ? FWarningIndicator : FErrorIndicator;
      const long end = FView->SendScintilla(Sci::SCI_INDICATOREND, indicator, start);
      out.append({start, end - start, FFaults[i].Diagnostic.Message});
    }
  }
  return out;
}

QString TSynFaultMarks::messageAtPosition(long position) const {
  const int fault = faultAt(position);
  return fault >= 0 ? FFaults[fault].Diagnostic.Message : QString();
}

QString TSynFaultMarks::caretMessage() const {
  if (FFaults.isEmpty()) return {};
  const TBufferCoord caret = FEditor->caretXY();
  const int line0 = caret.Line - 1;
  if (!(FView->SendScintilla(Sci::SCI_MARKERGET, long(line0)) & markerMask())) return {};
  int fault = -1;
  const QList<int>& lines = groupLines();
  for (int g = 0; g < FGroups.size(); ++g) {
    if (lines[g] != line0) continue;
    for (int i = FGroups[g].FirstFault; i < FGroups[g].FirstFault + FGroups[g].FaultCount; ++i) {
      if (fault < 0 || columnOf(i, line0) <= caret.Char) fault = i;
    }
  }
  return fault >= 0 ? shown(fault, caret.Line) : QString();
}

QString TSynFaultMarks::shown(int fault, int line) const {
  const TDiagnostic& d = FFaults[fault].Diagnostic;
  const TServerLines numbering = FNumbering ? FNumbering() : TServerLines();
  return numbering.describe(d.Message, line, d.EndOfCode);
}

bool TSynFaultMarks::gotoFault(bool forward) {
  const TBufferCoord caret = FEditor->caretXY();
  const std::optional<TFaultPlace> target = NextFault(places(), {caret.Line, caret.Char}, forward);
  if (!target) return false;
  FNoticeRule.request();
  FEditor->setCaretXY({target->Line, target->Column});
  showFault(target->Line - 1, target->Column);
  // Already there (the only fault): the user asked, so it is said again.
  if (FNoticeRule.requested()) caretMoved();
  return true;
}

void TSynFaultMarks::showFault(int line0, int column) {
  const long lineStart = FView->lineStart(line0);
  const long lineEnd = FView->lineEndPos(line0);
  const long start = std::min(lineEnd, lineStart + column - 1);
  long end = start;
  for (int indicator : {FErrorIndicator, FWarningIndicator}) {
    if (FView->SendScintilla(Sci::SCI_INDICATORVALUEAT, long(indicator), start) > 0)
      end =
          std::max(end, long(FView->SendScintilla(Sci::SCI_INDICATOREND, long(indicator), start)));
  }
  // The caret alone would be kept in view, and the token after it could end beyond the
  // window's edge. The start comes first, should the token be wider than the window.
  FView->SendScintilla(Sci::SCI_SCROLLRANGE, std::min(lineEnd, end + FaultContext),
                       std::max(lineStart, start - FaultContext));
}

void TSynFaultMarks::caretMoved() {
  const QString message = caretMessage();
  const bool spoken = FNoticeRule.caretAt(FEditor->caretXY().Line) && !message.isEmpty();
  if (message == FCaretMessage && !spoken) return;
  FCaretMessage = message;
  emit caretMessageChanged(message, spoken);
}

bool TSynFaultMarks::showToolTip(const QHelpEvent* help) {
  const QPoint at = help->pos();
  long marginsEnd = 0;
  long marginStart = 0;
  const long margins = FView->SendScintilla(Sci::SCI_GETMARGINS);
  for (int m = 0; m < margins; ++m) {
    if (m == FMargin) marginStart = marginsEnd;
    marginsEnd += FView->SendScintilla(Sci::SCI_GETMARGINWIDTHN, long(m));
  }
  const long textStart = marginsEnd + FView->SendScintilla(Sci::SCI_GETMARGINLEFT);
  QString text;
  if (at.x() >= marginStart &&
      at.x() < marginStart + FView->SendScintilla(Sci::SCI_GETMARGINWIDTHN, long(FMargin))) {
    // The line at this height, if the text reaches down here.
    const long pos = FView->SendScintilla(Sci::SCI_POSITIONFROMPOINT, textStart, long(at.y()));
    const int line0 = FView->lineOfPos(pos);
    const long top =
        FView->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0UL, FView->lineStart(line0));
    const long height = FView->SendScintilla(Sci::SCI_TEXTHEIGHT, long(line0));
    if (at.y() >= top && at.y() < top + height) {
      QStringList messages;
      const QList<int>& lines = groupLines();
      // The faults of the line, and those that a fold on it hides, on their own lines.
      for (int g = 0; g < FGroups.size(); ++g) {
        if (lines[g] < 0 || shownLine(lines[g]) != line0) continue;
        for (int i = FGroups[g].FirstFault; i < FGroups[g].FirstFault + FGroups[g].FaultCount; ++i)
          messages.append(shown(i, lines[g] + 1));
      }
      text = messages.join(QLatin1Char('\n'));
    }
  } else if (at.x() >= textStart) {
    const long pos =
        FView->SendScintilla(Sci::SCI_CHARPOSITIONFROMPOINTCLOSE, long(at.x()), long(at.y()));
    const int fault = pos >= 0 ? faultAt(pos) : -1;
    if (fault >= 0) text = shown(fault, FView->lineOfPos(pos) + 1);
  }
  if (text.isEmpty()) {
    QToolTip::hideText();
    return false;
  }
  // Messages are plain text: never let the tooltip read them as markup.
  QString html = QStringLiteral("<p style='white-space:pre'>");
  html += text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
  html += QStringLiteral("</p>");
  QToolTip::showText(help->globalPos(), html, FView->viewport());
  return true;
}

bool TSynFaultMarks::eventFilter(QObject* watched, QEvent* event) {
  // The type first: the viewport also has events while the view is being destroyed, when
  // FView is a scroll area no more.
  if (event->type() == QEvent::Paint && !FGroups.isEmpty() && watched == FView->viewport())
    markFolds();
  if (event->type() == QEvent::ToolTip && watched == FView->viewport()) {
    if (!showToolTip(static_cast<QHelpEvent*>(event))) event->ignore();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

bool TSynFaultMarks::keyFilter(QKeyEvent* key) {
  // Some platforms set the keypad flag on function keys, and it must not make F8 look modified.
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  if (key->key() != Qt::Key_F8 || (mods != Qt::NoModifier && mods != Qt::ShiftModifier))
    return false;
  // Accepted for every event type: accepting a ShortcutOverride makes Qt deliver the key as a
  // press instead of firing a shortcut. The caret moves on the press alone.
  key->accept();
  if (key->type() == QEvent::KeyPress) gotoFault(mods == Qt::NoModifier);
  return true;
}
