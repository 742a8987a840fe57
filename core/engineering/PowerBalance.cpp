// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engineering/PowerBalance.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

namespace {

using power_balance::kMostMeshes;
using power_balance::kSlots;
using power_balance::TEquation;
using power_balance::TEquations;
using power_balance::TMesh;
using power_balance::TTerm;
using power_balance::TTrainShape;

// The meshes and satellite bodies of the layout, in the order the speeds are derived: the first
// satellite turns at 1, the second one of its block alike or, in a pair, as its mesh with the
// first gives, and each central wheel as its mesh with its row's satellite gives.
TTrainShape ShapeOf(const TSatelliteLayout &layout) {
    TTrainShape shape;
    shape.bodyOf.fill(-1);
    const TSatelliteRow &first = layout.rows[0];
    shape.firstSatellite = first.satellite;
    shape.bodyOf[static_cast<size_t>(first.satellite)] = 0;
    shape.bodyCount = 1;
    if (layout.rowCount == 2) {
        const TSatelliteRow &second = layout.rows[1];
        if (layout.meshingPairs) {
            shape.meshes[static_cast<size_t>(shape.meshCount++)] =
                TMesh{first.satellite, second.satellite, false};
            shape.pairMesh = true;
            shape.bodyOf[static_cast<size_t>(second.satellite)] = shape.bodyCount++;
        } else {
            shape.bodyOf[static_cast<size_t>(second.satellite)] = 0;  // one block on one axle
            shape.blockSatellite = second.satellite;
        }
    }
    for (int k = 0; k < layout.rowCount; ++k) {
        const TSatelliteRow &row = layout.rows[static_cast<size_t>(k)];
        for (const TCentralWheel &wheel : row.central) {
            if (wheel.wheel == 0) continue;
            shape.meshes[static_cast<size_t>(shape.meshCount++)] =
                TMesh{wheel.wheel, row.satellite, wheel.internal};
            shape.central[static_cast<size_t>(wheel.wheel)] = true;
        }
    }
    return shape;
}

bool HasTeeth(const TTrainShape &shape, const TToothNumbers &z) {
    for (int m = 0; m < shape.meshCount; ++m) {
        const TMesh &mesh = shape.meshes[static_cast<size_t>(m)];
        if (z[mesh.a] <= 0 || z[mesh.b] <= 0) return false;
    }
    return z[shape.firstSatellite] > 0;
}

// What the tooth numbers give: each mesh's ratio, b's speed over a's in the carrier's frame, and
// the speeds in that frame, up to a common factor.
struct TTrainSpeeds {
    std::array<long double, kMostMeshes> ratio{};
    std::array<long double, kSlots> relative{};

    long double Speed(int wheel) const { return relative[static_cast<size_t>(wheel)]; }
};

TTrainSpeeds SpeedsOf(const TTrainShape &shape, const TToothNumbers &z) {
    TTrainSpeeds speeds;
    speeds.relative[static_cast<size_t>(shape.firstSatellite)] = 1.0L;
    if (shape.blockSatellite != 0) speeds.relative[static_cast<size_t>(shape.blockSatellite)] = 1.0L;
    for (int m = 0; m < shape.meshCount; ++m) {
        const TMesh &mesh = shape.meshes[static_cast<size_t>(m)];
        const long double ratio = (mesh.internal ? 1.0L : -1.0L) * static_cast<long double>(z[mesh.a]) /
                                  static_cast<long double>(z[mesh.b]);
        speeds.ratio[static_cast<size_t>(m)] = ratio;
        if (m == 0 && shape.pairMesh) {
            speeds.relative[static_cast<size_t>(mesh.b)] = ratio;
        } else {
            speeds.relative[static_cast<size_t>(mesh.a)] = speeds.Speed(mesh.b) / ratio;
        }
    }
    return speeds;
}

// Absolute speed of a link = carrier + scale * relative speed, with the input turning at 1 and the
// held link standing.
struct TSpeeds {
    long double carrier = 0;
    long double scale = 0;
    long double Of(const TTrainSpeeds &speeds, int link) const {
        return carrier + scale * speeds.Speed(link);
    }
};

bool DriveSpeedsOf(const TTrainSpeeds &train, const TTrainLinks &links, TSpeeds &speeds) {
    const long double determinant = train.Speed(links.input) - train.Speed(links.held);
    if (determinant == 0.0L) return false;
    speeds = TSpeeds{-train.Speed(links.held) / determinant, 1.0L / determinant};
    return true;
}

bool IsLink(const TTrainLinks &links, int link) {
    return link == links.input || link == links.held || link == links.output;
}

long double Coefficient(const TTerm &term, long double torqueAPerB) {
    long double sum = 0.0L;
    if (term.one) sum += 1.0L;
    if (term.plusA) sum += torqueAPerB;
    if (term.minusA) sum -= torqueAPerB;
    return sum;
}

// Each satellite body: the torques of its meshes add up to nothing.
TEquation BodyEquation(const TTrainShape &shape, int body) {
    TEquation equation{};
    for (int m = 0; m < shape.meshCount; ++m) {
        const TMesh &mesh = shape.meshes[static_cast<size_t>(m)];
        equation[static_cast<size_t>(m)].one = shape.bodyOf[static_cast<size_t>(mesh.b)] == body;
        equation[static_cast<size_t>(m)].plusA = shape.bodyOf[static_cast<size_t>(mesh.a)] == body;
    }
    return equation;
}

// The torque the outside puts on a link to hold the train in balance.
TEquation LinkEquation(const TTrainShape &shape, int link) {
    TEquation equation{};
    for (int m = 0; m < shape.meshCount; ++m) {
        const TMesh &mesh = shape.meshes[static_cast<size_t>(m)];
        // The whole train is in balance: the carrier takes what the central wheels do not.
        if (link == kCarrier) {
            equation[static_cast<size_t>(m)].plusA = shape.central[static_cast<size_t>(mesh.a)];
        } else {
            equation[static_cast<size_t>(m)].minusA = mesh.a == link;
        }
    }
    return equation;
}

TEquations EquationsOf(const TTrainShape &shape, const TTrainLinks &links) {
    TEquations equations;
    const auto add = [&equations](const TEquation &equation) {
        if (equations.count == kMostMeshes) return false;
        equations.rows[static_cast<size_t>(equations.count++)] = equation;
        return true;
    };
    for (int body = 0; body < shape.bodyCount; ++body) add(BodyEquation(shape, body));
    for (int link = 0; link < kSlots; ++link) {
        const bool present = link == kCarrier || shape.central[static_cast<size_t>(link)];
        if (present && !IsLink(links, link) && !add(LinkEquation(shape, link))) return equations;
    }
    if (!add(LinkEquation(shape, links.output))) return equations;
    equations.square = equations.count == shape.meshCount;
    return equations;
}

// The unknowns of a system of N equations, one a mesh: the torque on each mesh's wheel b.
template <int N>
using TValues = std::array<long double, N>;
// A row of the system: a coefficient per mesh, then the right-hand side.
template <int N>
using TRow = std::array<long double, N + 1>;

// Brings the square system to upper triangular form by elimination with partial pivoting; false
// when it is singular. The size is fixed, so that the few coefficients stay out of memory. The rows
// change places by their indices only (a row of long doubles is slow to move), and the entries
// elimination clears are not written, as nothing reads them again.
template <int N>
bool Eliminate(std::array<TRow<N>, N> &rows, std::array<size_t, N> &order) {
    for (size_t row = 0; row < N; ++row) order[row] = row;
    for (size_t col = 0; col < N; ++col) {
        size_t pivot = col;
        for (size_t row = col + 1; row < N; ++row) {
            if (std::fabs(rows[order[row]][col]) > std::fabs(rows[order[pivot]][col])) pivot = row;
        }
        if (rows[order[pivot]][col] == 0.0L) return false;
        std::swap(order[pivot], order[col]);
        const TRow<N> &pivotRow = rows[order[col]];
        for (size_t row = col + 1; row < N; ++row) {
            TRow<N> &target = rows[order[row]];
            const long double factor = target[col] / pivotRow[col];
            for (size_t k = col + 1; k <= N; ++k) target[k] -= factor * pivotRow[k];
        }
    }
    return true;
}

// What stays the same for every assumption of directions: the meshes' torque on a over that on b
// when a drives (aDrives) or is driven, the speeds, the equations.
struct TBalanceSetting {
    const TTrainShape &shape;
    const TTrainSpeeds &train;
    TSpeeds speeds;
    std::array<std::array<long double, 2>, kMostMeshes> torqueAPerB{};  // [mesh][a drives]
    long double outputTorque = 0;  // the right-hand side of the output's equation
    long double inputSpeed = 0;
};

// The balance under one assumption of directions (bit m set when wheel a drives mesh m), the output
// giving a power of 1: the input's power, or false when the assumption does not hold.
template <int N>
bool InputPower(const TBalanceSetting &setting, unsigned aDrives, long double &power) {
    const TTrainShape &shape = setting.shape;
    TValues<N> torqueAPerB;
    for (size_t m = 0; m < N; ++m) torqueAPerB[m] = setting.torqueAPerB[m][aDrives >> m & 1u];

    std::array<TRow<N>, N> rows;
    for (size_t r = 0; r < N; ++r) {
        for (size_t m = 0; m < N; ++m) rows[r][m] = Coefficient(shape.equations.rows[r][m], torqueAPerB[m]);
        rows[r][N] = r + 1 == N ? setting.outputTorque : 0.0L;
    }
    std::array<size_t, N> order;
    if (!Eliminate<N>(rows, order)) return false;

    // The torques from the last mesh's back, each tested at once: whether its power flows through
    // its mesh as assumed.
    constexpr long double kTolerance = 1e-12L;
    TValues<N> torqueOnB;
    for (size_t m = N; m-- > 0;) {
        const TRow<N> &equation = rows[order[m]];
        long double value = equation[N];
        for (size_t k = m + 1; k < N; ++k) value -= equation[k] * torqueOnB[k];
        torqueOnB[m] = value / equation[m];
        const TMesh &mesh = shape.meshes[m];
        const long double into =
            (aDrives >> m & 1u) != 0
                ? torqueAPerB[m] * torqueOnB[m] * setting.speeds.scale * setting.train.Speed(mesh.a)
                : torqueOnB[m] * setting.speeds.scale * setting.train.Speed(mesh.b);
        if (into > kTolerance) return false;
    }
    // The terms of the meshes beyond N, nought times nought, would add nothing: a zero sum stays a
    // power that is not positive.
    long double inputTorque = 0;
    for (size_t m = 0; m < N; ++m)
        inputTorque += Coefficient(shape.inputEquation[m], torqueAPerB[m]) * torqueOnB[m];
    power = inputTorque * setting.inputSpeed;
    return true;
}

// The first assumption of directions, in the order of their bits, under which the balance holds
// and the input gives power: its input power, or false when the train locks itself.
template <int N>
bool FirstInputPower(const TBalanceSetting &setting, long double &power) {
    for (unsigned aDrives = 0; aDrives < (1u << N); ++aDrives) {
        // With every mesh passing power the way it is assumed, the losses are not negative and the
        // input gives at least the output's power.
        if (InputPower<N>(setting, aDrives, power) && power > 0.0L) return true;
    }
    return false;
}

long double FastestSatellite(const TTrainShape &shape, const TTrainSpeeds &train, const TSpeeds &speeds) {
    long double fastest = 0;
    for (int wheel = 1; wheel < kSlots; ++wheel) {
        if (shape.bodyOf[static_cast<size_t>(wheel)] < 0) continue;
        // Not NaN: the speeds are finite.
        const long double speed = std::fabs(speeds.scale * train.Speed(wheel));
        if (speed > fastest) fastest = speed;
    }
    return fastest;
}

}  // namespace

TTrainBalancer::TTrainBalancer(const TSatelliteLayout &layout, const TTrainLinks &links,
                               const TMeshEfficiencies &efficiencies)
    : shape_(ShapeOf(layout)),
      links_(links),
      efficiencies_(efficiencies),
      reciprocalExternal_(1.0L / efficiencies.external),
      reciprocalInternal_(1.0L / efficiencies.internal) {
    shape_.equations = EquationsOf(shape_, links);
    shape_.inputEquation = LinkEquation(shape_, links.input);
}

std::optional<TTrainBalance> TTrainBalancer::Of(const TToothNumbers &z) const {
    if (!HasTeeth(shape_, z)) return std::nullopt;
    const TTrainSpeeds train = SpeedsOf(shape_, z);
    TSpeeds speeds;
    if (!DriveSpeedsOf(train, links_, speeds)) return std::nullopt;
    const long double outputSpeed = speeds.Of(train, links_.output);
    if (outputSpeed == 0.0L || !std::isfinite(outputSpeed)) return std::nullopt;

    TTrainBalance balance;
    balance.ratio = 1.0L / outputSpeed;
    balance.satelliteSpeed = FastestSatellite(shape_, train, speeds);
    balance.selfLocking = true;
    if (!shape_.equations.square) return balance;

    // -1 / outputSpeed: rounding to nearest is symmetric about zero, so it is the ratio negated.
    TBalanceSetting setting{shape_, train, speeds, {}, -balance.ratio, speeds.Of(train, links_.input)};
    for (int m = 0; m < shape_.meshCount; ++m) {
        const bool internal = shape_.meshes[static_cast<size_t>(m)].internal;
        const long double ratio = train.ratio[static_cast<size_t>(m)];
        // Ideally the torques on a and b give no power together: torqueA = -ratio * torqueB. The
        // driven wheel gets eta of what the driving one gives.
        const long double eta = internal ? efficiencies_.internal : efficiencies_.external;
        const long double reciprocal = internal ? reciprocalInternal_ : reciprocalExternal_;
        setting.torqueAPerB[static_cast<size_t>(m)] = {-ratio * eta, -ratio * reciprocal};
    }
    long double inputPower = 0;
    const bool drives = shape_.meshCount == 2   ? FirstInputPower<2>(setting, inputPower)
                        : shape_.meshCount == 3 ? FirstInputPower<3>(setting, inputPower)
                                                : FirstInputPower<1>(setting, inputPower);
    if (drives) {
        balance.selfLocking = false;
        balance.efficiency = 1.0L / inputPower;
    }
    return balance;
}

std::optional<TTrainBalance> BalanceTrain(const TSatelliteLayout &layout, const TToothNumbers &z,
                                          const TTrainLinks &links, const TMeshEfficiencies &efficiencies) {
    return TTrainBalancer(layout, links, efficiencies).Of(z);
}
