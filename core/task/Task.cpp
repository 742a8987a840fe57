// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/task/Task.h"

#include <stdexcept>

int32_t PointCountOfDepth(int32_t depth) {
    // The depth spin edit allows 1 to 20; beyond 2^20 the LPτ generator has no points.
    if (depth < 1 || depth > 20) throw std::out_of_range("search depth outside 1..20");
    return int32_t{1} << depth;
}
