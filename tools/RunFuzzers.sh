#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every libFuzzer target of tests/fuzz for the given time each:
#   tools/RunFuzzers.sh [SECONDS [BUILD_DIR [TARGET...]]]
# SECONDS defaults to 60, BUILD_DIR to build-sanitize (configured as test.sh does; built here when
# needed). Each target starts from its seed corpus in tests/fuzz/corpus/<Name>/, which it never
# changes: what it learns goes to a work folder, and an input that finds a fault is kept in
# fuzz-findings/<Name>/ with the target's report. Copy such an input into the seed corpus, so that it
# stays a regression case (CTest runs every target over its corpus). Exit status 1 when any fault was
# found.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build="${2:-build-sanitize}"
shift $(($# < 2 ? $# : 2))
if [ ! -d "$build" ]; then
    CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTROBIX_BUILD_GUI=OFF \
        -DTROBIX_BUILD_BENCH=OFF -DTROBIX_BUILD_FUZZ=ON \
        "-DCMAKE_CXX_FLAGS=-O1 -fno-omit-frame-pointer -fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all"
fi
targets=("$@")
if ((${#targets[@]} == 0)); then
    for source in tests/fuzz/*Fuzz.cpp; do targets+=("$(basename "$source" Fuzz.cpp)"); done
fi
if ! cmake --build "$build" -j "$(nproc)" --target "${targets[@]/%/Fuzz}" >"$build/fuzz-build.log" 2>&1; then
    cat "$build/fuzz-build.log"
    exit 1
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
for target in "${targets[@]}"; do
    mkdir -p "$work/$target" "fuzz-findings/$target"
    log="$work/$target.log"
    if "$build/tests/fuzz/${target}Fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="fuzz-findings/$target/" \
        "$work/$target" "tests/fuzz/corpus/$target" >"$log" 2>&1; then
        runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')"
        echo "fuzz $target: $runs executions in ${seconds} s, no fault"
        rmdir "fuzz-findings/$target" 2>/dev/null || true
    else
        echo "fuzz $target: FAULT found; input and report in fuzz-findings/$target/"
        cp "$log" "fuzz-findings/$target/report.txt"
        tail -n 40 "$log"
        failed=1
    fi
done
rmdir fuzz-findings 2>/dev/null || true
exit "$failed"
