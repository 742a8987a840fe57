// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/results/TableSort.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <utility>

// Why this gives exactly the order of the selection sort.
//
// Let f(k) be the key k rounded to float (to nearest). f is monotone, and f(F) = F for every float F.
// The running minimum is always a float F (10,000,000 when a pass starts, then f of the key last
// chosen), and a key k is chosen when k < F. Monotonicity decides every comparison:
//   f(k) < F:  k < F, since k >= F would give f(k) >= F          -> chosen;
//   f(k) > F:  k >= F, since k < F would give f(k) <= F          -> not chosen;
//   f(k) = F:  chosen exactly when k < f(k), "k is below its float".
// A chosen k < F has f(k) <= F, so F never rises above 10,000,000 and keys of 10,000,000 or more
// (and NaN) are never chosen. Call the other keys takeable and group them into buckets by f
// (-0 and +0 are one value: -0.0f == 0.0f).
//
// One pass over the positions i..N: let F* be the least f of the takeable rows there and p1 the
// topmost row of that bucket. Before p1 the running minimum is 10,000,000 or f of a key of a higher
// bucket, so it is >= F*, and p1 is chosen: by the first rule when the minimum is above F*, by the
// third when it equals F* (it is then 10,000,000, and every takeable key of that bucket is below
// it). From p1 on the running minimum is F*: no row of a higher bucket is chosen, and a row of the
// bucket is chosen exactly when its key is below its float. So the pass chooses the lowest row
// under p1 of the bucket whose key is below its float, or p1 when there is none. Only f and the
// "below" bit of a key count, never the key itself; for distinct keys with distinct floats this
// means: of equal keys the lowest when their float lies above them, else the topmost.
//
// The passes thus take the buckets in ascending order of f, one whole bucket after the other.
// While a bucket is taken, no row joins it, so the positions of its rows stay a subset of the
// positions they held when its first pass began. Only two of those positions change in a pass: the
// chosen one m and i. Either i holds a row of the bucket, and then i = p1 (the topmost remaining
// position): that row moves to m, which keeps a row of the bucket but may change its "below" bit,
// and i leaves; or i holds another row, which moves to m, and m leaves. So every change happens at
// p1 or at the chosen lowest "below" position: with the bucket's starting positions sorted, a
// cursor from the top (p1) and one from the bottom (the lowest remaining "below" row) replay the
// passes exactly, each moving only inward; the positions between them never change.

namespace {

constexpr long double kRunningMinimumStart = 10'000'000.0L;
constexpr uint32_t kLeft = std::numeric_limits<uint32_t>::max();

// A takeable key's float as an unsigned number in the order of the floats, -0 counted as +0.
uint32_t FloatOrder(float value) {
    const uint32_t bits = std::bit_cast<uint32_t>(value == 0.0f ? 0.0f : value);
    return (bits & 0x8000'0000u) != 0 ? ~bits : bits | 0x8000'0000u;
}

struct TSortState {
    std::vector<uint32_t> rowAt;         // row at each position: the result
    std::vector<uint32_t> positionOf;    // position of each row
    std::vector<uint8_t> belowItsFloat;  // per row: key < (float)key
    uint32_t next = 0;                   // the position i that the next pass fills
};

void ExchangeWithNext(TSortState &state, uint32_t position) {
    const uint32_t rowAtNext = state.rowAt[state.next];
    const uint32_t chosenRow = state.rowAt[position];
    state.rowAt[state.next] = chosenRow;
    state.positionOf[chosenRow] = state.next;
    state.rowAt[position] = rowAtNext;
    state.positionOf[rowAtNext] = position;
    ++state.next;
}

// Sorts the takeable rows by their floats' order (the upper half), stably: they come in ascending
// rows, so the result is their order as whole numbers, and the buckets follow one another in ascending
// order of their floats. A least-significant-digit radix sort in three passes of 11, 11 and 10 bits;
// a pass whose digit is the same for every row (the sign and exponent bits of keys in a narrow range)
// is left out.
void SortByFloatOrder(std::vector<uint64_t> &takeable) {
    constexpr int kDigitBits = 11;
    constexpr size_t kDigitValues = size_t{1} << kDigitBits;
    std::vector<uint64_t> sorted(takeable.size());
    std::vector<size_t> start(kDigitValues);
    for (int shift = 32; shift < 64; shift += kDigitBits) {
        const auto digit = [shift](uint64_t entry) { return (entry >> shift) & (kDigitValues - 1); };
        std::fill(start.begin(), start.end(), 0);
        for (const uint64_t entry : takeable) ++start[digit(entry)];
        if (std::find(start.begin(), start.end(), takeable.size()) != start.end()) continue;
        size_t first = 0;
        for (size_t &count : start) first += std::exchange(count, first);
        for (const uint64_t entry : takeable) sorted[start[digit(entry)]++] = entry;
        takeable.swap(sorted);
    }
}

// Replays the passes that take one bucket. positions: where its rows are now, ascending; an entry
// is overwritten with kLeft when its position no longer holds a row of the bucket.
void TakeBucket(TSortState &state, std::vector<uint32_t> &positions) {
    size_t top = 0;
    size_t bottom = positions.size() - 1;
    for (size_t pass = 0; pass < positions.size(); ++pass) {
        while (positions[top] == kLeft) ++top;
        while (bottom > top &&
               (positions[bottom] == kLeft || !state.belowItsFloat[state.rowAt[positions[bottom]]]))
            --bottom;
        const bool takesBottom = bottom > top;
        const uint32_t chosen = positions[takesBottom ? bottom : top];
        // The row at i belongs to the bucket exactly when i is its topmost position: then i leaves
        // and the chosen position receives that row; otherwise the chosen position leaves.
        if (positions[top] == state.next || !takesBottom)
            positions[top] = kLeft;
        else
            positions[bottom] = kLeft;
        ExchangeWithNext(state, chosen);
    }
}

}  // namespace

TSortKey SortKeyOf(long double key) {
    if (!(key < kRunningMinimumStart)) return {};
    // The running minimum is stored as a float: this rounding is the whole point.
    const float rounded = static_cast<float>(key);
    return {rounded, key < static_cast<long double>(rounded), true};
}

std::vector<uint32_t> SelectionSortOrder(std::span<const long double> keys) {
    std::vector<TSortKey> sortKeys(keys.size());
    std::transform(keys.begin(), keys.end(), sortKeys.begin(), SortKeyOf);
    return SelectionSortOrder(sortKeys);
}

std::vector<uint32_t> SelectionSortOrder(std::span<const TSortKey> keys) {
    if (keys.size() > std::numeric_limits<uint32_t>::max() - 1)
        throw std::length_error("SelectionSortOrder: too many rows");
    const auto rowCount = static_cast<uint32_t>(keys.size());
    TSortState state;
    state.rowAt.resize(rowCount);
    std::iota(state.rowAt.begin(), state.rowAt.end(), 0u);
    state.positionOf = state.rowAt;
    state.belowItsFloat.resize(rowCount);

    // Takeable rows as (float order << 32 | row): sorting them groups the buckets in ascending order.
    std::vector<uint64_t> takeable;
    takeable.reserve(rowCount);
    for (uint32_t row = 0; row < rowCount; ++row) {
        const TSortKey &key = keys[row];
        if (!key.takeable) continue;
        state.belowItsFloat[row] = key.belowItsFloat;
        takeable.push_back(uint64_t{FloatOrder(key.rounded)} << 32 | row);
    }
    SortByFloatOrder(takeable);

    std::vector<uint32_t> positions;
    for (size_t first = 0; first < takeable.size();) {
        const uint64_t bucket = takeable[first] >> 32;
        size_t last = first + 1;
        while (last < takeable.size() && takeable[last] >> 32 == bucket) ++last;
        if (last == first + 1) {
            ExchangeWithNext(state, state.positionOf[static_cast<uint32_t>(takeable[first])]);
        } else {
            positions.clear();
            for (size_t k = first; k < last; ++k)
                positions.push_back(state.positionOf[static_cast<uint32_t>(takeable[k])]);
            std::sort(positions.begin(), positions.end());
            TakeBucket(state, positions);
        }
        first = last;
    }
    return std::move(state.rowAt);
}
