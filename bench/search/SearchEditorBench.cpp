// SPDX-License-Identifier: GPL-3.0-or-later
// The window's commands through the editor on a 10 MB document, offscreen.

#include "SynEdit.h"
#include "ZoekenVervangen.h"

#include <QApplication>
#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

namespace {

// About 10 MB of verb-like lines, every other one holding `word` once: 100,000 times in
// all for 200,000 lines. Lines joined by LF, as the editor takes them.
QByteArray verbDump(const QByteArray& word, int lines) {
  QByteArray text;
  text.reserve(qsizetype(lines) * 54);
  for (int i = 0; i < lines; ++i) {
    if (i > 0) text += '\n';
    if (i % 2 == 0)
      text += "  if (valid(this.owner) && " + word + " in {#1, #2, $nothing})";
    else
      text += "    player:tell(\"Line \", tostr(" + QByteArray::number(i) + "), \" done.\");";
  }
  return text;
}

struct TSetup {
  TSynEdit editor;
  TfrmZoekenVervangen window{nullptr};
  TSetup(const QByteArray& text, const QString& search, const QString& replacement) {
    editor.resize(696, 400);
    editor.setText(text, 200000);
    window.SetEditor(&editor);
    window.memZoeken->setPlainText(search);
    window.memVervangen->setPlainText(replacement);
  }
};

void AllesVervangen(benchmark::State& state) {
  const QByteArray text = verbDump("foo_bar", 200000);
  TSetup s(text, "foo_bar", "quux");
  for (auto _ : state) {
    state.PauseTiming();
    s.editor.setText(text, 200000);
    state.ResumeTiming();
    s.window.cmdAllesVervangenClick();
  }
  state.counters["bytes"] = double(text.size() + 200000);
  state.counters["replacements"] = double(s.editor.text("\r\n").count("quux"));
}
BENCHMARK(AllesVervangen)->Unit(benchmark::kMillisecond)->Iterations(5);

// Zoeken and Volgende for an occurrence at the end of the document.
void Zoeken(benchmark::State& state) {
  QByteArray text = verbDump("foo_baz", 200000);
  text += "needle";
  TSetup s(text, "needle", "");
  for (auto _ : state) s.window.cmdZoekenClick();
}
BENCHMARK(Zoeken)->Unit(benchmark::kMillisecond);

void Volgende(benchmark::State& state) {
  TSetup s(verbDump("foo_bar", 200000), "foo_bar", "");
  for (auto _ : state) s.window.cmdVolgendeZoekenClick();  // 100,000 occurrences: no box
}
BENCHMARK(Volgende)->Unit(benchmark::kMillisecond)->Iterations(200);

// A replacement and the find step after it.
void Vervangen(benchmark::State& state) {
  TSetup s(verbDump("foo_bar", 200000), "foo_bar", "quux");
  s.window.cmdZoekenClick();
  for (auto _ : state) s.window.cmdVervangenClick();
}
BENCHMARK(Vervangen)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
