#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The two-row assembly test against its literal procedure on far more inputs than the test command
# runs (10^8 by default: 100 shards of a million), at the lowest priority so that the machine stays
# usable. Shard s uses seed FIRST_SEED + s, which none of the test command's runs use; its result
# line goes to LOG, and a shard already in LOG is skipped, so an interrupted run goes on where it
# stopped. A failing shard's whole output goes to LOG as well, and the run ends with the totals.
#   tools/RunAssemblyPropertyLong.sh BUILD_DIR LOG [SHARDS [COUNT [THREADS [FIRST_SEED]]]]
# BUILD_DIR is a build with the tests (its tests/test_models is run); THREADS defaults to 6.
set -euo pipefail
if [[ $# -lt 2 ]]; then
    sed -n '3,9p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
fi
build_dir=$1
log=$2
shards=${3:-100}
count=${4:-1000000}
threads=${5:-6}
first_seed=${6:-1}
test_program=$build_dir/tests/test_models
[[ -x $test_program ]] || { echo "no test program $test_program" >&2; exit 2; }
touch "$log"

for ((shard = 0; shard < shards; shard++)); do
    seed=$((first_seed + shard))
    if grep -q "^seed $seed: $count inputs " "$log"; then
        continue
    fi
    if output=$(TROBIX_ASSEMBLY_PROPERTY_COUNT=$count TROBIX_ASSEMBLY_PROPERTY_SEED=$seed \
        TROBIX_ASSEMBLY_PROPERTY_THREADS=$threads nice -n 19 "$test_program" \
        --gtest_filter=AssemblyTwoRowProperty.GivesTheFirstPassingTryOfTheLiteralProcedure 2>&1); then
        status=passed
    else
        status=FAILED
    fi
    # The test prints "N inputs (seed S, T threads): P pass, D disagreements".
    summary=$(grep -m1 ' disagreements$' <<<"$output" || echo "no summary")
    echo "seed $seed: $count inputs $status: $summary" | tee -a "$log"
    if [[ $status == FAILED ]]; then
        printf '%s\n' "$output" >>"$log"
    fi
done

awk -v count="$count" '/^seed [0-9]+: / && $3 == count {
        shards++; inputs += $3
        for (i = 1; i < NF; i++) if ($(i + 1) ~ /^disagreements/) disagreements += $i
        if ($5 != "passed:") failed++
    }
    END { printf "%d shards, %d inputs, %d disagreements, %d shards failed\n",
          shards, inputs, disagreements, failed }' "$log"
