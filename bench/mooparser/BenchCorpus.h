// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the validator library's benchmarks share: the folder of real verbs they may read
// (--corpus=DIR or MOO_CORPUS), its verbs as lines, and their main.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

inline std::string& corpusFolder() {
  static std::string folder;
  return folder;
}

// Each file of the corpus folder as its lines; none, and the benchmark skipped with the
// reason, when no folder was given.
inline std::vector<std::vector<std::string>> corpusVerbs(benchmark::State& state) {
  std::vector<std::vector<std::string>> verbs;
  if (corpusFolder().empty()) {
    state.SkipWithError("no corpus folder: pass --corpus=DIR or set MOO_CORPUS");
    return verbs;
  }
  for (const auto& entry : std::filesystem::directory_iterator(corpusFolder())) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    verbs.push_back(std::move(lines));
  }
  return verbs;
}

// The benchmarks' main: the corpus folder taken from the command line or the environment,
// the other arguments for Google Benchmark.
inline int runBenchmarks(int argc, char** argv) {
  if (const char* env = std::getenv("MOO_CORPUS")) corpusFolder() = env;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--corpus=", 9) == 0)
      corpusFolder() = argv[i] + 9;
    else
      rest.push_back(argv[i]);
  }
  int restCount = static_cast<int>(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
