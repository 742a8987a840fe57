// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A one-line progress bar on standard error for the batch run, redrawn in place with a carriage
// return. Only used when standard error is a terminal.
#include <cstdint>

class TProgressBar {
  public:
    TProgressBar() = default;
    TProgressBar(const TProgressBar &) = delete;
    TProgressBar &operator=(const TProgressBar &) = delete;
    ~TProgressBar() { Clear(); }

    void Show(int32_t done, int32_t total);
    // Erases the bar, so that the lines written after it start on a clean line.
    void Clear();

  private:
    int shownPermille_ = -1;
    bool visible_ = false;
};
