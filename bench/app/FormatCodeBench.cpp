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
#include "MooEditAids.h"
#include "SynEdit.h"
#include "SynHighlighterLambdaMOO.h"

namespace {

// The resident memory now and at its peak since the last reset, in MB (Linux).
double StatusMb(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(field))
      return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ')[0].toDouble() / 1024.0;
  }
  return 0;
}

void ResetPeak() {
  QFile refs(QStringLiteral("/proc/self/clear_refs"));
  if (refs.open(QIODevice::WriteOnly)) refs.write("5");
}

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

  TSynLambdaMOOSyn highlighter;
  TSynEdit edit;
  edit.resize(800, 600);
  edit.setHighlighter(&highlighter);
  TMooEditAids aids(edit.view());
  edit.show();
  edit.setText(std::move(text), lines);
  // The fold model is complete before the command is timed.
  (void)aids.foldModel();

  Run(edit, "changes the layout:", mb);
  Run(edit, "already laid out:", mb);
  return 0;
}
