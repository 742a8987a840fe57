// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the satellites of a scheme sit: for each gear row the satellite, the central wheels it meshes
// with and the centre distance the neighbourhood test measures from; for the schemes whose
// satellites mesh with each other in pairs, the pair lengths. The evaluators test the neighbourhood
// from this layout and the sketch draws from it, so the picture and the test cannot disagree.
#include <array>
#include <cstdint>
#include <optional>

#include "core/models/GearVariant.h"

struct TCentralWheel {
    int wheel = 0;          // 0: none
    bool internal = false;  // a ring gear: the satellite meshes inside it
};

struct TSatelliteRow {
    int satellite = 0;           // wheel number of the satellite
    int64_t centreDistance = 0;  // of the satellite's centre from the central axis, in tooth numbers
    std::array<TCentralWheel, 2> central{};
};

struct TSatelliteLayout {
    int rowCount = 0;
    std::array<TSatelliteRow, 2> rows{};
    // The satellites of row 1 and row 2 mesh with each other in pairs (not on one axle).
    bool meshingPairs = false;
};

// The layout of a scheme with an evaluator; empty for the others.
std::optional<TSatelliteLayout> SatelliteLayoutOf(int scheme, const TToothNumbers &z);

// The centre distance at which the row's satellite meshes the central wheel: the sum of their tooth
// numbers outside a sun gear, the difference inside a ring gear.
int64_t MeshCentreDistance(const TSatelliteRow &row, const TCentralWheel &central, const TToothNumbers &z);

// A row whose satellite cannot mesh its central wheels from one axle. Either the row has no room for
// the satellite (its centre distance is 0 or less: a ring gear not larger than the satellite inside
// it), or the satellite meshes two central wheels but cannot reach both: then the second wheel's
// tooth number and the one that would put it at the row's centre distance from the satellite (for
// a ring gear round a sun gear: the sun and two satellites).
struct TRowMismatch {
    int row = 0;    // index into the layout's rows
    int wheel = 0;  // the central wheel that does not fit
    bool noRoom = false;
    int64_t teeth = 0;
    int64_t needed = 0;  // with room: the tooth number the wheel needs
};

// The first such row of the layout; empty when every row's satellite meshes each of its central
// wheels at the row's centre distance, and that distance is positive.
std::optional<TRowMismatch> FirstRowThatCannotMesh(const TSatelliteLayout &layout, const TToothNumbers &z);

// The satellites of a meshing pair can mesh each other at all (PairCosGamma); true for a layout
// without pairs. Unlike the clearance of the neighbouring pairs this is no design allowance: a pair
// that fails it cannot connect its two central wheels.
bool PairCanMesh(const TSatelliteLayout &layout, const TToothNumbers &z);

// The gap between the tip circles of adjacent satellites of a row, in tooth numbers (half a module):
// the centre spacing less two tip radii. Negative when the tips overlap.
long double RowTipGap(const TSatelliteRow &row, const TToothNumbers &z, uint8_t nw);

// The same between satellite 1 of a pair and satellite 2 of the next pair; empty when the pair
// lengths form no triangle.
std::optional<long double> PairTipGap(const TSatelliteLayout &layout, const TToothNumbers &z, uint8_t nw);

// The neighbourhood tests of the layout: each row's test in order, then the pair test. The index of
// the first failing test (row 0, row 1, 2 for the pairs), or empty when all pass.
std::optional<int> FirstFailingNeighbourTest(const TSatelliteLayout &layout, const TToothNumbers &z,
                                             uint8_t nw, float halfGap);

// The neighbourhood step of a scheme's evaluator: true when every test of its layout passes.
bool NeighbourhoodPasses(int scheme, const TGearVariant &variant, float halfGap);
