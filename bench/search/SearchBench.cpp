// SPDX-License-Identifier: GPL-3.0-or-later
// Alles vervangen and a single find step on a 10 MB document, without the editor.

#include "DocumentText.h"
#include "TextSearch.h"

#include <benchmark/benchmark.h>

namespace {

// About 10 MB of verb-like lines, every other one holding `word` once: 100,000 times in
// all for 200,000 lines.
QByteArray verbDump(const QByteArray& word, int lines) {
  QByteArray text;
  text.reserve(qsizetype(lines) * 54);
  for (int i = 0; i < lines; ++i) {
    if (i % 2 == 0)
      text += "  if (valid(this.owner) && " + word + " in {#1, #2, $nothing})";
    else
      text += "    player:tell(\"Line \", tostr(" + QByteArray::number(i) + "), \" done.\");";
    text += "\r\n";
  }
  return text;
}

void PlanReplaceAll(benchmark::State& state) {
  const QByteArray text = verbDump("foo_bar", 200000);
  int count = 0;
  for (auto _ : state) {
    const TDocumentText doc(text);
    const TReplaceAllPlan plan = planReplaceAll(doc, "foo_bar", "quux");
    count = plan.Count;
    benchmark::DoNotOptimize(plan.Edits.data());
  }
  state.counters["bytes"] = double(text.size());
  state.counters["replacements"] = count;
}
BENCHMARK(PlanReplaceAll)->Unit(benchmark::kMillisecond);

// The find step's own work: the document text, the caret's offset, the search and the
// found occurrence's positions, for an occurrence near the end.
void FindStep(benchmark::State& state) {
  QByteArray text = verbDump("foo_bar", 200000);
  text.replace("foo_bar", "foo_baz");
  text.insert(text.size() - 40, "needle");
  for (auto _ : state) {
    const TDocumentText doc(text);
    const qsizetype p = findNext(doc, "needle", doc.offsetOf({1, 1}));
    benchmark::DoNotOptimize(doc.positionOf(p));
  }
  state.counters["bytes"] = double(text.size());
}
BENCHMARK(FindStep)->Unit(benchmark::kMillisecond);

}  // namespace
