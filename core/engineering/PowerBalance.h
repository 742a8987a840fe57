// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The speeds and the efficiency of a train from one balance of torque and power at its satellites,
// taken in the frame of the carrier, where every wheel turns about a fixed axle.
//
// Every mesh passes power from the wheel that drives it in that frame to the one it drives and loses
// the share 1 - eta of it (eta of an external or of an internal mesh); the torque on the driven wheel
// is the ideal one times eta. Each satellite, or block of two satellites on one axle, carries no
// torque of its own; the links outside the three of the drive carry none either; the held link
// takes whatever torque is left. Which wheel drives each mesh is not known beforehand: the balance
// tries every direction and keeps the one whose powers flow the way it assumed. When none does, the
// input cannot drive the output against a load however hard it is driven: the train is
// self-locking. One balance serves every scheme; the schemes differ only in their layout and links.
//
// The losses of the bearings and of churning the oil are left out.
#include <optional>

#include "core/engineering/TrainLinks.h"
#include "core/models/SatelliteLayout.h"

struct TMeshEfficiencies {
    long double external = 0.98L;  // two wheels with external teeth
    long double internal = 0.99L;  // a satellite in a ring gear
};

struct TTrainBalance {
    long double ratio = 0;       // the input's speed over the output's
    bool selfLocking = false;    // then efficiency is 0
    long double efficiency = 0;  // the output's power over the input's
    // The largest speed of a satellite about its own axle, relative to the carrier, per unit of the
    // input's speed (its magnitude; for the bearings).
    long double satelliteSpeed = 0;
};

// Empty when a tooth number of the layout is not positive, when the held link and the input turn
// alike (the input cannot turn) or when the output stands still.
std::optional<TTrainBalance> BalanceTrain(const TSatelliteLayout &layout, const TToothNumbers &z,
                                          const TTrainLinks &links, const TMeshEfficiencies &efficiencies);
