// SPDX-License-Identifier: GPL-3.0-or-later
// parser.so's entry on a generated 20,000-line verb and on a folder of real
// verbs. The folder comes from --corpus=DIR or the MOO_CORPUS environment
// variable (for example ../shared/corpus/verbs); without one that benchmark
// is skipped.
#include "BenchCorpus.h"
#include "GeneratedVerb.h"
#include "MooValidator.h"
#include "moo_validator.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

struct Verb {
  std::vector<std::string> lines;
  std::vector<const char*> pointers;

  explicit Verb(std::vector<std::string> text) : lines(std::move(text)) {
    for (const std::string& l : lines) pointers.push_back(l.empty() ? nullptr : l.c_str());
  }
  // Messages other than warnings (the generated verb reads names it never assigns).
  int32_t faults() const {
    char* messages[TOLMAR_VALIDATE_SLOTS] = {};
    const int32_t n =
        ValidateMOOCode(pointers.data(), static_cast<int32_t>(pointers.size()), messages);
    int32_t faults = 0;
    for (int32_t i = 0; i < n; ++i)
      faults += std::strstr(messages[i], ": waarschuwing: ") == nullptr;
    for (char* m : messages) std::free(m);
    return faults;
  }
  int32_t validate() const {
    char* messages[TOLMAR_VALIDATE_SLOTS] = {};
    const int32_t n =
        ValidateMOOCode(pointers.data(), static_cast<int32_t>(pointers.size()), messages);
    for (char* m : messages) std::free(m);
    return n;
  }
};

void Generated20000Lines(benchmark::State& state) {
  const Verb verb(generatedVerb(20000));
  if (verb.faults() != 0) {
    state.SkipWithError("the generated verb draws faults");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(verb.validate());
  state.counters["lines"] = 20000;
}
BENCHMARK(Generated20000Lines)->Unit(benchmark::kMillisecond);

void CorpusFolder(benchmark::State& state) {
  std::vector<Verb> verbs;
  std::size_t lineCount = 0;
  for (std::vector<std::string>& lines : bench::corpusVerbs(state)) {
    lineCount += lines.size();
    verbs.emplace_back(std::move(lines));
  }
  for (auto _ : state)
    for (const Verb& verb : verbs) benchmark::DoNotOptimize(verb.validate());
  state.counters["verbs"] = static_cast<double>(verbs.size());
  state.counters["lines"] = static_cast<double>(lineCount);
}
BENCHMARK(CorpusFolder)->Unit(benchmark::kMillisecond);

// The same folder through the library's core, with the compiler's check only and with
// the run-time warnings after it: what the analysis adds (it should stay below the
// check's own time).
void corpusCheck(benchmark::State& state, mooparser::MooCheck check) {
  const std::vector<std::vector<std::string>> verbs = bench::corpusVerbs(state);
  std::vector<std::vector<std::string_view>> views;
  for (const auto& v : verbs) views.emplace_back(v.begin(), v.end());
  for (auto _ : state)
    for (const auto& v : views) benchmark::DoNotOptimize(mooparser::ValidateMooPlaced(v, check));
}
void CorpusCompileOnly(benchmark::State& state) {
  corpusCheck(state, mooparser::MooCheck::Compile);
}
void CorpusWithRunTimeWarnings(benchmark::State& state) {
  corpusCheck(state, mooparser::MooCheck::RunTime);
}
BENCHMARK(CorpusCompileOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(CorpusWithRunTimeWarnings)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
