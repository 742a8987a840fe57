// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which link of a scheme drives, which is held and which gives the output, as the scheme's ratio
// reads: the ratio is the input's speed over the output's. The figures of a train (its efficiency,
// its satellites' speed) are those of the train driven this way.
#include <optional>

// The carrier, among the links named by wheel number.
inline constexpr int kCarrier = 0;

struct TTrainLinks {
    int input;   // a central wheel's number, or kCarrier
    int held;    // the same
    int output;  // the same
    // A link that is none of the three turns freely and carries no torque (the carrier of scheme 12).
};

// The links of a scheme with an evaluator; empty for the others.
std::optional<TTrainLinks> TrainLinksOf(int scheme);
