// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/search/DrawnTeeth.h"

#include <algorithm>
#include <atomic>
#include <limits>

#include "core/system/WorkerThread.h"

namespace {

// The points one thread draws at a time.
constexpr int32_t kPointsATurn = 4096;

// Every tooth number lies between 17 and Zmax.
bool FitsTheTable(int32_t zmax) {
    // 17 itself fits int16_t, so checking Zmax alone covers both ends of the interval.
    return zmax >= std::numeric_limits<int16_t>::min() && zmax <= std::numeric_limits<int16_t>::max();
}

}  // namespace

TDrawnTeeth::TDrawnTeeth(const TVariantMapping &mapping, int32_t pointCount, unsigned threads)
    : zmax_(mapping.zmax),
      mdl_(mapping.mdl),
      pointCount_(FitsTheTable(mapping.zmax) ? std::max(pointCount, 0) : 0) {
    teeth_.resize(static_cast<size_t>(pointCount_) * variant_building::kMaxWheels);
    // Points count from 1. Each fetch_add claims a separate block, so threads write disjoint slots
    // of the table and need no lock.
    std::atomic<int32_t> next{1};
    const auto draw = [&](size_t) {
        for (int32_t first = next.fetch_add(kPointsATurn); first <= pointCount_;
             first = next.fetch_add(kPointsATurn)) {
            const int32_t last = std::min(pointCount_, first + kPointsATurn - 1);
            for (int32_t point = first; point <= last; ++point) {
                const auto drawn = DrawnToothNumbers(point, mapping);
                int16_t *teeth = &teeth_[static_cast<size_t>(point - 1) * variant_building::kMaxWheels];
                // Slots past drawn.size() keep the zero that resize gave them.
                for (size_t k = 0; k < drawn.size(); ++k) teeth[k] = static_cast<int16_t>(drawn[k]);
            }
        }
    };
    // Rounded up so a partial block counts: 5000 points give 9095 / 4096 = 2 turns.
    const auto turns = static_cast<size_t>((pointCount_ + kPointsATurn - 1) / kPointsATurn);
    // The calling thread draws too, hence the minus one: 8 threads and 2 turns need 1 helper. Both
    // lower bounds of 1 keep the unsigned subtraction from wrapping.
    RunOnHelpers(std::min<size_t>(std::max(threads, 1u), std::max<size_t>(turns, 1)) - 1, draw);
}

bool TDrawnTeeth::Serves(const TVariantMapping &mapping, int32_t pointCount) const {
    // An empty table serves no search, not even one of 0 points.
    return pointCount_ > 0 && pointCount == pointCount_ && mapping.zmax == zmax_ && mapping.mdl == mdl_;
}
