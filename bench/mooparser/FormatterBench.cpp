// SPDX-License-Identifier: GPL-3.0-or-later
// The formatter against the check alone: a folder of real verbs (--corpus=DIR or
// the MOO_CORPUS environment variable, for example ../shared/corpus/verbs)
// validated, and the same folder formatted (parse with its syntax tree, the
// listing, the comments), and the generated 20,000-line verb both ways.
#include "BenchCorpus.h"
#include "GeneratedVerb.h"
#include "MooFormatter.h"
#include "MooValidator.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using mooparser::MooFormatter;
using mooparser::ValidateMooPlaced;

// Times ValidateMooPlaced and MooFormatter::format on the same input, a corpus folder or one
// generated verb, so each pair of results can be compared directly. Input is loaded or generated
// before the timed loop, which then only reads the views. A Verb's views point into its own lines:
// moving a Verb keeps them valid, since the vector hands over its buffer, but a copy's views would
// still point into the source.
struct Verb {
  std::vector<std::string> lines;
  std::vector<std::string_view> views;
  explicit Verb(std::vector<std::string> text) : lines(std::move(text)) {
    views.assign(lines.begin(), lines.end());
  }
};

// Adds to lineCount without resetting it, so callers start at zero. With no folder given, the
// result is empty and the state already marked as skipped.
std::vector<Verb> loadCorpus(benchmark::State& state, std::size_t& lineCount) {
  std::vector<Verb> verbs;
  for (std::vector<std::string>& lines : bench::corpusVerbs(state)) {
    // Counted before the move below, which empties lines.
    lineCount += lines.size();
    verbs.emplace_back(std::move(lines));
  }
  return verbs;
}

void CorpusValidated(benchmark::State& state) {
  std::size_t lineCount = 0;
  const std::vector<Verb> verbs = loadCorpus(state, lineCount);
  for (auto _ : state)
    for (const Verb& verb : verbs) benchmark::DoNotOptimize(ValidateMooPlaced(verb.views));
  // Totals for one pass over the folder, not multiplied by the iterations.
  state.counters["verbs"] = static_cast<double>(verbs.size());
  state.counters["lines"] = static_cast<double>(lineCount);
}
BENCHMARK(CorpusValidated)->Unit(benchmark::kMillisecond);

void CorpusFormatted(benchmark::State& state) {
  std::size_t lineCount = 0;
  const std::vector<Verb> verbs = loadCorpus(state, lineCount);
  for (auto _ : state)
    for (const Verb& verb : verbs) benchmark::DoNotOptimize(MooFormatter::format(verb.views));
  state.counters["verbs"] = static_cast<double>(verbs.size());
  state.counters["lines"] = static_cast<double>(lineCount);
}
BENCHMARK(CorpusFormatted)->Unit(benchmark::kMillisecond);

void Generated20000LinesValidated(benchmark::State& state) {
  const Verb verb(generatedVerb(20000));
  for (auto _ : state) benchmark::DoNotOptimize(ValidateMooPlaced(verb.views));
}
BENCHMARK(Generated20000LinesValidated)->Unit(benchmark::kMillisecond);

void Generated20000LinesFormatted(benchmark::State& state) {
  const Verb verb(generatedVerb(20000));
  // One untimed run first: a refused verb would measure the path to the fault, not a full listing.
  if (!MooFormatter::format(verb.views).ok) {
    state.SkipWithError("the generated verb does not compile");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(MooFormatter::format(verb.views));
}
BENCHMARK(Generated20000LinesFormatted)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
