// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engineering/TrainLinks.h"

std::optional<TTrainLinks> TrainLinksOf(int scheme) {
    switch (scheme) {
        case 1:  // sun 1 drives the carrier, ring 2 held
        case 4:
        case 5:
        case 9:
        case 10:
            return TTrainLinks{1, 2, kCarrier};
        case 2:  // ring 2 drives the carrier, sun 1 held
            return TTrainLinks{2, 1, kCarrier};
        case 3:  // the carrier held: sun 1 drives ring 2
            return TTrainLinks{1, kCarrier, 2};
        case 6:  // the carrier drives ring 2, ring 1 held
        case 7:
            return TTrainLinks{kCarrier, 1, 2};
        case 12:  // sun 1 drives ring 2, ring 3 held, the carrier free
            return TTrainLinks{1, 3, 2};
        default:
            return std::nullopt;
    }
}
