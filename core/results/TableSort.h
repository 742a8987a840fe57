// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The order of the table's sort, computed in O(N log N).
//
// The program's sort is a selection sort over the rows: for each position i it scans rows i..N for
// the smallest key, keeping the running minimum (starting at 10,000,000) in single precision, so a
// key counts as less when it is below the running minimum rounded to float; it then exchanges rows
// i and the chosen one. It is not stable, and keys of 10,000,000 and more are never chosen.
// SelectionSortOrder gives exactly the order that procedure leaves (tests/reference keeps the
// literal procedure and compares).
#include <cstdint>
#include <span>
#include <vector>

// What the order needs of a key: the key rounded to float, as the running minimum holds it, and
// whether the key lies below that float. Keys of 10,000,000 and more (and NaN) are never taken.
struct TSortKey {
    float rounded = 0.0f;
    bool belowItsFloat = false;
    bool takeable = false;
};
TSortKey SortKeyOf(long double key);

// keys[k] is the key of the row at position k before the sort. Returns the rows after the sort:
// element k is the index (into keys) of the row that ends at position k.
std::vector<uint32_t> SelectionSortOrder(std::span<const TSortKey> keys);
std::vector<uint32_t> SelectionSortOrder(std::span<const long double> keys);
