// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The optimum list: every variant found so far whose deviation equals the smallest deviation found,
// in the order found. At the start of a run it holds one sentinel entry (Dev 1e12, Num 0); the
// sentinel counts as larger than any deviation, so the first suitable variant always replaces it.
#include <cstdint>
#include <string>
#include <vector>

struct TOpt {
    std::vector<float> Dev;
    std::vector<int32_t> Num;
    int32_t Count = 0;
};

inline constexpr const char *kOptSuffixMany = " и др.";

// Sentinel entry; empties the suffix.
void ResetOpt(TOpt &opt, std::string &optSuffix);
void UpdateOpt(TOpt &opt, std::string &optSuffix, float deviation, int32_t pointIndex);

// The variants of the list in the order found, the sentinel left out: the optima of equal deviation.
std::vector<int32_t> OptimumNumbers(const TOpt &opt);
