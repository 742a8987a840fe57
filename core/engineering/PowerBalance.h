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
#include <array>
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

namespace power_balance {

// Wheel numbers 1..5 index the wheels; slot 0 is the carrier.
inline constexpr int kSlots = 6;
inline constexpr int kMostMeshes = 3;

// A mesh of wheel a with wheel b; b is always a satellite, a a central wheel or (for a meshing pair)
// the first satellite.
struct TMesh {
    int a = 0;
    int b = 0;
    bool internal = false;
};

// How one equation of the balance takes the torque of a mesh, as a sum that starts at 0: the torque
// on its satellite b (one), and the torque on its wheel a, torqueAPerB times that on b, added or
// taken away.
struct TTerm {
    bool one = false;
    bool plusA = false;
    bool minusA = false;
};

using TEquation = std::array<TTerm, kMostMeshes>;

// The equations of the balance, the same for every assumption of directions: the satellite bodies,
// the links outside the drive, the output giving a power of 1. Square or not usable at all.
struct TEquations {
    std::array<TEquation, kMostMeshes> rows{};
    int count = 0;
    bool square = false;
};

// What the balance of a train takes from its layout and links: the same for every tooth number.
struct TTrainShape {
    std::array<TMesh, kMostMeshes> meshes{};  // the pair's mesh first, then the central wheels' in row order
    int meshCount = 0;
    bool pairMesh = false;  // meshes[0] is the mesh of the two satellites of a pair
    int firstSatellite = 0;
    int blockSatellite = 0;            // the second satellite on the first one's axle, or 0
    std::array<int, kSlots> bodyOf{};  // the satellite body of a satellite, -1 for any other wheel
    int bodyCount = 0;
    std::array<bool, kSlots> central{};
    TEquations equations;
    TEquation inputEquation{};
};

}  // namespace power_balance

// The balance of the trains of one layout, driven by the same links with the same mesh
// efficiencies: what does not depend on the tooth numbers is set up once. Only the layout's wheels
// and their places are read, not its centre distances, so that one balancer serves every train of
// a scheme.
class TTrainBalancer {
  public:
    TTrainBalancer(const TSatelliteLayout &layout, const TTrainLinks &links,
                   const TMeshEfficiencies &efficiencies);

    // As BalanceTrain, for tooth numbers z of a train of this layout.
    std::optional<TTrainBalance> Of(const TToothNumbers &z) const;

  private:
    power_balance::TTrainShape shape_;
    TTrainLinks links_;
    TMeshEfficiencies efficiencies_;
    long double reciprocalExternal_;
    long double reciprocalInternal_;
};

// Empty when a tooth number of the layout is not positive, when the held link and the input turn
// alike (the input cannot turn) or when the output stands still.
std::optional<TTrainBalance> BalanceTrain(const TSatelliteLayout &layout, const TToothNumbers &z,
                                          const TTrainLinks &links, const TMeshEfficiencies &efficiencies);
