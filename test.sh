#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything in build/ and runs every test through CTest. Then the
# same core and its tests once more under AddressSanitizer and UndefinedBehaviorSanitizer (with the
# libFuzzer targets, run briefly), and the batch search under ThreadSanitizer; any report fails.
#   TROBIX_FUZZ_SECONDS  how long each fuzz target runs (default 20)
set -euo pipefail
cd "$(dirname "$0")"
jobs="$(nproc)"
tools/InstallDependencies.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTROBIX_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

# Every sanitizer report ends the process with a failure.
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

# The core, trobix-cli and the core's tests, lean (no windows, no benchmarks), with clang so that
# the same build makes the fuzz targets.
sanitized_flags="-O1 -fno-omit-frame-pointer -fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all"
CC=clang CXX=clang++ cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTROBIX_BUILD_GUI=OFF \
    -DTROBIX_BUILD_BENCH=OFF -DTROBIX_BUILD_FUZZ=ON -DTROBIX_WERROR=ON \
    "-DCMAKE_CXX_FLAGS=$sanitized_flags"
cmake --build build-sanitize -j "$jobs"
# The assembly property's million inputs and the exhaustive search's random tasks are the first
# build's; here a sample looks for memory faults.
TROBIX_ASSEMBLY_PROPERTY_COUNT=20000 TROBIX_BUILDABILITY_COUNT=20000 TROBIX_EXHAUSTIVE_PROPERTY_COUNT=40 \
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
tools/RunFuzzers.sh "${TROBIX_FUZZ_SECONDS:-20}" build-sanitize

# The batch search's threads: its tests and wide runs on eight threads, which must give the bytes of
# one thread; and the table sort's keys on several threads.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DTROBIX_BUILD_GUI=OFF -DTROBIX_BUILD_BENCH=OFF \
    -DTROBIX_WERROR=ON "-DCMAKE_CXX_FLAGS=-O1 -fsanitize=thread"
cmake --build build-tsan -j "$jobs" --target test_search test_results trobix-cli
TROBIX_EXHAUSTIVE_PROPERTY_COUNT=40 build-tsan/tests/test_search --gtest_brief=1
build-tsan/tests/test_results --gtest_filter='ResultsTableSortThreads.*' --gtest_brief=1
for run in 1 2 3 4 5; do
    build-tsan/cli/trobix-cli run examples/WideSearch.trbx --threads 8 --quiet 2>/dev/null |
        cmp - tests/golden/WideSearch.stdout
done
echo "All tests passed, with the sanitizers and the fuzz targets."
