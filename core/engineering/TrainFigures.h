// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an engineer chooses a train by, beside its ratio: its efficiency, its overall size, the centre
// distance of each satellite row, whether its meshing wheels share a factor, how fast its satellites
// turn on their axles and how much room is left between the tips of neighbouring satellites.
//
// Distances are taken as the conditions take them, in tooth numbers (half a module): a wheel of Z
// teeth has the pitch diameter Z modules. The figures in millimetres are those in modules times the
// module.
#include <array>
#include <cstdint>
#include <optional>

#include "core/engineering/PowerBalance.h"
#include "core/models/GearVariant.h"

struct TEngineeringInputs {
    TMeshEfficiencies meshes{};
    long double moduleMm = 1.0L;
};

// A ring gear's rim: its root diameter Z + 2.5 and on each side a rim of 1.2 times the whole depth of
// 2.25 modules, so Z + 7.9 modules across.
inline constexpr long double kRingRimAllowance = 2.5L + 2.0L * 1.2L * 2.25L;
// The satellites' tip envelope: the centre distance (in tooth numbers) plus the satellite's tip
// diameter Z + 2.
inline constexpr long double kSatelliteTipAllowance = 2.0L;

struct TTrainFigures {
    TTrainBalance balance;
    long double diameterModules = 0;
    long double diameterMm = 0;
    int rowCount = 0;
    std::array<long double, 2> centreDistanceMm{};  // of rows 1..rowCount
    // The largest common factor of the tooth numbers of any two meshing wheels; 1 when every tooth
    // meets every tooth of its mate in turn (hunting teeth).
    int commonFactor = 1;
    // The least distance between the tip circles of neighbouring satellites (and of the two
    // satellites of neighbouring pairs); empty with one satellite or when a pair cannot be placed.
    std::optional<long double> tipClearanceModules;
    std::optional<long double> tipClearanceMm;
};

struct TChoiceFigures {
    long double efficiency = 0;
    long double diameterModules = 0;
};

// Which figures are computed: all, or only the balance and the overall diameter (in modules and
// millimetres), what the best of many trains is looked for by; the others then stay empty.
enum class TFigureSet : uint8_t { All, BalanceAndDiameter };

// The figures of a variant of a scheme with an evaluator, with the variant's own nw; empty for a
// scheme without one or a variant whose speeds are not defined (see BalanceTrain).
std::optional<TTrainFigures> TrainFiguresOf(int scheme, const TGearVariant &variant,
                                            const TEngineeringInputs &inputs,
                                            TFigureSet set = TFigureSet::All);

// TrainFiguresOf for many variants of one scheme under the same inputs, with the balance set up
// once for them all.
class TTrainFigureMaker {
  public:
    TTrainFigureMaker(int scheme, const TEngineeringInputs &inputs, TFigureSet set = TFigureSet::All);

    std::optional<TTrainFigures> Of(const TGearVariant &variant) const;

    // Of(variant)'s balance.efficiency and diameterModules, the same bits, without the other figures:
    // what the best of many trains is chosen by.
    std::optional<TChoiceFigures> ChoiceFiguresOf(const TToothNumbers &z) const;

  private:
    int scheme_;
    TEngineeringInputs inputs_;
    TFigureSet set_;
    std::optional<TTrainBalancer> balancer_;  // empty for a scheme without an evaluator
};
