// SPDX-License-Identifier: GPL-3.0-or-later
// The lexer alone, cutting a generated 20,000-line verb and a folder of real verbs into
// tokens (the messages it finds on the way included). The folder comes from --corpus=DIR
// or the MOO_CORPUS environment variable (for example ../shared/corpus/verbs); without one
// that benchmark is skipped.
#include "BenchCorpus.h"
#include "GeneratedVerb.h"
#include "MooDiagnostics.h"
#include "MooLexer.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

struct Verb {
  std::vector<std::string> lines;
  std::vector<std::string_view> views;

  explicit Verb(std::vector<std::string> text) : lines(std::move(text)) {
    views.assign(lines.begin(), lines.end());
  }
  std::size_t lex() const {
    mooparser::MooDiagnostics diagnostics;
    mooparser::MooLexer lexer(views, 1, diagnostics);
    std::size_t tokens = 0;
    while (lexer.next().kind != mooparser::Tok::Eof) ++tokens;
    return tokens + diagnostics.count();
  }
};

void LexGenerated20000Lines(benchmark::State& state) {
  const Verb verb(generatedVerb(20000));
  std::size_t bytes = 0;
  for (const std::string& line : verb.lines) bytes += line.size() + 1;
  for (auto _ : state) benchmark::DoNotOptimize(verb.lex());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(LexGenerated20000Lines)->Unit(benchmark::kMicrosecond);

void LexCorpusFolder(benchmark::State& state) {
  std::vector<Verb> verbs;
  std::size_t bytes = 0;
  for (std::vector<std::string>& lines : bench::corpusVerbs(state)) {
    for (const std::string& line : lines) bytes += line.size() + 1;
    verbs.emplace_back(std::move(lines));
  }
  for (auto _ : state)
    for (const Verb& verb : verbs) benchmark::DoNotOptimize(verb.lex());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["verbs"] = static_cast<double>(verbs.size());
}
BENCHMARK(LexCorpusFolder)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
