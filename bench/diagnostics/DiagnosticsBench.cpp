// SPDX-License-Identifier: GPL-3.0-or-later
// What checks while typing cost the user, in a 20,000-line verb:
//   keys      keystroke to repaint (an insert or a delete, its restyle and the paint of the
//             view), with live checks on and off, in rounds that alternate the two. With
//             checks on, every burst of keys is followed by a check that is under way in
//             the helper while the next burst is typed.
//   check     the checks' own cost on the window's thread: taking the lines, and applying
//             the faults of an answer; and the time the helper takes for one answer.
//   marks     applying the marks of 10,000 faults, and finding them again after an edit.
//
//   tolmar-diagnostics-bench [keys|check|marks|all] [ROUNDS]
// Runs beside tolmar-editor, with parser.so and tolmar-validator-host next to it. Under
// valgrind --tool=callgrind, the functions typeBurstChecksOn / typeBurstChecksOff hold the
// keys of each mode (use --toggle-collect for instruction counts).

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "GeneratedVerb.h"
#include "LiveCheck.h"
#include "MooEditAids.h"
#include "SynDiagnostics.h"
#include "SynEdit.h"
#include "SynEditView.h"
#include "SynFaultMarks.h"
#include "SynHighlighterLambdaMOO.h"
#include "ValidatorClient.h"

namespace {

constexpr int VerbLines = 20000;
constexpr int BurstKeys = 20;

QList<QByteArray> BenchVerb() {
  QList<QByteArray> lines{"@program #1:bench this none this"};
  for (const std::string& line : generatedVerb(VerbLines - 2))
    lines.append(QByteArray::fromStdString(line));
  lines.append(".");
  // One fault in view, so every check has marks to apply.
  lines[12] = "  x = ;";
  return lines;
}

struct Stats {
  double Median = 0;
  double P99 = 0;
  double Max = 0;
};

Stats Summarize(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  if (v.empty()) return {};
  return {v[v.size() / 2], v[std::min(v.size() - 1, size_t(double(v.size()) * 0.99))], v.back()};
}

void SendKey(QWidget* to, int key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(to, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(to, &release);
}

// One key: an 'a' typed or taken back, then the paint the user waits for.
double TimedKey(TSynEditView* view, int i) {
  QElapsedTimer t;
  t.start();
  if (i % 2 == 0)
    SendKey(view, Qt::Key_A, QStringLiteral("a"));
  else
    SendKey(view, Qt::Key_Backspace);
  view->viewport()->repaint();
  return double(t.nsecsElapsed()) / 1e6;
}

[[gnu::noipa]] void typeBurstChecksOn(TSynEditView* view, std::vector<double>& out) {
  for (int i = 0; i < BurstKeys; ++i) out.push_back(TimedKey(view, i));
}

[[gnu::noipa]] void typeBurstChecksOff(TSynEditView* view, std::vector<double>& out) {
  for (int i = 0; i < BurstKeys; ++i) out.push_back(TimedKey(view, i));
}

template <typename Condition>
bool WaitFor(Condition done, int ms = 30000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
  return true;
}

struct Window {
  Window() : diagnostics(&editor, nullptr, nullptr) {
    editor.resize(900, 700);
    editor.setHighlighter(&highlighter);
    // Attached with the colouring, as the window does.
    aids = std::make_unique<TMooEditAids>(editor.view());
    editor.setFontName(QStringLiteral("Courier New"));
    editor.setLines(BenchVerb());
    TValidatorClient* client = diagnostics.liveCheck()->client();
    client->setHelper(TValidatorClient::DefaultHelperPath());
    diagnostics.setLibrary(TValidatorClient::DefaultLibraryPath());
    editor.show();
    // Painting starts once the window is on the screen.
    WaitFor([this] { return editor.windowHandle() && editor.windowHandle()->isExposed(); });
    editor.setCaretXY({14, 5});
  }
  TSynLambdaMOOSyn highlighter;
  TSynEdit editor;
  TSynDiagnostics diagnostics;
  std::unique_ptr<TMooEditAids> aids;
};

void Keys(int rounds) {
  Window w;
  TSynEditView* view = w.editor.view();
  TLiveCheck* live = w.diagnostics.liveCheck();
  w.diagnostics.setColouring(true);
  if (!WaitFor([&] { return live->active() && !live->pending(); })) {
    std::printf("no validator library beside the benchmark: nothing to compare\n");
    return;
  }
  std::vector<double> on, off;
  int checksUnderWay = 0;
  for (int r = 0; r < rounds; ++r) {
    w.diagnostics.setColouring(true);
    for (int b = 0; b < 5; ++b) {
      typeBurstChecksOn(view, on);
      // A burst types as much as it takes back: one more key, untimed, so that the text to
      // check differs from the last one checked (whose answer would otherwise be reused).
      SendKey(view, Qt::Key_B, QStringLiteral("b"));
      // The pause passes and a check goes to the helper; the next burst is typed while it
      // works (its answer is then out of date and dropped).
      WaitFor([&] { return live->client()->busy(); });
      checksUnderWay += live->client()->busy() ? 1 : 0;
    }
    w.diagnostics.setColouring(false);  // checks off; the colouring itself stays
    for (int b = 0; b < 5; ++b) {
      typeBurstChecksOff(view, off);
      // The same pause between bursts, with nothing to check in it.
      QElapsedTimer pause;
      pause.start();
      WaitFor([&] { return pause.elapsed() >= live->pause().count(); });
    }
  }
  const Stats a = Summarize(on), b = Summarize(off);
  std::printf("keystroke to repaint, %d keys each (ms):\n", int(on.size()));
  std::printf(
      "  checks on:  median %.3f  p99 %.3f  max %.3f  (%d bursts typed while a check ran)\n",
      a.Median, a.P99, a.Max, checksUnderWay);
  std::printf("  checks off: median %.3f  p99 %.3f  max %.3f\n", b.Median, b.P99, b.Max);
}

void Check(int rounds) {
  Window w;
  TLiveCheck* live = w.diagnostics.liveCheck();
  w.diagnostics.setColouring(true);
  if (!WaitFor([&] { return live->active() && !live->pending(); })) {
    std::printf("no validator library beside the benchmark\n");
    return;
  }
  std::vector<double> take, answer, apply;
  QElapsedTimer sent;
  double applyMs = 0;
  QObject::connect(live, &TLiveCheck::diagnosticsChanged, [&](const QList<TDiagnostic>& d) {
    answer.push_back(double(sent.nsecsElapsed()) / 1e6);
    QElapsedTimer t;
    t.start();
    w.diagnostics.marks()->setDiagnostics(d);
    applyMs = double(t.nsecsElapsed()) / 1e6;
  });
  for (int r = 0; r < rounds; ++r) {
    // Each round's text differs from the last one's, so every round is a check.
    if (r % 2 == 0) {
      w.editor.setCaretXY({20, 1});
      w.editor.replaceSelection("y");
    } else {
      w.editor.undo();
    }
    QElapsedTimer t;
    t.start();
    const TValidatorText text = w.diagnostics.documentText();
    take.push_back(double(t.nsecsElapsed()) / 1e6);
    const size_t before = answer.size();
    sent.start();
    live->checkNow(text);
    WaitFor([&] { return answer.size() > before; });
    apply.push_back(applyMs);
  }
  const Stats a = Summarize(take), b = Summarize(answer), c = Summarize(apply);
  std::printf("one check of %d lines, %d rounds (ms):\n", VerbLines, rounds);
  std::printf("  taking the text (window thread):    median %.3f  max %.3f\n", a.Median, a.Max);
  std::printf("  applying its marks (window thread): median %.3f  max %.3f\n", c.Median, c.Max);
  std::printf("  request to answer (helper process): median %.3f  max %.3f\n", b.Median, b.Max);
}

void Marks(int rounds) {
  Window w;
  TSynFaultMarks* marks = w.diagnostics.marks();
  marks->setMarginShown(true);
  QList<TDiagnostic> faults;
  for (int line = 2; line < VerbLines; line += 2) {
    faults.append({line, 1, 4, line % 6 == 0, QStringLiteral("Regel %1: fout").arg(line)});
  }
  std::vector<double> apply, paint, find;
  for (int r = 0; r < rounds; ++r) {
    QElapsedTimer t;
    t.start();
    marks->setDiagnostics(r % 2 ? faults : faults.mid(1));
    apply.push_back(double(t.nsecsElapsed()) / 1e6);
    t.restart();
    w.editor.view()->viewport()->repaint();
    paint.push_back(double(t.nsecsElapsed()) / 1e6);
    // A new line at the top moves every mark; the next look-up finds them all again.
    w.editor.setCaretXY({1, 1});
    w.editor.replaceSelection("\n");
    t.restart();
    const qsizetype n = marks->places().size() + marks->messagesOnLine(VerbLines / 2).size();
    find.push_back(double(t.nsecsElapsed()) / 1e6);
    if (n == 0) std::printf("no marks found\n");
    w.editor.undo();
  }
  const Stats a = Summarize(apply), b = Summarize(paint), c = Summarize(find);
  std::printf("marks of %d faults in %d lines, %d rounds (ms):\n", int(faults.size()), VerbLines,
              rounds);
  std::printf("  applied:                    median %.3f  max %.3f\n", a.Median, a.Max);
  std::printf("  the view repainted:         median %.3f  max %.3f\n", b.Median, b.Max);
  std::printf("  found again after an edit:  median %.3f  max %.3f\n", c.Median, c.Max);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("all");
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
  if (what == QLatin1String("keys") || what == QLatin1String("all")) Keys(rounds);
  if (what == QLatin1String("check") || what == QLatin1String("all")) Check(rounds);
  if (what == QLatin1String("marks") || what == QLatin1String("all")) Marks(rounds);
  return 0;
}
