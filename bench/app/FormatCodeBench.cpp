// SPDX-License-Identifier: GPL-3.0-or-later
// "Code opmaken" on a large verb in the editor as the window holds it (colouring and the
// editing aids on): the time it takes, the memory it needs above the open editor's, and
// the longest the window went without handling its events (a timer that ticks every
// millisecond), once for a verb it changes and once for a verb already in listing form.
//
//   tolmar-format-code-bench [LINES]   (default 1,000,000 lines of the generated verb)
//   tolmar-format-code-bench FILE      (a verb with LF line breaks, such as the shared
//                                       benchmark's big.moo)

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "FormatCode.h"
#include "GeneratedVerb.h"
#include "BenchEditor.h"
#include "SynEdit.h"

namespace {

void Run(TSynEdit& edit, const char* what, double documentMb) {
  QApplication::processEvents();
  const double before = StatusMb("VmRSS:");
  ResetPeak();
  QElapsedTimer t, tick;
  qint64 longest = 0;
  QTimer ticker;
  ticker.setInterval(1);
  QObject::connect(&ticker, &QTimer::timeout, [&] { longest = std::max(longest, tick.restart()); });
  ticker.start();
  t.start();
  tick.start();
  // As the window runs it on a verb this long.
  const TFormatOutcome outcome = FormatMooCode(edit, true);
  longest = std::max(longest, tick.elapsed());
  const double seconds = double(t.nsecsElapsed()) / 1e9;
  const double peak = StatusMb("VmHWM:") - before;
  std::printf(
      "%-22s %7.3f s  peak %7.1f MB above the open editor (%.1fx the document)  "
      "longest without events %lld ms  %s\n",
      what, seconds, peak, peak / documentMb, static_cast<long long>(longest),
      outcome.Message.toUtf8().constData());
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QByteArray argument = argc > 1 ? QByteArray(argv[1]) : QByteArray("1000000");
  bool isCount = false;
  int lines = argument.toInt(&isCount);

  QByteArray text;
  if (isCount) {
    for (const std::string& line : generatedVerb(lines)) {
      if (!text.isEmpty()) text += '\n';
      text += QByteArray::fromStdString(line);
    }
  } else {
    QFile file(QString::fromLocal8Bit(argument));
    if (!file.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "cannot read %s\n", argv[1]);
      return 1;
    }
    text = file.readAll();
    if (text.endsWith('\n')) text.chop(1);
    lines = int(text.count('\n')) + 1;
  }
  const double mb = double(text.size()) / (1024.0 * 1024.0);
  std::printf("document: %d lines, %.1f MB\n", lines, mb);

  TBenchEditor bench;
  TSynEdit& edit = bench.Edit;
  edit.setText(std::move(text), lines);
  // The fold model is complete before the command is timed.
  (void)bench.Aids->foldModel();

  Run(edit, "changes the layout:", mb);
  Run(edit, "already laid out:", mb);
  return 0;
}
