// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/results/OptimumList.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr float kSentinelDeviation = 1e12f;

// Point numbers start at 1, so a lone entry numbered 0 can only be the sentinel.
bool HoldsSentinel(const TOpt &opt) { return opt.Count == 0 || (opt.Count == 1 && opt.Num[0] == 0); }

void ResetTo(TOpt &opt, std::string &optSuffix, float deviation, int32_t pointIndex) {
    opt.Dev.assign(1, deviation);
    opt.Num.assign(1, pointIndex);
    opt.Count = 1;
    optSuffix.clear();
}

}  // namespace

void ResetOpt(TOpt &opt, std::string &optSuffix) { ResetTo(opt, optSuffix, kSentinelDeviation, 0); }

void UpdateOpt(TOpt &opt, std::string &optSuffix, float deviation, int32_t pointIndex) {
    // The sentinel counts as larger than any deviation, also one of 1e12 or more.
    if (HoldsSentinel(opt) || deviation < opt.Dev[0]) {
        ResetTo(opt, optSuffix, deviation, pointIndex);
    } else if (deviation == opt.Dev[0]) {
        opt.Dev.push_back(deviation);
        opt.Num.push_back(pointIndex);
        ++opt.Count;
        optSuffix = kOptSuffixMany;
    }
}

std::vector<int32_t> OptimumNumbers(const TOpt &opt) {
    if (HoldsSentinel(opt)) return {};
    const auto count = std::min(static_cast<size_t>(opt.Count), opt.Num.size());
    return {opt.Num.begin(), opt.Num.begin() + static_cast<std::ptrdiff_t>(count)};
}
