// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engineering/PowerBalance.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

namespace {

// Wheel numbers 1..5 index the wheels; slot 0 is the carrier.
constexpr int kSlots = 6;
constexpr int kMostMeshes = 3;

// A mesh of wheel a with wheel b; b is always a satellite, a a central wheel or (for a meshing pair)
// the first satellite. ratio is b's speed over a's in the carrier's frame.
struct TMesh {
    int a = 0;
    int b = 0;
    bool internal = false;
    long double ratio = 0;
};

struct TTrainModel {
    std::array<TMesh, kMostMeshes> meshes{};
    int meshCount = 0;
    std::array<int, kSlots> bodyOf{};  // the satellite body of a satellite, -1 for any other wheel
    int bodyCount = 0;
    std::array<bool, kSlots> central{};
    std::array<long double, kSlots> relativeSpeed{};  // in the carrier's frame, up to a common factor

    long double Speed(int wheel) const { return relativeSpeed[static_cast<size_t>(wheel)]; }
};

bool AddMesh(TTrainModel &model, const TToothNumbers &z, int a, int b, bool internal) {
    if (z[a] <= 0 || z[b] <= 0) return false;
    const long double ratio =
        (internal ? 1.0L : -1.0L) * static_cast<long double>(z[a]) / static_cast<long double>(z[b]);
    model.meshes[static_cast<size_t>(model.meshCount++)] = TMesh{a, b, internal, ratio};
    return true;
}

// The meshes of the layout and the speeds in the carrier's frame, the first satellite turning at 1;
// false when a tooth number is not positive.
bool BuildModel(const TSatelliteLayout &layout, const TToothNumbers &z, TTrainModel &model) {
    model.bodyOf.fill(-1);
    const TSatelliteRow &first = layout.rows[0];
    model.bodyOf[static_cast<size_t>(first.satellite)] = 0;
    model.bodyCount = 1;
    model.relativeSpeed[static_cast<size_t>(first.satellite)] = 1.0L;
    if (layout.rowCount == 2) {
        const TSatelliteRow &second = layout.rows[1];
        if (layout.meshingPairs) {
            if (!AddMesh(model, z, first.satellite, second.satellite, false)) return false;
            model.bodyOf[static_cast<size_t>(second.satellite)] = model.bodyCount++;
            model.relativeSpeed[static_cast<size_t>(second.satellite)] = model.meshes[0].ratio;
        } else {
            model.bodyOf[static_cast<size_t>(second.satellite)] = 0;  // one block on one axle
            model.relativeSpeed[static_cast<size_t>(second.satellite)] = 1.0L;
        }
    }
    for (int k = 0; k < layout.rowCount; ++k) {
        const TSatelliteRow &row = layout.rows[static_cast<size_t>(k)];
        for (const TCentralWheel &wheel : row.central) {
            if (wheel.wheel == 0) continue;
            if (!AddMesh(model, z, wheel.wheel, row.satellite, wheel.internal)) return false;
            model.central[static_cast<size_t>(wheel.wheel)] = true;
            model.relativeSpeed[static_cast<size_t>(wheel.wheel)] =
                model.Speed(row.satellite) / model.meshes[static_cast<size_t>(model.meshCount - 1)].ratio;
        }
    }
    return z[first.satellite] > 0;
}

// Absolute speed of a link = carrier + scale * relative speed, with the input turning at 1 and the
// held link standing.
struct TSpeeds {
    long double carrier = 0;
    long double scale = 0;
    long double Of(const TTrainModel &model, int link) const { return carrier + scale * model.Speed(link); }
};

bool SpeedsOf(const TTrainModel &model, const TTrainLinks &links, TSpeeds &speeds) {
    const long double determinant = model.Speed(links.input) - model.Speed(links.held);
    if (determinant == 0.0L) return false;
    speeds = TSpeeds{-model.Speed(links.held) / determinant, 1.0L / determinant};
    return true;
}

bool IsLink(const TTrainLinks &links, int link) {
    return link == links.input || link == links.held || link == links.output;
}

// How one equation of the balance takes the torque of a mesh, as a sum that starts at 0: the torque
// on its satellite b (one), and the torque on its wheel a, torqueAPerB times that on b, added or
// taken away.
struct TTerm {
    bool one = false;
    bool plusA = false;
    bool minusA = false;

    long double Coefficient(long double torqueAPerB) const {
        long double sum = 0.0L;
        if (one) sum += 1.0L;
        if (plusA) sum += torqueAPerB;
        if (minusA) sum -= torqueAPerB;
        return sum;
    }
};

using TEquation = std::array<TTerm, kMostMeshes>;

// Each satellite body: the torques of its meshes add up to nothing.
TEquation BodyEquation(const TTrainModel &model, int body) {
    TEquation equation{};
    for (int m = 0; m < model.meshCount; ++m) {
        const TMesh &mesh = model.meshes[static_cast<size_t>(m)];
        equation[static_cast<size_t>(m)].one = model.bodyOf[static_cast<size_t>(mesh.b)] == body;
        equation[static_cast<size_t>(m)].plusA = model.bodyOf[static_cast<size_t>(mesh.a)] == body;
    }
    return equation;
}

// The torque the outside puts on a link to hold the train in balance.
TEquation LinkEquation(const TTrainModel &model, int link) {
    TEquation equation{};
    for (int m = 0; m < model.meshCount; ++m) {
        const TMesh &mesh = model.meshes[static_cast<size_t>(m)];
        // The whole train is in balance: the carrier takes what the central wheels do not.
        if (link == kCarrier) {
            equation[static_cast<size_t>(m)].plusA = model.central[static_cast<size_t>(mesh.a)];
        } else {
            equation[static_cast<size_t>(m)].minusA = mesh.a == link;
        }
    }
    return equation;
}

// The equations of the balance, the same for every assumption of directions: the satellite bodies,
// the links outside the drive, the output giving a power of 1. Square or not usable at all.
struct TEquations {
    std::array<TEquation, kMostMeshes> rows{};
    int count = 0;
    bool square = false;
};

TEquations EquationsOf(const TTrainModel &model, const TTrainLinks &links) {
    TEquations equations;
    const auto add = [&equations](const TEquation &equation) {
        if (equations.count == kMostMeshes) return false;
        equations.rows[static_cast<size_t>(equations.count++)] = equation;
        return true;
    };
    for (int body = 0; body < model.bodyCount; ++body) add(BodyEquation(model, body));
    for (int link = 0; link < kSlots; ++link) {
        const bool present = link == kCarrier || model.central[static_cast<size_t>(link)];
        if (present && !IsLink(links, link) && !add(LinkEquation(model, link))) return equations;
    }
    if (!add(LinkEquation(model, links.output))) return equations;
    equations.square = equations.count == model.meshCount;
    return equations;
}

// The unknowns of a system of N equations, one a mesh: the torque on each mesh's wheel b.
template <int N>
using TValues = std::array<long double, N>;
// A row of the system: a coefficient per mesh, then the right-hand side.
template <int N>
using TRow = std::array<long double, N + 1>;

// Solves the square system by elimination with partial pivoting; false when it is singular. The
// size is fixed, so that the few coefficients stay out of memory. The rows change places by their
// indices only (a row of long doubles is slow to move), and the entries elimination clears are not
// written, as nothing reads them again.
template <int N>
bool Solve(std::array<TRow<N>, N> &rows, TValues<N> &solution) {
    std::array<size_t, N> order;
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
    for (size_t row = N; row-- > 0;) {
        const TRow<N> &equation = rows[order[row]];
        long double value = equation[N];
        for (size_t k = row + 1; k < N; ++k) value -= equation[k] * solution[k];
        solution[row] = value / equation[row];
    }
    return true;
}

// What stays the same for every assumption of directions: the meshes' torque on a over that on b
// when a drives (aDrives) or is driven, the speeds, the equations.
struct TBalanceSetting {
    const TTrainModel &model;
    const TTrainLinks &links;
    TSpeeds speeds;
    std::array<std::array<long double, 2>, kMostMeshes> torqueAPerB{};  // [mesh][a drives]
    TEquations equations;
    TEquation inputEquation;
    long double outputTorque = 0;  // the right-hand side of the output's equation
    long double inputSpeed = 0;
};

TBalanceSetting SettingOf(const TTrainModel &model, const TTrainLinks &links, const TSpeeds &speeds,
                          long double outputSpeed, const TMeshEfficiencies &efficiencies) {
    TBalanceSetting setting{model, links, speeds, {}, {}, {}, 0, 0};
    const long double reciprocalExternal = 1.0L / efficiencies.external;
    const long double reciprocalInternal = 1.0L / efficiencies.internal;
    for (int m = 0; m < model.meshCount; ++m) {
        const TMesh &mesh = model.meshes[static_cast<size_t>(m)];
        // Ideally the torques on a and b give no power together: torqueA = -ratio * torqueB. The
        // driven wheel gets eta of what the driving one gives.
        const long double eta = mesh.internal ? efficiencies.internal : efficiencies.external;
        const long double reciprocal = mesh.internal ? reciprocalInternal : reciprocalExternal;
        setting.torqueAPerB[static_cast<size_t>(m)] = {-mesh.ratio * eta, -mesh.ratio * reciprocal};
    }
    setting.equations = EquationsOf(model, links);
    setting.inputEquation = LinkEquation(model, links.input);
    setting.outputTorque = -1.0L / outputSpeed;
    setting.inputSpeed = speeds.Of(model, links.input);
    return setting;
}

// The balance under one assumption of directions (bit m set when wheel a drives mesh m), the output
// giving a power of 1: the input's power, or false when the assumption does not hold.
template <int N>
bool InputPower(const TBalanceSetting &setting, unsigned aDrives, long double &power) {
    const TTrainModel &model = setting.model;
    TValues<N> torqueAPerB;
    for (size_t m = 0; m < N; ++m) torqueAPerB[m] = setting.torqueAPerB[m][aDrives >> m & 1u];

    std::array<TRow<N>, N> rows;
    for (size_t r = 0; r < N; ++r) {
        for (size_t m = 0; m < N; ++m) rows[r][m] = setting.equations.rows[r][m].Coefficient(torqueAPerB[m]);
        rows[r][N] = r + 1 == N ? setting.outputTorque : 0.0L;
    }
    TValues<N> torqueOnB;
    if (!Solve<N>(rows, torqueOnB)) return false;

    // Whether the powers flow through every mesh as assumed.
    constexpr long double kTolerance = 1e-12L;
    for (size_t m = 0; m < N; ++m) {
        const TMesh &mesh = model.meshes[m];
        const long double into =
            (aDrives >> m & 1u) != 0
                ? torqueAPerB[m] * torqueOnB[m] * setting.speeds.scale * model.Speed(mesh.a)
                : torqueOnB[m] * setting.speeds.scale * model.Speed(mesh.b);
        if (into > kTolerance) return false;
    }
    // The terms of the meshes beyond N, nought times nought, would add nothing: a zero sum stays a
    // power that is not positive.
    long double inputTorque = 0;
    for (size_t m = 0; m < N; ++m)
        inputTorque += setting.inputEquation[m].Coefficient(torqueAPerB[m]) * torqueOnB[m];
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

long double FastestSatellite(const TTrainModel &model, const TSpeeds &speeds) {
    long double fastest = 0;
    for (int wheel = 1; wheel < kSlots; ++wheel) {
        if (model.bodyOf[static_cast<size_t>(wheel)] < 0) continue;
        // Not NaN: the speeds are finite.
        const long double speed = std::fabs(speeds.scale * model.Speed(wheel));
        if (speed > fastest) fastest = speed;
    }
    return fastest;
}

}  // namespace

std::optional<TTrainBalance> BalanceTrain(const TSatelliteLayout &layout, const TToothNumbers &z,
                                          const TTrainLinks &links, const TMeshEfficiencies &efficiencies) {
    TTrainModel model;
    TSpeeds speeds;
    if (!BuildModel(layout, z, model) || !SpeedsOf(model, links, speeds)) return std::nullopt;
    const long double outputSpeed = speeds.Of(model, links.output);
    if (outputSpeed == 0.0L || !std::isfinite(outputSpeed)) return std::nullopt;

    TTrainBalance balance;
    balance.ratio = 1.0L / outputSpeed;
    balance.satelliteSpeed = FastestSatellite(model, speeds);
    balance.selfLocking = true;
    const TBalanceSetting setting = SettingOf(model, links, speeds, outputSpeed, efficiencies);
    if (!setting.equations.square) return balance;
    long double inputPower = 0;
    const bool drives = model.meshCount == 2   ? FirstInputPower<2>(setting, inputPower)
                        : model.meshCount == 3 ? FirstInputPower<3>(setting, inputPower)
                                               : FirstInputPower<1>(setting, inputPower);
    if (drives) {
        balance.selfLocking = false;
        balance.efficiency = 1.0L / inputPower;
    }
    return balance;
}
