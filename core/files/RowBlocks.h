// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rows of a long file (the report, CSV, JSON) are written in blocks on several threads at once
// and handed on in their order, so the bytes do not depend on the number of threads. A block is long
// enough that handing it on (a write to the file) costs little against writing it. The writer
// threads may be a few blocks ahead of the sink, so that they go on while the sink's thread waits for
// the disk or for a core, yet never hold a second copy of a million-row file.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct TBlocks {
    int rows;
    int aheadPerThread;
};

class TBlockText;

// A short text written into a block by a copy of a fixed size: the names and separators between a
// row's cells, which a copy of their own length would each make a library call for.
class TPaddedText {
  public:
    explicit TPaddedText(std::string_view text) : bytes_(text), size_(text.size()) {
        bytes_.append(kPiece, '\0');
    }
    std::string_view View() const { return {bytes_.data(), size_}; }

  private:
    friend class TBlockText;
    static constexpr size_t kPiece = 16;
    std::string bytes_;  // the text and a piece of padding, so that every piece copied is whole
    size_t size_;
};

// The text of a block, written straight into its own memory: the rows' many short cells are copied
// once, and the memory of a block handed on is kept for a later one, so that a million rows cost no
// allocation once the first blocks have been written.
class TBlockText {
  public:
    TBlockText() = default;

    std::string_view View() const { return {bytes_.get(), size_}; }
    // Empties the text and keeps its memory.
    void Clear() { size_ = 0; }

    TBlockText &operator+=(char c) {
        if (size_ == capacity_) Grow(1);
        bytes_[size_++] = c;
        return *this;
    }
    TBlockText &operator+=(std::string_view part) {
        if (capacity_ - size_ < part.size()) Grow(part.size());
        if (!part.empty()) std::memcpy(bytes_.get() + size_, part.data(), part.size());
        size_ += part.size();
        return *this;
    }
    TBlockText &operator+=(const TPaddedText &text) {
        char *room = Room(text.size_ + TPaddedText::kPiece);
        for (size_t at = 0; at < text.size_; at += TPaddedText::kPiece)
            std::memcpy(room + at, text.bytes_.data() + at, TPaddedText::kPiece);
        size_ += text.size_;
        return *this;
    }
    // count copies of c.
    void Append(size_t count, char c) {
        if (capacity_ - size_ < count) Grow(count);
        std::memset(bytes_.get() + size_, c, count);
        size_ += count;
    }
    // At least count bytes to write into after the text; EndAt then says where the writing ended.
    char *Room(size_t count) {
        if (capacity_ - size_ < count) Grow(count);
        return bytes_.get() + size_;
    }
    void EndAt(const char *end) { size_ = static_cast<size_t>(end - bytes_.get()); }

  private:
    void Grow(size_t count);

    std::unique_ptr<char[]> bytes_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

// Writes the rows first..last (from 1) after what out holds. Called on any of the writer threads,
// for different blocks at once.
using TBlockFormatter = std::function<void(TBlockText &out, int first, int last)>;

// Hands on head (unless empty), then the rows 1..rowCount in blocks, in the order of the rows.
// threads 0 means one per core. A block's error is thrown when its turn to be handed on comes; an
// error of the sink ends the writing.
void FormatRowsInBlocks(std::string_view head, int rowCount, TBlocks blocks, unsigned threads,
                        const TBlockFormatter &formatBlock,
                        const std::function<void(std::string_view)> &sink);
