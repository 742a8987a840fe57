// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/SatelliteLayout.h"

#include "core/models/CommonConditions.h"

namespace {

// Describes the satellites of a scheme as one or two rows with centre distances in tooth numbers,
// and answers from that description whether they mesh and clear their neighbours.
// SatelliteLayoutOf holds the only switch on the scheme; the other functions work on the layout it
// returns. They need the same tooth numbers the layout was built from, because the centre
// distances are stored in it and not recomputed.
constexpr TCentralWheel Sun(int wheel) { return {wheel, false}; }
constexpr TCentralWheel Ring(int wheel) { return {wheel, true}; }

// Without a second wheel the default has wheel number 0, which FirstRowThatCannotMesh skips.
TSatelliteRow Row(int satellite, int64_t centreDistance, TCentralWheel first, TCentralWheel second = {}) {
    return TSatelliteRow{satellite, centreDistance, {first, second}};
}

TSatelliteLayout OneRow(TSatelliteRow row) { return TSatelliteLayout{1, {row, TSatelliteRow{}}, false}; }

TSatelliteLayout TwoRows(TSatelliteRow first, TSatelliteRow second, bool meshingPairs = false) {
    return TSatelliteLayout{2, {first, second}, meshingPairs};
}

// Widens to 64 bits, so that adding or subtracting a second 32-bit tooth number cannot overflow.
int64_t Teeth(const TToothNumbers &z, int wheel) { return z[wheel]; }

// The distance between the centres of the two satellites of a meshing pair.
int64_t PairLength(const TSatelliteLayout &layout, const TToothNumbers &z) {
    return Teeth(z, layout.rows[0].satellite) + z[layout.rows[1].satellite];
}

}  // namespace

// Each row's centre distance comes from its satellite and its first central wheel, so only a
// second wheel, as in schemes 1 to 3 and 12, can disagree with it.
std::optional<TSatelliteLayout> SatelliteLayoutOf(int scheme, const TToothNumbers &z) {
    switch (scheme) {
        case 1:
        case 2:
        case 3:
            return OneRow(Row(3, Teeth(z, 1) + z[3], Sun(1), Ring(2)));
        case 4:
            return TwoRows(Row(3, Teeth(z, 1) + z[3], Sun(1)), Row(4, Teeth(z, 2) - z[4], Ring(2)));
        case 5:
            return TwoRows(Row(3, Teeth(z, 1) + z[3], Sun(1)), Row(4, Teeth(z, 2) + z[4], Sun(2)));
        case 6:
        case 7:
            return TwoRows(Row(4, Teeth(z, 1) - z[4], Ring(1)), Row(3, Teeth(z, 2) - z[3], Ring(2)));
        case 9:
            return TwoRows(Row(3, Teeth(z, 1) + z[3], Sun(1)), Row(4, Teeth(z, 2) + z[4], Sun(2)), true);
        case 10:
            return TwoRows(Row(3, Teeth(z, 1) - z[3], Ring(1)), Row(4, Teeth(z, 2) - z[4], Ring(2)), true);
        case 12:
            return TwoRows(Row(4, Teeth(z, 1) + z[4], Sun(1), Ring(3)), Row(5, Teeth(z, 2) - z[5], Ring(2)));
        default:
            return std::nullopt;
    }
}

int64_t MeshCentreDistance(const TSatelliteRow &row, const TCentralWheel &central, const TToothNumbers &z) {
    const int64_t satellite = z[row.satellite];
    return central.internal ? Teeth(z, central.wheel) - satellite : Teeth(z, central.wheel) + satellite;
}

// Example for scheme 1 with Z1 = 20, Z3 = 15 and Z2 = 48: the row's distance is 35 but the ring
// meshes at 48 - 15 = 33, so the result names wheel 2 with 48 teeth and 50 needed.
std::optional<TRowMismatch> FirstRowThatCannotMesh(const TSatelliteLayout &layout, const TToothNumbers &z) {
    for (int k = 0; k < layout.rowCount; ++k) {
        const TSatelliteRow &row = layout.rows[static_cast<size_t>(k)];
        const int64_t satellite = z[row.satellite];
        // Checked before the wheels, because the first wheel matches the distance by construction
        // even when it is not positive: a ring of 20 round a satellite of 25 gives -5 on both
        // sides.
        if (row.centreDistance <= 0) {
            const int wheel = row.central[0].wheel;
            return TRowMismatch{k, wheel, true, z[wheel], 0};
        }
        for (const TCentralWheel &central : row.central) {
            if (central.wheel == 0 || MeshCentreDistance(row, central, z) == row.centreDistance) continue;
            // MeshCentreDistance solved for the central wheel's tooth number.
            const int64_t needed =
                central.internal ? row.centreDistance + satellite : row.centreDistance - satellite;
            return TRowMismatch{k, central.wheel, false, z[central.wheel], needed};
        }
    }
    return std::nullopt;
}

bool PairCanMesh(const TSatelliteLayout &layout, const TToothNumbers &z) {
    return !layout.meshingPairs || PairTriangleHolds(layout.rows[0].centreDistance,
                                                     layout.rows[1].centreDistance, PairLength(layout, z));
}

// In units of half a module a pitch radius equals the tooth number, so the tip radius is that
// number plus the addendum.
long double RowTipGap(const TSatelliteRow &row, const TToothNumbers &z, uint8_t nw) {
    const long double tipRadius = static_cast<long double>(z[row.satellite]) + kTipAddendum;
    return 2.0L * HalfSatelliteSpacing(row.centreDistance, nw) - 2.0L * tipRadius;
}

std::optional<long double> PairTipGap(const TSatelliteLayout &layout, const TToothNumbers &z, uint8_t nw) {
    const int64_t c = PairLength(layout, z);
    const std::optional<TPairGeometry> geometry =
        PairGeometry(layout.rows[0].centreDistance, layout.rows[1].centreDistance, c, nw);
    if (!geometry) return std::nullopt;
    // c is the sum of both satellites' pitch radii, so taking it and two addenda from the centre
    // spacing d leaves the gap between the tips.
    return geometry->d - static_cast<long double>(c) - 2.0L * kTipAddendum;
}

std::optional<int> FirstFailingNeighbourTest(const TSatelliteLayout &layout, const TToothNumbers &z,
                                             uint8_t nw, float halfGap) {
    for (int k = 0; k < layout.rowCount; ++k) {
        const TSatelliteRow &row = layout.rows[k];
        if (!NeighbourTest(z[row.satellite], row.centreDistance, nw, halfGap)) return k;
    }
    if (layout.meshingPairs &&
        !PairNeighbourTest(layout.rows[0].centreDistance, layout.rows[1].centreDistance,
                           PairLength(layout, z), nw, halfGap)) {
        // One past the last row stands for the pair test.
        return layout.rowCount;
    }
    return std::nullopt;
}

bool NeighbourhoodPasses(int scheme, const TGearVariant &variant, float halfGap) {
    const std::optional<TSatelliteLayout> layout = SatelliteLayoutOf(scheme, variant.Z);
    // The negation asks whether a failing index is present, not whether it is 0, so a failure in
    // row 0 counts. A scheme without a layout does not pass.
    return layout && !FirstFailingNeighbourTest(*layout, variant.Z, variant.nw, halfGap);
}
