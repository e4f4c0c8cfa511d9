// SPDX-License-Identifier: GPL-3.0-or-later
// Load and save throughput of a large verb dump, compared with a plain file copy, the
// peak memory of the editor holding it, and the time to scroll through it.
//
//   tolmar-document-bench [LINES]   (default 1,000,000 lines of about 40 bytes)

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <Qsci/qsciscintilla.h>

#include <cstdio>
#include <filesystem>
#include <sys/resource.h>

#include "DocumentFile.h"
#include "BenchEditor.h"
#include "SynEdit.h"
#include "SynEditView.h"

namespace {

// Reads the timer without resetting it, so each phase calls restart first, or its figure would
// include the phases before it.
double Seconds(QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

// Linux gives ru_maxrss in kilobytes, as a high-water mark that never falls when memory is freed.
long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  // Set before QApplication is constructed, which picks its platform plug-in then; a platform the
  // caller chose is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int lines = argc > 1 ? std::atoi(argv[1]) : 1000000;

  QTemporaryDir dir;
  const QString source = dir.filePath(QStringLiteral("big.moo"));
  {
    QByteArray data;
    // The number has at most five digits, so a line takes at most 23 + 5 + 11 + 2 = 41 bytes and
    // the buffer never grows while it is filled.
    data.reserve(qsizetype(lines) * 42);
    for (int i = 0; i < lines; ++i) {
      data += "  player:tell(\"line \", " + QByteArray::number(i % 100000) + ", $string);\r\n";
    }
    QFile f(source);
    f.open(QIODevice::WriteOnly);
    f.write(data);
  }
  const double mb = double(QFileInfo(source).size()) / (1024.0 * 1024.0);
  std::printf("document: %d lines, %.1f MB\n", lines, mb);
  // The generated text has already counted towards this peak, so the last figure shows only growth
  // beyond it.
  const long baseRss = PeakRssKb();

  QElapsedTimer t;
  t.start();
  std::filesystem::copy_file(source.toStdString(),
                             dir.filePath(QStringLiteral("cp.moo")).toStdString());
  const double copy = Seconds(t);

  TBenchEditor bench;
  TSynEdit& edit = bench.Edit;

  t.restart();
  const TDocumentImage image = ParseDocument(ReadDocumentFile(source));
  const double parse = Seconds(t);
  t.restart();
  edit.setText(image.LfText, image.LineCount);
  // Events that setText posted are handled inside the timed span, so their work counts as loading.
  QApplication::processEvents();
  const double into = Seconds(t);

  t.restart();
  WriteDocumentFile(dir.filePath(QStringLiteral("saved.moo")), edit.text("\r\n"));
  const double save = Seconds(t);

  t.restart();
  TSynEditView* view = edit.view();
  const long total = view->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
  const long page = view->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
  int frames = 0;
  // Samples one screen in every 500: with 40 lines on screen, a million lines take steps of 20,000
  // and about 50 repaints.
  for (long top = 0; top < total; top += page * 500) {
    view->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, top);
    // Unlike update(), repaint() paints before it returns, so every frame's drawing falls within
    // the measured time.
    view->viewport()->repaint();
    ++frames;
  }
  const double scroll = Seconds(t);

  std::printf("cp (copy_file):        %8.3f s  %8.1f MB/s\n", copy, mb / copy);
  std::printf("read + parse:          %8.3f s  %8.1f MB/s\n", parse, mb / parse);
  std::printf("into the editor:       %8.3f s\n", into);
  std::printf("load total:            %8.3f s  %8.1f MB/s\n", parse + into, mb / (parse + into));
  std::printf("save (text + write):   %8.3f s  %8.1f MB/s\n", save, mb / save);
  std::printf("scroll top to bottom:  %8.3f s  (%d repaints, %.2f ms each)\n", scroll, frames,
              1000.0 * scroll / frames);
  std::printf("peak memory:           %8.1f MB (%.1f MB above start)\n", PeakRssKb() / 1024.0,
              (PeakRssKb() - baseRss) / 1024.0);
  return 0;
}
