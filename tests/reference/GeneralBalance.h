// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The balance of torque and power as first written: every assumption of directions builds its
// system of forms and solves it by a general elimination, for comparison with BalanceTrain, which
// must give the same bits. Plain on purpose.
#include <optional>

#include "core/engineering/PowerBalance.h"

std::optional<TTrainBalance> GeneralBalanceTrain(const TSatelliteLayout &layout, const TToothNumbers &z,
                                                 const TTrainLinks &links,
                                                 const TMeshEfficiencies &efficiencies);
