// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/search/VariantBuilder.h"

// Copies what MakeVariant needs out of the task, so later changes to the task leave the mapping as
// it was.
TVariantMapping VariantMappingOf(const TTask &task) {
    TVariantMapping mapping;
    mapping.wheelCount = task.wheelCount;
    mapping.zmax = task.zmax;
    mapping.nw = static_cast<uint8_t>(task.nw);
    mapping.mdl = task.mdl;
    mapping.zSetModeNew = task.zSetModeNew;
    return mapping;
}
