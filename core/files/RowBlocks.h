// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rows of a long file (the report, CSV, JSON) are written in blocks on several threads at once
// and handed on in their order, so the bytes do not depend on the number of threads. A block is long
// enough that handing it on (a write to the file) costs little against writing it. The writer
// threads may be a few blocks ahead of the sink, so that they go on while the sink's thread waits for
// the disk or for a core, yet never hold a second copy of a million-row file.
#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

struct TBlocks {
    int rows;
    int aheadPerThread;
};

// A text written through a small buffer: the rows' many short cells would otherwise each pay for a
// string's append. Flush hands what is buffered on to the string.
class TBlockText {
  public:
    explicit TBlockText(std::string &text) : text_(text) {}
    TBlockText(const TBlockText &) = delete;
    TBlockText &operator=(const TBlockText &) = delete;

    TBlockText &operator+=(char c) {
        if (size_ == buffer_.size()) Flush();
        buffer_[size_++] = c;
        return *this;
    }
    TBlockText &operator+=(std::string_view part) {
        if (part.size() > buffer_.size() - size_) {
            Flush();
            if (part.size() > buffer_.size()) {
                text_ += part;
                return *this;
            }
        }
        std::copy(part.begin(), part.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(size_));
        size_ += part.size();
        return *this;
    }
    // count copies of c.
    void Append(size_t count, char c) {
        while (count > 0) {
            if (size_ == buffer_.size()) Flush();
            const size_t part = std::min(count, buffer_.size() - size_);
            std::fill_n(buffer_.begin() + static_cast<std::ptrdiff_t>(size_), part, c);
            size_ += part;
            count -= part;
        }
    }
    void Flush() {
        text_.append(buffer_.data(), size_);
        size_ = 0;
    }

  private:
    std::string &text_;
    std::array<char, 8192> buffer_;
    size_t size_ = 0;
};

// Writes the rows first..last (from 1). Called on any of the writer threads, for different blocks at
// once.
using TBlockFormatter = std::function<void(TBlockText &out, int first, int last)>;

// Hands on head (unless empty), then the rows 1..rowCount in blocks, in the order of the rows.
// threads 0 means one per core. A block's error is thrown when its turn to be handed on comes; an
// error of the sink ends the writing.
void FormatRowsInBlocks(const std::string &head, int rowCount, TBlocks blocks, unsigned threads,
                        const TBlockFormatter &formatBlock,
                        const std::function<void(std::string_view)> &sink);
