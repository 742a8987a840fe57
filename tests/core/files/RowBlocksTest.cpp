// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/RowBlocks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

void AppendRowLine(TBlockText &out, int row) {
    out += "row ";
    out += std::to_string(row);
    out += '\n';
}

std::string LiteralRows(int rowCount) {
    std::string text;
    for (int row = 1; row <= rowCount; ++row) text += "row " + std::to_string(row) + "\n";
    return text;
}

const TBlockFormatter kRowLines = [](TBlockText &out, int first, int last) {
    for (int row = first; row <= last; ++row) AppendRowLine(out, row);
};

}  // namespace

// The text grows over many times its first memory: every byte written, by every way of writing,
// stays in its place.
TEST(BlockText, KeepsEveryByteAsItGrows) {
    TBlockText text;
    std::string literal;
    for (int k = 0; k < 3000; ++k) {
        text += static_cast<char>('a' + k % 26);
        literal += static_cast<char>('a' + k % 26);
        text.Append(static_cast<size_t>(k % 5), ' ');
        literal.append(static_cast<size_t>(k % 5), ' ');
        const std::string number = std::to_string(k);
        char *room = text.Room(32);
        text.EndAt(std::copy(number.begin(), number.end(), room));
        literal += number;
    }
    EXPECT_EQ(text.View(), literal);
    text.Clear();
    EXPECT_TRUE(text.View().empty());
    text += "after";
    EXPECT_EQ(text.View(), "after");
}

// The head first, then the rows in order and in whole blocks, on any number of threads and with a
// last block full or not.
TEST(FormatRowsInBlocks, HandsOnTheRowsInOrderInWholeBlocks) {
    for (const int rowCount : {0, 1, 64, 1000, 1024}) {
        for (const unsigned threads : {1u, 2u, 5u, 0u}) {
            std::vector<std::string> parts;
            FormatRowsInBlocks("head\n", rowCount, TBlocks{64, 2}, threads, kRowLines,
                               [&parts](std::string_view part) { parts.emplace_back(part); });
            ASSERT_FALSE(parts.empty());
            EXPECT_EQ(parts[0], "head\n");
            std::string rows;
            for (size_t k = 1; k < parts.size(); ++k) {
                EXPECT_TRUE(parts[k].starts_with("row " + std::to_string((k - 1) * 64 + 1) + "\n"));
                rows += parts[k];
            }
            EXPECT_EQ(rows, LiteralRows(rowCount)) << rowCount << " rows, " << threads << " threads";
        }
    }
}

// A writer thread that does not come back (a busy machine gives it no core) holds up neither the
// file nor its bytes: the calling thread writes the block itself. The held writer is let go once
// its block has been handed on, and what it wrote then is not used.
TEST(FormatRowsInBlocks, AHeldUpWriterDoesNotHoldUpTheFile) {
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> secondBlockHandedOn{false};
    const TBlockFormatter holdingTheSecondBlock = [&](TBlockText &out, int first, int last) {
        if (first == 65 && std::this_thread::get_id() != caller) {
            secondBlockHandedOn.wait(false);
            out += "held writer's text\n";
        }
        kRowLines(out, first, last);
    };
    std::string written;
    FormatRowsInBlocks({}, 640, TBlocks{64, 4}, 4, holdingTheSecondBlock, [&](std::string_view part) {
        written += part;
        if (part.starts_with("row 65\n")) {
            secondBlockHandedOn = true;
            secondBlockHandedOn.notify_all();
        }
    });
    EXPECT_EQ(written, LiteralRows(640));
    EXPECT_TRUE(secondBlockHandedOn);
}

// A block whose writing fails gives its error to the caller when its turn comes: the blocks before
// it are handed on, none after it.
TEST(FormatRowsInBlocks, ABlocksErrorComesInItsTurn) {
    for (const unsigned threads : {1u, 4u}) {
        const TBlockFormatter failingAt300 = [](TBlockText &out, int first, int last) {
            if (first <= 300 && 300 <= last) throw std::runtime_error("row 300");
            kRowLines(out, first, last);
        };
        std::string written;
        EXPECT_THROW(FormatRowsInBlocks({}, 1000, TBlocks{64, 2}, threads, failingAt300,
                                        [&written](std::string_view part) { written += part; }),
                     std::runtime_error);
        EXPECT_EQ(written, LiteralRows(256)) << threads << " threads";
    }
}
