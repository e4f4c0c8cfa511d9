// SPDX-License-Identifier: GPL-3.0-or-later
// What the helper process costs: parser.so checking a generated 20,000-line verb called
// in this process (as the editor used to call it) against the same check through
// tolmar-validator-host and the pipe, with one helper kept running between checks.
//
//   tolmar-validator-bench [--library=PATH] [--benchmark_repetitions=N ...]
//
// parser.so and tolmar-validator-host are taken from beside this program (build/);
// --library names another library (one that does nothing shows the transport alone).
#include "GeneratedVerb.h"
#include "ValidatorClient.h"
#include "VerbParser.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

QString gLibrary;

QList<QByteArray> verbLines() {
  QList<QByteArray> lines;
  for (const std::string& line : generatedVerb(20000))
    lines.append(QByteArray::fromStdString(line));
  return lines;
}

void LibraryInProcess(benchmark::State& state) {
  const QList<QByteArray> lines = verbLines();
  TVerbParser parser(gLibrary);
  if (!parser.HasEntry()) {
    state.SkipWithError("no library with the entry");
    return;
  }
  for (auto _ : state) {
    QStringList messages;
    benchmark::DoNotOptimize(parser.Validate(lines, messages));
  }
  state.counters["lines"] = double(lines.size());
}
BENCHMARK(LibraryInProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void ThroughHelper(benchmark::State& state) {
  const QList<QByteArray> lines = verbLines();
  TValidatorClient client;
  TValidatorResult last;
  QEventLoop loop;
  QObject::connect(&client, &TValidatorClient::finished, [&](const TValidatorResult& result) {
    last = result;
    loop.quit();
  });
  client.setLibrary(gLibrary);
  // The first check starts the helper and loads the library: not part of a check.
  client.validate(lines);
  loop.exec();
  if (last.Status != TValidatorResult::TStatus::Ok) {
    state.SkipWithError("the helper did not answer");
    return;
  }
  // Two texts in turn: a text the client has the answer for is not checked again.
  QList<QByteArray> other = lines;
  other[1].append(" ");
  bool odd = false;
  for (auto _ : state) {
    client.validate((odd = !odd) ? other : lines);
    loop.exec();
  }
  state.counters["lines"] = double(lines.size());
}
BENCHMARK(ThroughHelper)->Unit(benchmark::kMillisecond)->UseRealTime();

// A check of an empty verb: what the round trip itself costs.
void EmptyVerbThroughHelper(benchmark::State& state) {
  TValidatorClient client;
  QEventLoop loop;
  QObject::connect(&client, &TValidatorClient::finished, [&] { loop.quit(); });
  client.setLibrary(gLibrary);
  client.validate({});
  loop.exec();
  bool odd = false;
  for (auto _ : state) {
    client.validate((odd = !odd) ? QList<QByteArray>{QByteArray()} : QList<QByteArray>{});
    loop.exec();
  }
}
BENCHMARK(EmptyVerbThroughHelper)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  gLibrary = TValidatorClient::DefaultLibraryPath();
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--library=", 10) == 0)
      gLibrary = QString::fromLocal8Bit(argv[i] + 10);
    else
      rest.push_back(argv[i]);
  }
  int restCount = static_cast<int>(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
