// SPDX-License-Identifier: GPL-3.0-or-later
// "Alles vervangen" on a large verb in the editor as the window holds it (colouring and
// the editing aids on), then undo and redo: the time each takes and the memory it needs
// above the open editor's, and whether undo and redo give back the texts exactly.
//
//   tolmar-replace-all-bench FILE [SEARCH [REPLACEMENT]]   (default: x by yy)
//
// FILE is a verb such as the 1,000,000-line big.moo of ../shared/bench/gen-moo.py.

#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>

#include <cstdio>
#include <cstring>
#include <functional>

#include "DocumentFile.h"
#include "BenchEditor.h"
#include "SynEdit.h"
#include "ZoekenVervangen.h"

namespace {

// The text as the file would hold it, hashed (the copy is gone before anything is timed).
QByteArray Digest(const TSynEdit& edit) {
  return QCryptographicHash::hash(edit.text("\n"), QCryptographicHash::Sha1);
}

void Run(const char* what, double documentMb, const std::function<void()>& step) {
  QApplication::processEvents();
  const double before = StatusMb("VmRSS:");
  ResetPeak();
  QElapsedTimer t;
  t.start();
  step();
  QApplication::processEvents();
  const double seconds = double(t.nsecsElapsed()) / 1e9;
  const double peak = StatusMb("VmHWM:") - before;
  std::printf("%-16s %7.3f s  peak %7.1f MB above the open editor (%.2fx the document)\n", what,
              seconds, peak, peak / documentMb);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE [SEARCH [REPLACEMENT]]\n", argv[0]);
    return 2;
  }
  const QString search = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("x");
  const QString replacement = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("yy");

  TBenchEditor bench;
  TSynEdit& edit = bench.Edit;
  {
    TDocumentImage image = ParseDocument(ReadDocumentFile(QString::fromLocal8Bit(argv[1])));
    edit.setText(std::move(image.LfText), image.LineCount);
  }
  (void)bench.Aids->foldModel();
  const double mb = double(edit.storedLength()) / (1024.0 * 1024.0);
  std::printf("document: %d lines, %.1f MB; %s by %s\n", edit.lineCount(), mb,
              search.toLocal8Bit().constData(), replacement.toLocal8Bit().constData());

  TfrmZoekenVervangen window(nullptr);
  window.SetEditor(&edit);
  window.memZoeken->setPlainText(search);
  window.memVervangen->setPlainText(replacement);

  const QByteArray old = Digest(edit);
  const qsizetype oldLength = edit.storedLength();
  Run("Alles vervangen:", mb, [&] { window.cmdAllesVervangenClick(); });
  const QByteArray replaced = Digest(edit);
  const qsizetype newLength = edit.storedLength();
  Run("undo:", mb, [&] { edit.undo(); });
  const bool undoExact = Digest(edit) == old && edit.storedLength() == oldLength;
  Run("redo:", mb, [&] { edit.redo(); });
  const bool redoExact = Digest(edit) == replaced && edit.storedLength() == newLength;
  std::printf("grew by %lld bytes; undo gives back the old text: %s; redo the new: %s\n",
              static_cast<long long>(newLength - oldLength), undoExact ? "yes" : "NO",
              redoExact ? "yes" : "NO");
  return undoExact && redoExact ? 0 : 1;
}
