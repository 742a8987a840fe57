// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/reference/GeneralBalance.h"

#include <array>
#include <cmath>
#include <cstdint>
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
};

bool AddMesh(TTrainModel &model, const TToothNumbers &z, int a, int b, bool internal) {
    if (z[a] <= 0 || z[b] <= 0) return false;
    const long double ratio =
        (internal ? 1.0L : -1.0L) * static_cast<long double>(z[a]) / static_cast<long double>(z[b]);
    model.meshes[static_cast<size_t>(model.meshCount++)] = TMesh{a, b, internal, ratio};
    return true;
}

// The meshes of the layout and the speeds in the carrier's frame, the first satellite turning at 1.
std::optional<TTrainModel> ModelOf(const TSatelliteLayout &layout, const TToothNumbers &z) {
    TTrainModel model;
    model.bodyOf.fill(-1);
    const TSatelliteRow &first = layout.rows[0];
    model.bodyOf[first.satellite] = 0;
    model.bodyCount = 1;
    model.relativeSpeed[first.satellite] = 1.0L;
    if (layout.rowCount == 2) {
        const TSatelliteRow &second = layout.rows[1];
        if (layout.meshingPairs) {
            if (!AddMesh(model, z, first.satellite, second.satellite, false)) return std::nullopt;
            model.bodyOf[second.satellite] = model.bodyCount++;
            model.relativeSpeed[second.satellite] = model.meshes[0].ratio;
        } else {
            model.bodyOf[second.satellite] = 0;  // one block on one axle
            model.relativeSpeed[second.satellite] = 1.0L;
        }
    }
    for (int k = 0; k < layout.rowCount; ++k) {
        const TSatelliteRow &row = layout.rows[static_cast<size_t>(k)];
        for (const TCentralWheel &wheel : row.central) {
            if (wheel.wheel == 0) continue;
            if (!AddMesh(model, z, wheel.wheel, row.satellite, wheel.internal)) return std::nullopt;
            model.central[wheel.wheel] = true;
            model.relativeSpeed[wheel.wheel] = model.relativeSpeed[row.satellite] /
                                               model.meshes[static_cast<size_t>(model.meshCount - 1)].ratio;
        }
    }
    if (z[first.satellite] <= 0) return std::nullopt;
    return model;
}

// Absolute speed of a link = carrierSpeed + scale * relativeSpeed, with the input turning at 1 and
// the held link standing.
struct TSpeeds {
    long double carrier = 0;
    long double scale = 0;
    long double Of(const TTrainModel &model, int link) const {
        return carrier + scale * model.relativeSpeed[static_cast<size_t>(link)];
    }
};

std::optional<TSpeeds> SpeedsOf(const TTrainModel &model, const TTrainLinks &links) {
    const long double determinant = model.relativeSpeed[static_cast<size_t>(links.input)] -
                                    model.relativeSpeed[static_cast<size_t>(links.held)];
    if (determinant == 0.0L) return std::nullopt;
    return TSpeeds{-model.relativeSpeed[static_cast<size_t>(links.held)] / determinant, 1.0L / determinant};
}

// A linear form in the mesh torques: the torque each mesh puts on its wheel b, one unknown a mesh.
using TForm = std::array<long double, kMostMeshes>;

struct TSystem {
    std::array<TForm, kMostMeshes> rows{};
    std::array<long double, kMostMeshes> rhs{};
    int rowCount = 0;
    bool Add(const TForm &form, long double value) {
        if (rowCount == kMostMeshes) return false;
        rows[static_cast<size_t>(rowCount)] = form;
        rhs[static_cast<size_t>(rowCount++)] = value;
        return true;
    }
};

// Solves the square system by elimination with partial pivoting; empty when it is singular.
std::optional<TForm> Solve(TSystem system, int size) {
    for (int col = 0; col < size; ++col) {
        int pivot = col;
        for (int row = col + 1; row < size; ++row) {
            if (std::fabs(system.rows[static_cast<size_t>(row)][static_cast<size_t>(col)]) >
                std::fabs(system.rows[static_cast<size_t>(pivot)][static_cast<size_t>(col)]))
                pivot = row;
        }
        if (system.rows[static_cast<size_t>(pivot)][static_cast<size_t>(col)] == 0.0L) return std::nullopt;
        std::swap(system.rows[static_cast<size_t>(pivot)], system.rows[static_cast<size_t>(col)]);
        std::swap(system.rhs[static_cast<size_t>(pivot)], system.rhs[static_cast<size_t>(col)]);
        for (int row = col + 1; row < size; ++row) {
            const long double factor = system.rows[static_cast<size_t>(row)][static_cast<size_t>(col)] /
                                       system.rows[static_cast<size_t>(col)][static_cast<size_t>(col)];
            for (int k = col; k < size; ++k)
                system.rows[static_cast<size_t>(row)][static_cast<size_t>(k)] -=
                    factor * system.rows[static_cast<size_t>(col)][static_cast<size_t>(k)];
            system.rhs[static_cast<size_t>(row)] -= factor * system.rhs[static_cast<size_t>(col)];
        }
    }
    TForm solution{};
    for (int row = size - 1; row >= 0; --row) {
        long double value = system.rhs[static_cast<size_t>(row)];
        for (int k = row + 1; k < size; ++k)
            value -= system.rows[static_cast<size_t>(row)][static_cast<size_t>(k)] *
                     solution[static_cast<size_t>(k)];
        solution[static_cast<size_t>(row)] =
            value / system.rows[static_cast<size_t>(row)][static_cast<size_t>(row)];
    }
    return solution;
}

// One assumption of which wheel drives each mesh: bit m set when wheel a drives mesh m.
class TDirections {
  public:
    TDirections(const TTrainModel &model, const TMeshEfficiencies &efficiencies, unsigned aDrives)
        : model_(model) {
        for (int m = 0; m < model.meshCount; ++m) {
            const TMesh &mesh = model.meshes[static_cast<size_t>(m)];
            const long double eta = mesh.internal ? efficiencies.internal : efficiencies.external;
            aDrives_[static_cast<size_t>(m)] = (aDrives >> m & 1u) != 0;
            // Ideally the torques on a and b give no power together: torqueA = -ratio * torqueB. The
            // driven wheel gets eta of what the driving one gives.
            torqueAPerB_[static_cast<size_t>(m)] =
                -mesh.ratio * (aDrives_[static_cast<size_t>(m)] ? 1.0L / eta : eta);
        }
    }

    // The torque the outside puts on a link to hold the train in balance.
    TForm LinkTorque(int link) const {
        TForm form{};
        for (int m = 0; m < model_.meshCount; ++m) {
            const TMesh &mesh = model_.meshes[static_cast<size_t>(m)];
            const long double onA = torqueAPerB_[static_cast<size_t>(m)];
            if (link == kCarrier) {
                // The whole train is in balance: the carrier takes what the central wheels do not.
                if (model_.central[static_cast<size_t>(mesh.a)]) form[static_cast<size_t>(m)] += onA;
            } else if (mesh.a == link) {
                form[static_cast<size_t>(m)] -= onA;
            }
        }
        return form;
    }

    // Each satellite body: the torques of its meshes add up to nothing.
    TForm BodyTorque(int body) const {
        TForm form{};
        for (int m = 0; m < model_.meshCount; ++m) {
            const TMesh &mesh = model_.meshes[static_cast<size_t>(m)];
            if (model_.bodyOf[static_cast<size_t>(mesh.b)] == body) form[static_cast<size_t>(m)] += 1.0L;
            if (model_.bodyOf[static_cast<size_t>(mesh.a)] == body)
                form[static_cast<size_t>(m)] += torqueAPerB_[static_cast<size_t>(m)];
        }
        return form;
    }

    // Whether the powers of a solution flow through every mesh as assumed.
    bool Holds(const TForm &torqueOnB, const TSpeeds &speeds) const {
        constexpr long double kTolerance = 1e-12L;
        for (int m = 0; m < model_.meshCount; ++m) {
            const TMesh &mesh = model_.meshes[static_cast<size_t>(m)];
            const long double torqueB = torqueOnB[static_cast<size_t>(m)];
            const long double torqueA = torqueAPerB_[static_cast<size_t>(m)] * torqueB;
            const long double intoA =
                torqueA * speeds.scale * model_.relativeSpeed[static_cast<size_t>(mesh.a)];
            const long double intoB =
                torqueB * speeds.scale * model_.relativeSpeed[static_cast<size_t>(mesh.b)];
            if ((aDrives_[static_cast<size_t>(m)] ? intoA : intoB) > kTolerance) return false;
        }
        return true;
    }

  private:
    const TTrainModel &model_;
    std::array<bool, kMostMeshes> aDrives_{};
    std::array<long double, kMostMeshes> torqueAPerB_{};
};

long double Apply(const TForm &form, const TForm &values) {
    long double sum = 0;
    for (size_t k = 0; k < form.size(); ++k) sum += form[k] * values[k];
    return sum;
}

bool IsLink(const TTrainLinks &links, int link) {
    return link == links.input || link == links.held || link == links.output;
}

// The balance under one assumption of directions, the output giving a power of 1: the input's
// power, or empty when the assumption does not hold.
std::optional<long double> InputPower(const TTrainModel &model, const TTrainLinks &links,
                                      const TDirections &directions, const TSpeeds &speeds) {
    TSystem system;
    for (int body = 0; body < model.bodyCount; ++body) system.Add(directions.BodyTorque(body), 0.0L);
    for (int link = 0; link < kSlots; ++link) {
        const bool present = link == kCarrier || model.central[static_cast<size_t>(link)];
        if (present && !IsLink(links, link) && !system.Add(directions.LinkTorque(link), 0.0L))
            return std::nullopt;
    }
    const long double outputSpeed = speeds.Of(model, links.output);
    if (!system.Add(directions.LinkTorque(links.output), -1.0L / outputSpeed)) return std::nullopt;
    if (system.rowCount != model.meshCount) return std::nullopt;
    const std::optional<TForm> torques = Solve(system, model.meshCount);
    if (!torques || !directions.Holds(*torques, speeds)) return std::nullopt;
    return Apply(directions.LinkTorque(links.input), *torques) * speeds.Of(model, links.input);
}

long double FastestSatellite(const TTrainModel &model, const TSpeeds &speeds) {
    long double fastest = 0;
    for (int wheel = 1; wheel < kSlots; ++wheel) {
        if (model.bodyOf[static_cast<size_t>(wheel)] >= 0)
            fastest =
                std::fmax(fastest, std::fabs(speeds.scale * model.relativeSpeed[static_cast<size_t>(wheel)]));
    }
    return fastest;
}

}  // namespace

std::optional<TTrainBalance> GeneralBalanceTrain(const TSatelliteLayout &layout, const TToothNumbers &z,
                                                 const TTrainLinks &links,
                                                 const TMeshEfficiencies &efficiencies) {
    const std::optional<TTrainModel> model = ModelOf(layout, z);
    if (!model) return std::nullopt;
    const std::optional<TSpeeds> speeds = SpeedsOf(*model, links);
    if (!speeds) return std::nullopt;
    const long double outputSpeed = speeds->Of(*model, links.output);
    if (outputSpeed == 0.0L || !std::isfinite(outputSpeed)) return std::nullopt;

    TTrainBalance balance;
    balance.ratio = 1.0L / outputSpeed;
    balance.satelliteSpeed = FastestSatellite(*model, *speeds);
    balance.selfLocking = true;
    for (unsigned aDrives = 0; aDrives < (1u << model->meshCount); ++aDrives) {
        const TDirections directions(*model, efficiencies, aDrives);
        const std::optional<long double> inputPower = InputPower(*model, links, directions, *speeds);
        // With every mesh passing power the way it is assumed, the losses are not negative and the
        // input gives at least the output's power.
        if (inputPower && *inputPower > 0.0L) {
            balance.selfLocking = false;
            balance.efficiency = 1.0L / *inputPower;
            break;
        }
    }
    return balance;
}
