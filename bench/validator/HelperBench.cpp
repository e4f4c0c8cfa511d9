// What the helper process costs: parser.so checking a generated 20,000-line verb called
// in this process (as the editor used to call it) against the same check through
// tolmar-validator-host and the pipe, with one helper kept running between checks.
//
//   tolmar-validator-bench [--benchmark_repetitions=N ...]
//
// Both parser.so and tolmar-validator-host are taken from beside this program (build/).
#include "GeneratedVerb.h"
#include "ValidatorClient.h"
#include "VerbParser.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

namespace {

QList<QByteArray> verbLines()
{
    QList<QByteArray> lines;
    for (const std::string& line : generatedVerb(20000))
        lines.append(QByteArray::fromStdString(line));
    return lines;
}

void LibraryInProcess(benchmark::State& state)
{
    const QList<QByteArray> lines = verbLines();
    TVerbParser parser(TValidatorClient::DefaultLibraryPath());
    if (!parser.HasEntry()) {
        state.SkipWithError("no parser.so beside the benchmark");
        return;
    }
    for (auto _ : state) {
        QStringList messages;
        benchmark::DoNotOptimize(parser.Validate(lines, messages));
    }
    state.counters["lines"] = double(lines.size());
}
BENCHMARK(LibraryInProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void ThroughHelper(benchmark::State& state)
{
    const QList<QByteArray> lines = verbLines();
    TValidatorClient client;
    TValidatorResult last;
    QEventLoop loop;
    QObject::connect(&client, &TValidatorClient::finished, [&](const TValidatorResult& result) {
        last = result;
        loop.quit();
    });
    client.setLibrary(TValidatorClient::DefaultLibraryPath());
    // The first check starts the helper and loads the library: not part of a check.
    client.validate(lines);
    loop.exec();
    if (last.Status != TValidatorResult::TStatus::Ok) {
        state.SkipWithError("the helper did not answer");
        return;
    }
    for (auto _ : state) {
        client.validate(lines);
        loop.exec();
    }
    state.counters["lines"] = double(lines.size());
}
BENCHMARK(ThroughHelper)->Unit(benchmark::kMillisecond)->UseRealTime();

// A check of an empty verb: what the round trip itself costs.
void EmptyVerbThroughHelper(benchmark::State& state)
{
    TValidatorClient client;
    QEventLoop loop;
    QObject::connect(&client, &TValidatorClient::finished, [&] { loop.quit(); });
    client.setLibrary(TValidatorClient::DefaultLibraryPath());
    client.validate({});
    loop.exec();
    for (auto _ : state) {
        client.validate({});
        loop.exec();
    }
}
BENCHMARK(EmptyVerbThroughHelper)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
