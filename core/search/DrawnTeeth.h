// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tooth numbers of every point of a search, drawn once for several searches that differ only in
// their scheme (the comparison of the schemes): each search then places them on its own wheels
// instead of asking Qi for the same point again.
#include <cstdint>
#include <vector>

#include "core/models/GearVariant.h"
#include "core/search/VariantBuilder.h"

class TDrawnTeeth {
  public:
    // Points 1..pointCount, drawn on `threads` threads, the calling one among them. Empty when the
    // mapping's tooth numbers would not fit the table.
    TDrawnTeeth(const TVariantMapping &mapping, int32_t pointCount, unsigned threads);

    // Whether a search of pointCount points with this mapping can take its variants from here: the
    // same points, the same Zmax and the same coordinates; its wheels and nw may differ.
    bool Serves(const TVariantMapping &mapping, int32_t pointCount) const;

    // MakeVariant(point, mapping, variant), for a mapping served and a point of 1..pointCount.
    [[gnu::always_inline]] void Place(int32_t point, const TVariantMapping &mapping,
                                      TGearVariant &variant) const {
        const int16_t *teeth = &teeth_[static_cast<size_t>(point - 1) * variant_building::kMaxWheels];
        variant_building::PlaceToothNumbers(variant_building::TFromDrawn{teeth}, mapping, variant);
    }

  private:
    int32_t zmax_;
    bool mdl_;
    int32_t pointCount_;
    std::vector<int16_t> teeth_;  // kMaxWheels a point
};
