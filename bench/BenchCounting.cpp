// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of counting the points of a run by first cause, and of the alone counts and nearest
// misses on top: the search loop on one thread over the hardest depth-20 task (scheme 4, nearly every
// point reaching a failing assembly test at 16 places) and the start values of schemes 1 and 4, with
// a host that keeps no figures, one that counts first causes and one that counts everything.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/search/RunSettingsSnapshot.h"
#include "core/search/SearchLoop.h"
#include "tests/core/search/BatchTestSupport.h"

namespace {

constexpr int32_t kDepth = 20;

enum class TCounting { None, FirstCauses, Everything };

class TBenchHost {
  public:
    TBenchHost(const TTask &task, TCounting counting)
        : task_(task),
          mapping_(VariantMappingOf(task)),
          settings_(TakeRunSettings(task, '.')),
          counting_(counting),
          stats_(StartStats(ParseRatio(task.ratioText, '.'), counting == TCounting::Everything)) {}

    void DispatchPendingEvents() {}
    const TVariantMapping &Mapping() const { return mapping_; }
    bool CancelRequested() const { return false; }
    int Scheme() const { return task_.scheme; }
    const TRunSettings &Settings() const { return settings_; }
    int AssTol() const { return task_.assTol; }
    void Suitable(int32_t, const TGearVariant &, float) { ++suitable_; }
    void PointDone(int32_t) {}
    bool StopRequested() const { return false; }
    TSearchStats *Stats() { return counting_ == TCounting::None ? nullptr : &stats_; }
    int32_t SuitableCount() const { return suitable_; }

  private:
    TTask task_;
    TVariantMapping mapping_;
    TRunSettings settings_;
    TCounting counting_;
    TSearchStats stats_;
    int32_t suitable_ = 0;
};

void Run(benchmark::State &state, const TTask &task) {
    const auto counting = static_cast<TCounting>(state.range(0));
    int32_t suitable = 0;
    for (auto _ : state) {
        TBenchHost host(task, counting);
        RunPoints(host, 1, PointCountOfDepth(task.depth));
        suitable = host.SuitableCount();
        benchmark::DoNotOptimize(suitable);
    }
    state.counters["rows"] = suitable;
}

void Hardest(benchmark::State &state) { Run(state, HardestTask(kDepth)); }
void Scheme1StartValues(benchmark::State &state) { Run(state, TaskOfScheme(1, "4", kDepth)); }
void Scheme4StartValues(benchmark::State &state) { Run(state, TaskOfScheme(4, "10", kDepth)); }

}  // namespace

// Argument: 0 no figures, 1 first causes, 2 everything.
BENCHMARK(Hardest)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(Scheme1StartValues)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(Scheme4StartValues)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
