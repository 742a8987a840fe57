// SPDX-License-Identifier: GPL-3.0-or-later
// FirstPassingAssemblyTry against the literal try-by-try procedure: the same first passing p for
// random inputs of every kind. A million inputs by default, spread over all hardware threads (the
// literal procedure takes up to 10001 tries per input); TROBIX_ASSEMBLY_PROPERTY_COUNT sets
// another count for a long run, TROBIX_ASSEMBLY_PROPERTY_SEED another seed and
// TROBIX_ASSEMBLY_PROPERTY_THREADS the number of threads (tools/RunAssemblyPropertyLong.sh).
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/models/AssemblyCondition.h"
#include "tests/reference/AssemblyInputs.h"
#include "tests/reference/LiteralAssembly.h"

namespace {

constexpr uint64_t kDefaultCount = 1000000;
constexpr uint64_t kDefaultSeed = 20240917;
constexpr size_t kReportedDisagreements = 20;
// The inputs come in this many slices, each from its own seed, so that they do not depend on the
// number of threads.
constexpr uint64_t kSlices = 256;

uint64_t FromEnvironment(const char *name, uint64_t fallback) {
    const char *text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

std::string Describe(const TAssemblyInput &input, int literal, int fast) {
    std::ostringstream out;
    out << std::hexfloat << "ratio " << input.ratio << std::defaultfloat << " Z1 " << input.variant.Z[1]
        << " nw " << int{input.variant.nw} << " assTol " << input.assTol << ": literal " << literal
        << ", fast " << fast;
    return out.str();
}

struct TTally {
    std::atomic<uint64_t> nextSlice{0};
    std::atomic<uint64_t> passing{0};
    std::atomic<uint64_t> disagreements{0};
    std::mutex mutex;
    std::vector<std::string> examples;
};

void CompareSlice(uint64_t seed, uint64_t count, TTally &tally) {
    TAssemblyInputSource source(seed);
    uint64_t passing = 0;
    for (uint64_t i = 0; i < count; ++i) {
        const TAssemblyInput input = source.Next();
        const int literal = LiteralFirstPassingAssemblyTry(input.variant, input.ratio, input.assTol);
        const int fast = FirstPassingAssemblyTry(input.variant, input.ratio, input.assTol);
        passing += literal >= 0 ? 1 : 0;
        if (literal != fast) {
            ++tally.disagreements;
            const std::lock_guard lock(tally.mutex);
            if (tally.examples.size() < kReportedDisagreements) {
                tally.examples.push_back(Describe(input, literal, fast));
            }
        }
    }
    tally.passing += passing;
}

void CompareSlices(uint64_t seed, uint64_t count, TTally &tally) {
    for (uint64_t slice = tally.nextSlice++; slice < kSlices; slice = tally.nextSlice++) {
        CompareSlice(seed * kSlices + slice, count / kSlices + (slice < count % kSlices ? 1 : 0), tally);
    }
}

TEST(AssemblyTwoRowProperty, GivesTheFirstPassingTryOfTheLiteralProcedure) {
    const uint64_t count = FromEnvironment("TROBIX_ASSEMBLY_PROPERTY_COUNT", kDefaultCount);
    const uint64_t seed = FromEnvironment("TROBIX_ASSEMBLY_PROPERTY_SEED", kDefaultSeed);
    const uint64_t threads = std::max<uint64_t>(
        1, FromEnvironment("TROBIX_ASSEMBLY_PROPERTY_THREADS", std::thread::hardware_concurrency()));
    TTally tally;
    std::vector<std::jthread> workers;
    for (uint64_t t = 0; t < threads; ++t) {
        workers.emplace_back(CompareSlices, seed, count, std::ref(tally));
    }
    workers.clear();
    std::cout << count << " inputs (seed " << seed << ", " << threads << " threads): " << tally.passing
              << " pass, " << tally.disagreements << " disagreements\n";
    EXPECT_EQ(tally.disagreements, 0u);
    for (const std::string &example : tally.examples) {
        ADD_FAILURE() << example;
    }
}

// The record allows up to 255 satellites, which stretches k = nw*p + 1 to 22 bits.
TEST(AssemblyTwoRowProperty, GivesTheLiteralAnswerForMoreSatellites) {
    TAssemblyInputSource source(kDefaultSeed);
    std::mt19937_64 random(kDefaultSeed);
    for (int i = 0; i < 2000; ++i) {
        TAssemblyInput input = source.Next();
        input.variant.nw = static_cast<uint8_t>(std::uniform_int_distribution<int>(6, 255)(random));
        const int literal = LiteralFirstPassingAssemblyTry(input.variant, input.ratio, input.assTol);
        const int fast = FirstPassingAssemblyTry(input.variant, input.ratio, input.assTol);
        EXPECT_EQ(fast, literal) << Describe(input, literal, fast);
    }
}

}  // namespace
