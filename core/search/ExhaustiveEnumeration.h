// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every combination of the free tooth numbers of a scheme, each tested as a point's variant is: the
// dependent tooth number completed and every condition checked by the scheme's own evaluator
// (SuitableRatio). Only the combinations that provably cannot be suitable are skipped:
//
// - The dependent tooth number is a linear function of the free ones (the completion with the
//   module factors of a new variant); its form and the range the evaluator accepts are learnt from
//   the evaluator itself, once per run, and bound the innermost wheel.
// - The ratio is monotone in each wheel with the others fixed. The innermost wheel's range comes
//   from the tolerance window by bisection over the evaluator's ratio with the costly conditions off;
//   at an outer wheel, where the direction of every wheel left is known and no tooth number is
//   dependent, the extremes of the ratio over the wheels left lie at two corners of their box, and
//   a value whose corners miss the window is skipped. The window is widened by a margin and every
//   range by one tooth on each side, so rounding at the edges cannot drop a set.
// - The ratio and the assembly test read only the wheels that enter the ratio: a value whose ratio
//   lies outside the window, or that fails the assembly test, skips the wheels after it that do not.
//
// One block is every combination with a given Z1; blocks are independent, so a run splits them over
// threads.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

#include "core/models/GearVariant.h"
#include "core/models/RunSettings.h"

// A suitable set: the tooth numbers after evaluation and the ratio.
struct TSuitableSet {
    std::array<int32_t, 5> z{};
    float ratio = 0.0f;
};

// Combinations tested by the full evaluation, and evaluator calls made only to find the ranges.
struct TEnumerationCounts {
    int64_t evaluated = 0;
    int64_t probes = 0;
    void Add(const TEnumerationCounts &other) {
        evaluated += other.evaluated;
        probes += other.probes;
    }
};

// How a scheme's free wheels are walked and pruned; built once per run.
struct TEnumerationPlan {
    int scheme = 0;
    int wheelCount = 0;
    uint8_t nw = 1;
    int assTol = 4;
    TRunSettings settings;
    int32_t low = 17;  // the tooth numbers the points map to
    int32_t high = 17;
    std::array<int, 5> free{};  // wheel numbers, outermost first; free[0] is wheel 1
    int freeCount = 0;
    int dependent = 0;  // the completed wheel, 0: none
    // dependent = constant + sum of coefficient[w] * Z[w] over the free wheels
    std::array<int64_t, 6> coefficient{};
    int64_t constant = 0;
    int64_t dependentLow = 0;  // the values the evaluator's range check accepts
    int64_t dependentHigh = 0;
    int kind = 0;                     // the monotone key of the ratio (see the source)
    std::array<int, 6> direction{};   // of the key in wheel w: +1, -1, 0 unknown
    std::array<bool, 6> ratioFree{};  // wheel w does not enter the ratio
    bool rowsMesh = false;            // the evaluator rejects a row that cannot mesh (with the completion)
    // The smallest tooth number of each wheel that the internal-gearing limits let through.
    std::array<int32_t, 6> lowest{};
    long double keyLow = 0;  // the widened window in the key
    long double keyHigh = 0;
    bool empty = false;  // no variant can be suitable (the window holds only 0)
    bool pruned = true;  // false: every combination is evaluated (the plain walk)

    int64_t ValuesPerWheel() const { return int64_t{high} - low + 1; }
    // Every combination of the free wheels.
    int64_t CombinationCount() const;
    int64_t CombinationsPerBlock() const;
};

// The plan of a task: scheme, conditions, nw, AssTol and Zmax as the settings snapshot and the task
// give them. pruned = false gives the plain walk over every combination (the reference the tests
// compare the pruned one with).
TEnumerationPlan MakeEnumerationPlan(int scheme, int wheelCount, uint8_t nw, int assTol,
                                     const TRunSettings &settings, bool pruned = true);

using TSetSink = std::function<void(const TSuitableSet &)>;

// Hands every suitable set whose Z1 is z1 to found, in the walk's order (not sorted). Returns early
// when stop becomes true.
void EnumerateBlock(const TEnumerationPlan &plan, int32_t z1, const TSetSink &found,
                    TEnumerationCounts &counts, const std::atomic<bool> *stop = nullptr);
