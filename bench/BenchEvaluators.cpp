// SPDX-License-Identifier: GPL-3.0-or-later
// Every evaluator over a stream of variants as a run draws them: tooth numbers uniform in 17..100,
// three satellites, coaxiality on, with the assembly test off, with it on (4 places) and with the
// neighbourhood tests on. One iteration is one evaluation (the variant copy included), so the time
// column reads as ns per call; accepted_share is the share of variants given a non-zero ratio.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/models/Evaluators.h"

namespace {

constexpr std::size_t kStreamLength = 4096;
constexpr int kAssTol = 4;

std::vector<TGearVariant> DrawnVariants() {
    std::mt19937 generator(20240611);
    std::uniform_int_distribution<int32_t> tooth(17, 100);
    std::vector<TGearVariant> variants(kStreamLength);
    for (TGearVariant &variant : variants) {
        for (int wheel = 1; wheel <= 5; ++wheel) {
            variant.Z[wheel] = tooth(generator);
        }
        variant.nw = 3;
    }
    return variants;
}

enum class Mode { ComAx, ComAxAssembly, ComAxNeighbourhood };

TRunSettings SettingsOf(Mode mode) {
    TRunSettings settings;
    settings.ComAx = true;
    settings.Zmax = 100;
    settings.HalfGap = 4.0f;
    settings.Assembly = mode == Mode::ComAxAssembly;
    settings.Nbh = mode == Mode::ComAxNeighbourhood;
    return settings;
}

void EvaluateStream(benchmark::State &state, int scheme, Mode mode) {
    const std::vector<TGearVariant> variants = DrawnVariants();
    const TRunSettings settings = SettingsOf(mode);
    std::size_t next = 0;
    std::size_t accepted = 0;
    for (auto _ : state) {
        TGearVariant variant = variants[next];
        const float ratio = EvaluateVariant(scheme, variant, settings, kAssTol);
        benchmark::DoNotOptimize(ratio);
        accepted += ratio != 0.0f;
        next = next + 1 == kStreamLength ? 0 : next + 1;
    }
    state.counters["accepted_share"] =
        static_cast<double>(accepted) / static_cast<double>(state.iterations());
}

void RegisterAll() {
    const struct {
        Mode mode;
        const char *name;
    } modes[] = {{Mode::ComAx, "ComAx"},
                 {Mode::ComAxAssembly, "ComAx+Assembly"},
                 {Mode::ComAxNeighbourhood, "ComAx+Nbh"}};
    for (const int scheme : {1, 2, 3, 4, 5, 6, 9, 10, 12}) {
        for (const auto &mode : modes) {
            const std::string name = "Scheme" + std::to_string(scheme) + "/" + mode.name;
            benchmark::RegisterBenchmark(name.c_str(), EvaluateStream, scheme, mode.mode);
        }
    }
}

}  // namespace

int main(int argc, char **argv) {
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
