// SPDX-License-Identifier: GPL-3.0-or-later
// The two-row assembly test, fast and literal, over prepared sets of failing and passing inputs
// (classified by the literal procedure): the ratio forms of the schemes, simple fractions, floats of
// every magnitude, and their mix, at random precisions 2..16 or at a fixed one. Each iteration is
// one call; the sets are walked round-robin. The literal costs depend on where the x87 code lands
// (truncl switches the control word), so compare them within one build only.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "core/models/AssemblyCondition.h"
#include "tests/reference/AssemblyInputs.h"
#include "tests/reference/LiteralAssembly.h"

namespace {

constexpr size_t kSetSize = 2048;
constexpr int kRandomPrecision = 0;

enum class TOutcome { Failing, Passing };

// kSetSize inputs of one kind whose literal result is the outcome; assTol 0 keeps the random
// precisions of the source.
const std::vector<TAssemblyInput> &InputSet(TAssemblyInputKind kind, TOutcome outcome, int assTol) {
    static std::map<std::tuple<TAssemblyInputKind, TOutcome, int>, std::vector<TAssemblyInput>> sets;
    std::vector<TAssemblyInput> &set = sets[{kind, outcome, assTol}];
    TAssemblyInputSource source(static_cast<uint64_t>(kind) * 1000 + static_cast<uint64_t>(assTol), kind);
    while (set.size() < kSetSize) {
        TAssemblyInput input = source.Next();
        if (assTol != kRandomPrecision) {
            input.assTol = assTol;
        }
        const bool passes = LiteralFirstPassingAssemblyTry(input.variant, input.ratio, input.assTol) >= 0;
        if (passes == (outcome == TOutcome::Passing)) {
            set.push_back(input);
        }
    }
    return set;
}

template <typename Procedure>
void Run(benchmark::State &state, Procedure procedure, TAssemblyInputKind kind, TOutcome outcome) {
    const std::vector<TAssemblyInput> &inputs = InputSet(kind, outcome, static_cast<int>(state.range(0)));
    size_t next = 0;
    for (auto _ : state) {
        const TAssemblyInput &input = inputs[next];
        benchmark::DoNotOptimize(procedure(input.variant, input.ratio, input.assTol));
        next = next + 1 == inputs.size() ? 0 : next + 1;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Fast(benchmark::State &state, TAssemblyInputKind kind, TOutcome outcome) {
    Run(state, FirstPassingAssemblyTry, kind, outcome);
}

void BM_Literal(benchmark::State &state, TAssemblyInputKind kind, TOutcome outcome) {
    Run(state, LiteralFirstPassingAssemblyTry, kind, outcome);
}

#define TROBIX_ASSEMBLY_BENCHMARKS(kind, precisions)                                                   \
    BENCHMARK_CAPTURE(BM_Fast, kind##Failing, TAssemblyInputKind::kind, TOutcome::Failing) precisions; \
    BENCHMARK_CAPTURE(BM_Fast, kind##Passing, TAssemblyInputKind::kind, TOutcome::Passing) precisions; \
    BENCHMARK_CAPTURE(BM_Literal, kind##Failing, TAssemblyInputKind::kind, TOutcome::Failing)          \
        ->Arg(kRandomPrecision)                                                                        \
        ->Unit(benchmark::kMicrosecond);                                                               \
    BENCHMARK_CAPTURE(BM_Literal, kind##Passing, TAssemblyInputKind::kind, TOutcome::Passing)          \
        ->Arg(kRandomPrecision)                                                                        \
        ->Unit(benchmark::kMicrosecond)

// The argument is the precision, 0 for random precisions 2..16.
TROBIX_ASSEMBLY_BENCHMARKS(SchemeRatio, ->Arg(kRandomPrecision)->Arg(4)->Arg(8)->Arg(16));
TROBIX_ASSEMBLY_BENCHMARKS(SimpleFraction, ->Arg(kRandomPrecision));
TROBIX_ASSEMBLY_BENCHMARKS(RandomBits, ->Arg(kRandomPrecision));
TROBIX_ASSEMBLY_BENCHMARKS(Mixed, ->Arg(kRandomPrecision));

void BM_SingleRow(benchmark::State &state) {
    TGearVariant variant;
    variant.nw = 3;
    int32_t sum = 34;
    for (auto _ : state) {
        variant.Z[1] = 17;
        variant.Z[2] = sum - 17;
        benchmark::DoNotOptimize(AssemblyTestSingleRow(variant, 4));
        sum = sum == 800 ? 34 : sum + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SingleRow);

}  // namespace

BENCHMARK_MAIN();
