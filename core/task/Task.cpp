// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/task/Task.h"

#include <stdexcept>

int32_t PointCountOfDepth(int32_t depth) {
    if (depth < kDepthInput.minimum || depth > kDepthInput.maximum) {
        throw std::out_of_range("search depth outside its range");
    }
    return int32_t{1} << depth;
}
