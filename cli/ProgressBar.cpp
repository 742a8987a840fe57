// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ProgressBar.h"

#include <cstdio>
#include <string>

namespace {

// Draws the bar in tenths of a percent: Show skips a call that leaves the permille unchanged, and
// Clear wipes the line only while a bar is drawn.
constexpr int kBarWidth = 40;

}  // namespace

void TProgressBar::Show(int32_t done, int32_t total) {
    if (total <= 0) return;
    // Widened to 64 bits, as done * 1000 leaves int32_t from 2147484 on; 1 of 3 gives 333, shown
    // as 33.3% with 13 marks.
    const int permille = static_cast<int>(static_cast<int64_t>(done) * 1000 / total);
    // Redrawing at every call would cost more than the points themselves.
    if (permille == shownPermille_) return;
    shownPermille_ = permille;
    const int filled = permille * kBarWidth / 1000;
    const std::string bar = std::string(filled, '#') + std::string(kBarWidth - filled, '.');
    std::fprintf(stderr, "\r[%s] %3d.%d%% %d/%d", bar.c_str(), permille / 10, permille % 10, done, total);
    std::fflush(stderr);
    visible_ = true;
}

void TProgressBar::Clear() {
    if (!visible_) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    visible_ = false;
}
