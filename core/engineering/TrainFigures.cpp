// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engineering/TrainFigures.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "core/models/SatelliteLayout.h"

namespace {

// Turns a gear variant into the figures a train is judged by. The maker sets up the power balance
// once for its scheme; each request then runs that balance first and ends empty if it fails,
// before the layout for the actual tooth numbers is built and measured by the helpers. Lengths are
// worked out in tooth numbers or modules, and the module size turns them into millimetres last.
long double Teeth(const TToothNumbers &z, int wheel) { return static_cast<long double>(z[wheel]); }

// Takes the larger of the satellites' envelope and the ring gears' rims over the rows. With a
// centre distance of 50, a satellite of 30 teeth and a ring of 80, the envelope gives 50 + 30 + 2
// = 82 and the rim 80 + 7.9 = 87.9, so the result is 87.9 modules.
long double DiameterModules(const TSatelliteLayout &layout, const TToothNumbers &z) {
    long double diameter = 0;
    for (int k = 0; k < layout.rowCount; ++k) {
        const TSatelliteRow &row = layout.rows[static_cast<size_t>(k)];
        // The centre distance is in half modules, so it already equals the diameter in modules of
        // the circle through the satellites' centres and must not be doubled.
        diameter = std::max(diameter, static_cast<long double>(row.centreDistance) + Teeth(z, row.satellite) +
                                          kSatelliteTipAllowance);
        for (const TCentralWheel &wheel : row.central) {
            // Wheel number 0 marks an empty place. A central wheel with external teeth lies inside
            // its satellites' envelope, so it cannot set the diameter.
            if (wheel.wheel != 0 && wheel.internal)
                diameter = std::max(diameter, Teeth(z, wheel.wheel) + kRingRimAllowance);
        }
    }
    return diameter;
}

int CommonFactor(const TSatelliteLayout &layout, const TToothNumbers &z) {
    int largest = 1;
    for (int k = 0; k < layout.rowCount; ++k) {
        const TSatelliteRow &row = layout.rows[static_cast<size_t>(k)];
        for (const TCentralWheel &wheel : row.central) {
            if (wheel.wheel != 0) largest = std::max(largest, std::gcd(z[wheel.wheel], z[row.satellite]));
        }
    }
    // The loop pairs satellites with central wheels only; the mesh between the two satellites of a
    // pair, one in each row, is added here.
    if (layout.meshingPairs)
        largest = std::max(largest, std::gcd(z[layout.rows[0].satellite], z[layout.rows[1].satellite]));
    return largest;
}

// In tooth numbers; empty with one satellite or when the pairs cannot be placed.
std::optional<long double> TipClearance(const TSatelliteLayout &layout, const TToothNumbers &z, uint8_t nw) {
    if (nw < 2) return std::nullopt;
    long double clearance = RowTipGap(layout.rows[0], z, nw);
    for (int k = 1; k < layout.rowCount; ++k)
        clearance = std::min(clearance, RowTipGap(layout.rows[static_cast<size_t>(k)], z, nw));
    if (layout.meshingPairs) {
        const std::optional<long double> pairGap = PairTipGap(layout, z, nw);
        // A pair that cannot be placed empties the whole result, even though the gaps within the
        // rows are known.
        if (!pairGap) return std::nullopt;
        clearance = std::min(clearance, *pairGap);
    }
    return clearance;
}

}  // namespace

std::optional<TTrainFigures> TrainFiguresOf(int scheme, const TGearVariant &variant,
                                            const TEngineeringInputs &inputs, TFigureSet set) {
    return TTrainFigureMaker(scheme, inputs, set).Of(variant);
}

TTrainFigureMaker::TTrainFigureMaker(int scheme, const TEngineeringInputs &inputs, TFigureSet set)
    : scheme_(scheme), inputs_(inputs), set_(set) {
    // Which wheels a scheme's layout places where does not depend on the tooth numbers; only its
    // centre distances do, and the balance does not read them.
    const std::optional<TSatelliteLayout> layout = SatelliteLayoutOf(scheme, TToothNumbers{});
    const std::optional<TTrainLinks> links = TrainLinksOf(scheme);
    if (layout && links) balancer_.emplace(*layout, *links, inputs.meshes);
}

std::optional<TTrainFigures> TTrainFigureMaker::Of(const TGearVariant &variant) const {
    if (!balancer_) return std::nullopt;
    const std::optional<TTrainBalance> balance = balancer_->Of(variant.Z);
    if (!balance) return std::nullopt;
    const std::optional<TSatelliteLayout> layout = SatelliteLayoutOf(scheme_, variant.Z);

    TTrainFigures figures;
    figures.balance = *balance;
    figures.diameterModules = DiameterModules(*layout, variant.Z);
    figures.diameterMm = figures.diameterModules * inputs_.moduleMm;
    // The fields below keep their defaults in this mode, so a commonFactor of 1 then says nothing
    // about the teeth.
    if (set_ == TFigureSet::BalanceAndDiameter) return figures;
    figures.rowCount = layout->rowCount;
    for (int k = 0; k < layout->rowCount; ++k) {
        // The centre distance in tooth numbers is twice the one in modules.
        figures.centreDistanceMm[static_cast<size_t>(k)] =
            static_cast<long double>(layout->rows[static_cast<size_t>(k)].centreDistance) * inputs_.moduleMm /
            2.0L;
    }
    figures.commonFactor = CommonFactor(*layout, variant.Z);
    if (const std::optional<long double> clearance = TipClearance(*layout, variant.Z, variant.nw)) {
        // A gap of 3 in tooth numbers is 1.5 modules, or 3 mm with a module of 2 mm.
        figures.tipClearanceModules = *clearance / 2.0L;
        figures.tipClearanceMm = *figures.tipClearanceModules * inputs_.moduleMm;
    }
    return figures;
}

// Must use the same balance and diameter calculation as Of, so that a train chosen by these
// figures shows identical ones later.
std::optional<TChoiceFigures> TTrainFigureMaker::ChoiceFiguresOf(const TToothNumbers &z) const {
    if (!balancer_) return std::nullopt;
    const std::optional<TTrainBalance> balance = balancer_->Of(z);
    if (!balance) return std::nullopt;
    return TChoiceFigures{balance->efficiency, DiameterModules(*SatelliteLayoutOf(scheme_, z), z)};
}
