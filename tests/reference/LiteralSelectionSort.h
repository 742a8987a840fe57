// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table's selection sort step by step, for comparison with SelectionSortOrder. Quadratic on
// purpose: it follows the procedure, not a faster equivalent.
#include <cstdint>
#include <span>
#include <vector>

// For each position i: scan rows i..N top to bottom with a running minimum that starts at
// 10,000,000 and is held as a float; a key below it (the key unrounded) becomes the minimum and its
// row the chosen one; then exchange rows i and the chosen one. Same contract as SelectionSortOrder:
// element k of the result is the index (into keys) of the row that ends at position k.
std::vector<uint32_t> LiteralSelectionSortOrder(std::span<const long double> keys);
