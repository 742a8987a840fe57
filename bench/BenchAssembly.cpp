// SPDX-License-Identifier: GPL-3.0-or-later
// The two-row assembly test, fast and literal, over prepared sets of failing and passing inputs
// (classified by the literal procedure): the ratio forms of the schemes, simple fractions, floats of
// every magnitude, and their mix, at random precisions 2..16 or at a fixed one; and the calls of
// the hardest task (scheme 4's ratios of tooth numbers 17..400, three satellites, 16 places). Each
// iteration is one call; the sets are walked round-robin. The literal costs depend on how the x87
// code is built (the conversions to integers), so compare them within one build only.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include "core/models/AssemblyCondition.h"
#include "core/models/Evaluators.h"
#include "tests/reference/AssemblyInputs.h"
#include "tests/reference/LiteralAssembly.h"

namespace {

constexpr size_t kSetSize = 2048;
constexpr int kRandomPrecision = 0;

enum class TOutcome { Failing, Passing };

bool HasOutcome(const TAssemblyInput &input, TOutcome outcome) {
    const bool passes = LiteralFirstPassingAssemblyTry(input.variant, input.ratio, input.assTol) >= 0;
    return passes == (outcome == TOutcome::Passing);
}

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
        if (HasOutcome(input, outcome)) {
            set.push_back(input);
        }
    }
    return set;
}

// The calls that the hardest task makes: scheme 4 evaluated without the assembly test on tooth
// numbers drawn uniformly from 17..400 (as the run's points spread over them), every non-zero ratio
// tested to 16 places.
const std::vector<TAssemblyInput> &HardestTaskSet(TOutcome outcome) {
    static std::map<TOutcome, std::vector<TAssemblyInput>> sets;
    std::vector<TAssemblyInput> &set = sets[outcome];
    std::mt19937_64 random(20261219);
    std::uniform_int_distribution<int32_t> tooth(17, 400);
    TRunSettings settings;
    settings.Zmax = 400;
    while (set.size() < kSetSize) {
        TAssemblyInput input;
        input.variant.nw = 3;
        input.assTol = 16;
        for (int wheel = 1; wheel <= 5; ++wheel) {
            input.variant.Z[wheel] = tooth(random);
        }
        input.ratio = EvaluateScheme4(input.variant, settings, input.assTol);
        if (input.ratio != 0.0f && HasOutcome(input, outcome)) {
            set.push_back(input);
        }
    }
    return set;
}

template <typename Procedure>
void Walk(benchmark::State &state, Procedure procedure, const std::vector<TAssemblyInput> &inputs) {
    size_t next = 0;
    for (auto _ : state) {
        const TAssemblyInput &input = inputs[next];
        benchmark::DoNotOptimize(procedure(input.variant, input.ratio, input.assTol));
        next = next + 1 == inputs.size() ? 0 : next + 1;
    }
    state.SetItemsProcessed(state.iterations());
}

template <typename Procedure>
void Run(benchmark::State &state, Procedure procedure, TAssemblyInputKind kind, TOutcome outcome) {
    Walk(state, procedure, InputSet(kind, outcome, static_cast<int>(state.range(0))));
}

void BM_Fast(benchmark::State &state, TAssemblyInputKind kind, TOutcome outcome) {
    Run(state, FirstPassingAssemblyTry, kind, outcome);
}

void BM_Literal(benchmark::State &state, TAssemblyInputKind kind, TOutcome outcome) {
    Run(state, LiteralFirstPassingAssemblyTry, kind, outcome);
}

void BM_FastHardestTask(benchmark::State &state, TOutcome outcome) {
    Walk(state, FirstPassingAssemblyTry, HardestTaskSet(outcome));
}
BENCHMARK_CAPTURE(BM_FastHardestTask, Failing, TOutcome::Failing);
BENCHMARK_CAPTURE(BM_FastHardestTask, Passing, TOutcome::Passing);

void BM_LiteralHardestTask(benchmark::State &state, TOutcome outcome) {
    Walk(state, LiteralFirstPassingAssemblyTry, HardestTaskSet(outcome));
}
BENCHMARK_CAPTURE(BM_LiteralHardestTask, Failing, TOutcome::Failing)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LiteralHardestTask, Passing, TOutcome::Passing)->Unit(benchmark::kMicrosecond);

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
