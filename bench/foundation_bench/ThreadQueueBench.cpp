/*
 * Measures how long empty jobs take to pass through the thread queue and report completion through
 * the Qt event loop. main creates the application first because the benchmark pumps that loop
 * itself.
 */
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>

#include "foundation/MXThreadQueue.h"
#include "platform/Trace.h"

namespace {

// 10,000 empty jobs submitted from the main thread, timed until every completion has run on
// the main queue.
void BM_ThreadQueueRoundTrip(benchmark::State& state) {
    const int jobs = static_cast<int>(state.range(0));
    MXThreadQueue queue;
    for (auto _ : state) {
        int completions = 0;
        for (int i = 0; i < jobs; ++i) {
            // Completions run on this thread inside processEvents, so the counter needs no lock.
            // They refer to a local, so the wait must see all of them.
            queue.putQueue([]() {}, [&completions](bool) { ++completions; });
        }
        while (completions < jobs) QCoreApplication::processEvents(QEventLoop::AllEvents);
        benchmark::DoNotOptimize(completions);
    }
    state.SetItemsProcessed(state.iterations() * jobs);
}

BENCHMARK(BM_ThreadQueueRoundTrip)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    platform::Trace::setQuiet(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
