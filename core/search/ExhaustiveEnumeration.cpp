// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/search/ExhaustiveEnumeration.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "core/models/CommonConditions.h"
#include "core/models/Evaluators.h"
#include "core/models/SatelliteLayout.h"
#include "core/search/RatioWindow.h"
#include "core/search/SearchLoop.h"

namespace {

constexpr int32_t kLowestDrawnTooth = 17;
constexpr int64_t kUnbounded = int64_t{1} << 40;
constexpr int64_t kProbeReach = int64_t{1} << 30;
// The window in the key is widened by this share of its largest magnitude (at least 1): far more
// than the rounding of the ratio's float steps, far less than any tolerance a user sets.
constexpr long double kKeyMargin = 1e-5L;

// The key of a ratio that is monotone in every wheel the scheme's hints give a direction for. A
// ratio of 0 (a quotient of exactly 1) gets the key its neighbours on either side enclose.
enum TKeyKind : int {
    kRatioKey,    // the ratio itself
    kPoleKey,     // 1 - 1/I = q for I = 1/(1 - q): monotone across the pole at q = 1
    kInverseKey,  // -1/I = (q - 1)/(1 - p) for I = (1 - p)/(1 - q)
};

long double KeyOf(int kind, float ratio) {
    const long double r = ratio;
    switch (kind) {
        case kPoleKey:
            return ratio == 0.0f ? 1.0L : 1.0L - 1.0L / r;
        case kInverseKey:
            return ratio == 0.0f ? 0.0L : -1.0L / r;
        default:
            return r;
    }
}

// What is known of a scheme's ratio beyond its evaluator: the order its free wheels are walked in
// (outermost first) and, per wheel 1..5, the direction of the key when that wheel grows and the
// others stay: '+', '-', '?' (not known or not constant), 'f' (the wheel does not enter the ratio),
// '.' (the completed wheel). With the completion the innermost wheel is one in which the ratio is
// monotone for fixed outer wheels; its direction is found at run time.
struct TSchemeHints {
    int scheme;
    bool completed;  // the hints for the variant with a completed tooth number
    const char *order;
    int kind;
    const char *directions;
    // The evaluator rejects a row whose satellite cannot mesh its central wheels from one axle (with
    // the completion); the shared geometry then bounds the wheel that completes such a row.
    bool rowsMesh = false;
};

// The ratios: 1 and 2 and 3: 1 + Z2/Z1, 1 + Z1/Z2, -Z2/Z1 (completed Z2 = Z1 + 2*Z3); 4 and 5:
// 1 +- Z2*Z3/(Z1*Z4) (completed Z3); 6 and 7: 1/(1 - q), q = Z1*Z3/(Z2*Z4) (completed Z2, monotone in
// Z3 for fixed Z1 and Z4); 9 and 10: 1 + Z2/Z1; 12: (1 + Z3/Z1)/(1 - Z3*Z5/(Z2*Z4)) (completed Z2,
// monotone in Z5 for fixed Z1, Z3, Z4), whose key -1/I grows with Z3 and Z5 and falls with Z2 and Z4.
// With the completion the first row of 12 must be coaxial, which fixes Z3 by Z1 and Z4, and the
// rings of 6 and 7 must leave their satellites room, which bounds Z4 by Z1.
constexpr std::array kHints{
    TSchemeHints{1, false, "123", kRatioKey, "-+f"},
    TSchemeHints{1, true, "13", kRatioKey, "?.?"},
    TSchemeHints{2, false, "123", kRatioKey, "+-f"},
    TSchemeHints{2, true, "13", kRatioKey, "?.?"},
    TSchemeHints{3, false, "123", kRatioKey, "+-f"},
    TSchemeHints{3, true, "13", kRatioKey, "?.?"},
    TSchemeHints{4, false, "1234", kRatioKey, "-++-"},
    TSchemeHints{4, true, "124", kRatioKey, "??.?"},
    TSchemeHints{5, false, "1234", kRatioKey, "+--+"},
    TSchemeHints{5, true, "124", kRatioKey, "??.?"},
    TSchemeHints{6, false, "1234", kPoleKey, "+-+-"},
    TSchemeHints{6, true, "143", kPoleKey, "?.??", true},
    TSchemeHints{7, false, "1234", kPoleKey, "+-+-"},
    TSchemeHints{7, true, "143", kPoleKey, "?.??", true},
    TSchemeHints{9, false, "1234", kRatioKey, "-+ff"},
    TSchemeHints{10, false, "1234", kRatioKey, "-+ff"},
    TSchemeHints{12, false, "12345", kInverseKey, "?-+-+"},
    TSchemeHints{12, true, "1435", kInverseKey, "?.???", true},
};

const TSchemeHints *HintsOf(int scheme, bool completed) {
    for (const TSchemeHints &hints : kHints) {
        if (hints.scheme == scheme && hints.completed == completed) return &hints;
    }
    return nullptr;
}

TRunSettings WithoutConditions(const TRunSettings &settings) {
    TRunSettings probe = settings;
    probe.InZ = false;
    probe.Nbh = false;
    probe.Assembly = false;
    return probe;
}

class TProbe {
  public:
    TProbe(const TEnumerationPlan &plan) : plan_(plan), settings_(WithoutConditions(plan.settings)) {}

    float Ratio(const TToothNumbers &z, TRejection *rejection = nullptr) const {
        TGearVariant variant;
        variant.Z = z;
        variant.nw = plan_.nw;
        return EvaluateVariant(plan_.scheme, variant, settings_, plan_.assTol, rejection);
    }

    // The tooth number the completion writes into the dependent wheel.
    std::optional<int32_t> Completed(int wheel, const TToothNumbers &z) const {
        TGearVariant variant;
        variant.Z = z;
        variant.nw = plan_.nw;
        TRejection rejection = TRejection::None;
        EvaluateVariant(plan_.scheme, variant, settings_, plan_.assTol, &rejection);
        if (rejection == TRejection::Coaxiality) return std::nullopt;
        return variant.Z[wheel];
    }

  private:
    const TEnumerationPlan &plan_;
    TRunSettings settings_;
};

// A variant whose wheels all differ from what a completion could give them.
TToothNumbers BaseTeeth() {
    TToothNumbers z;
    for (int wheel = 1; wheel <= 5; ++wheel) z[wheel] = 100 + 13 * wheel;
    return z;
}

constexpr int32_t kUnwritten = -123457;

// The wheel the evaluator completes, 0 when it completes none.
int CompletedWheel(const TEnumerationPlan &plan) {
    const TToothNumbers z = BaseTeeth();
    for (int wheel = 1; wheel <= plan.wheelCount; ++wheel) {
        TToothNumbers marked = z;
        marked[wheel] = kUnwritten;
        TGearVariant variant;
        variant.Z = marked;
        variant.nw = plan.nw;
        EvaluateVariant(plan.scheme, variant, WithoutConditions(plan.settings), plan.assTol);
        if (variant.Z[wheel] != kUnwritten) return wheel;
    }
    return 0;
}

// The linear form of the completion, checked at points away from where it was read.
bool LearnCompletion(TEnumerationPlan &plan, const TProbe &probe) {
    const TToothNumbers base = BaseTeeth();
    const std::optional<int32_t> atBase = probe.Completed(plan.dependent, base);
    if (!atBase) return false;
    int64_t constant = *atBase;
    for (int k = 0; k < plan.freeCount; ++k) {
        const int wheel = plan.free[static_cast<size_t>(k)];
        TToothNumbers moved = base;
        ++moved[wheel];
        const std::optional<int32_t> value = probe.Completed(plan.dependent, moved);
        if (!value) return false;
        plan.coefficient[static_cast<size_t>(wheel)] = int64_t{*value} - *atBase;
        constant -= plan.coefficient[static_cast<size_t>(wheel)] * base[wheel];
    }
    plan.constant = constant;
    for (int trial = 0; trial < 4; ++trial) {
        TToothNumbers z = base;
        int64_t expected = constant;
        for (int k = 0; k < plan.freeCount; ++k) {
            const int wheel = plan.free[static_cast<size_t>(k)];
            z[wheel] = 17 + (37 * (k + 1) * (trial + 3)) % 384;
            expected += plan.coefficient[static_cast<size_t>(wheel)] * z[wheel];
        }
        const std::optional<int32_t> value = probe.Completed(plan.dependent, z);
        if (!value || *value != expected) return false;
    }
    return true;
}

template <class Predicate>
int64_t FirstTrue(int64_t low, int64_t high, Predicate holds) {
    while (low <= high) {
        const int64_t middle = low + (high - low) / 2;
        if (holds(middle)) {
            high = middle - 1;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

// The same bisection as FirstTrue's on the negation, which tries the same values: the last value
// that holds is the one before the first that does not. Requires low <= high + 1, as every caller's
// range is.
template <class Predicate>
int64_t LastTrue(int64_t low, int64_t high, Predicate holds) {
    return FirstTrue(low, high, [&holds](int64_t value) { return !holds(value); }) - 1;
}

// The values of the completed tooth number that the evaluator's range check lets through: an
// interval holding 1, read by moving a wheel that enters the completion with the factor 1 or -1.
bool LearnAcceptedRange(TEnumerationPlan &plan, const TProbe &probe) {
    int mover = 0;
    for (int k = 0; k < plan.freeCount; ++k) {
        const int wheel = plan.free[static_cast<size_t>(k)];
        const int64_t c = plan.coefficient[static_cast<size_t>(wheel)];
        if (c == 1 || c == -1) mover = wheel;
    }
    if (mover == 0) return false;
    const TToothNumbers base = BaseTeeth();
    int64_t atBase = plan.constant;
    for (int k = 0; k < plan.freeCount; ++k) {
        const int wheel = plan.free[static_cast<size_t>(k)];
        atBase += plan.coefficient[static_cast<size_t>(wheel)] * base[wheel];
    }
    const int64_t c = plan.coefficient[static_cast<size_t>(mover)];
    const auto accepted = [&](int64_t target) {
        TToothNumbers z = base;
        z[mover] = static_cast<int32_t>(base[mover] + (target - atBase) * c);
        TRejection rejection = TRejection::None;
        probe.Ratio(z, &rejection);
        return rejection != TRejection::Coaxiality && rejection != TRejection::Zmax;
    };
    if (!accepted(1)) return false;
    plan.dependentLow = accepted(-kProbeReach) ? -kUnbounded : FirstTrue(-kProbeReach, 1, accepted);
    plan.dependentHigh = accepted(kProbeReach) ? kUnbounded : LastTrue(1, kProbeReach, accepted);
    return true;
}

// The window in the key, widened; empty when only a ratio of 0 would lie in it.
bool SetKeyWindow(TEnumerationPlan &plan) {
    const float a = plan.settings.RatioLow;
    const float b = plan.settings.RatioHigh;
    if (a == 0.0f && b == 0.0f) return false;
    constexpr long double infinity = std::numeric_limits<long double>::infinity();
    long double low = 0;
    long double high = 0;
    if (a != 0.0f && b != 0.0f) {
        low = std::min(KeyOf(plan.kind, a), KeyOf(plan.kind, b));
        high = std::max(KeyOf(plan.kind, a), KeyOf(plan.kind, b));
    } else {
        const float other = a != 0.0f ? a : b;
        const long double key = KeyOf(plan.kind, other);
        if (plan.kind == kRatioKey) {
            low = std::min(0.0L, key);
            high = std::max(0.0L, key);
        } else if (other > 0.0f) {
            low = -infinity;
            high = key;
        } else {
            low = key;
            high = infinity;
        }
    }
    long double magnitude = 1.0L;
    if (std::isfinite(low)) magnitude = std::max(magnitude, std::fabs(low));
    if (std::isfinite(high)) magnitude = std::max(magnitude, std::fabs(high));
    plan.keyLow = low - kKeyMargin * magnitude;
    plan.keyHigh = high + kKeyMargin * magnitude;
    return true;
}

// With the internal-gearing limits on, every ring gear of the layout has at least kMinRingTeeth teeth
// and every satellite at least kMinSatelliteTeeth.
void SetLowestTeeth(TEnumerationPlan &plan) {
    plan.lowest.fill(plan.low);
    const std::optional<TSatelliteLayout> layout = SatelliteLayoutOf(plan.scheme, BaseTeeth());
    if (!plan.settings.InZ || !layout) return;
    for (int r = 0; r < layout->rowCount; ++r) {
        const TSatelliteRow &row = layout->rows[static_cast<size_t>(r)];
        int32_t &satellite = plan.lowest[static_cast<size_t>(row.satellite)];
        satellite = std::max(satellite, static_cast<int32_t>(kMinSatelliteTeeth));
        for (const TCentralWheel &central : row.central) {
            if (central.wheel == 0 || !central.internal) continue;
            int32_t &ring = plan.lowest[static_cast<size_t>(central.wheel)];
            ring = std::max(ring, static_cast<int32_t>(kMinRingTeeth));
        }
    }
}

void UsePlainWalk(TEnumerationPlan &plan) {
    plan.pruned = false;
    plan.rowsMesh = false;
    plan.lowest.fill(plan.low);
    plan.direction = {};
    plan.ratioFree = {};
}

void ApplyHints(TEnumerationPlan &plan, const TSchemeHints &hints) {
    plan.freeCount = 0;
    for (const char *wheel = hints.order; *wheel != '\0'; ++wheel) {
        plan.free[static_cast<size_t>(plan.freeCount++)] = *wheel - '0';
    }
    plan.kind = hints.kind;
    plan.rowsMesh = hints.rowsMesh;
    for (int wheel = 1; wheel <= plan.wheelCount; ++wheel) {
        const char mark = hints.directions[wheel - 1];
        plan.direction[static_cast<size_t>(wheel)] = mark == '+' ? 1 : mark == '-' ? -1 : 0;
        plan.ratioFree[static_cast<size_t>(wheel)] = mark == 'f';
    }
}

// Every wheel but the completed one, in wheel order.
void FreeWheelsInOrder(TEnumerationPlan &plan) {
    plan.freeCount = 0;
    for (int wheel = 1; wheel <= plan.wheelCount; ++wheel) {
        if (wheel != plan.dependent) plan.free[static_cast<size_t>(plan.freeCount++)] = wheel;
    }
}

bool HintsFit(const TEnumerationPlan &plan, const TSchemeHints &hints) {
    if (static_cast<int>(std::char_traits<char>::length(hints.directions)) != plan.wheelCount) return false;
    if (hints.order[0] != '1') return false;
    for (int wheel = 1; wheel <= plan.wheelCount; ++wheel) {
        const bool inOrder =
            std::char_traits<char>::find(hints.order, std::char_traits<char>::length(hints.order),
                                         static_cast<char>('0' + wheel)) != nullptr;
        if (inOrder == (wheel == plan.dependent)) return false;
    }
    return true;
}

// The rows of the scheme's layout (which wheels each holds) and the level after which all of a row's
// wheels are set; -1 for a row holding the completed wheel.
struct TRowLevels {
    TSatelliteLayout layout;
    std::array<int, 2> level{-1, -1};
};

// The levels walked: their wheels, and what bounds each.
class TBlockWalk {
  public:
    TBlockWalk(const TEnumerationPlan &plan, const TSetSink &found, TEnumerationCounts &counts,
               const std::atomic<bool> *stop)
        : plan_(plan), probe_(plan), found_(found), counts_(counts), stop_(stop) {
        ratioAndAssemblySettings_ = WithoutConditions(plan.settings);
        ratioAndAssemblySettings_.Assembly = plan.settings.Assembly;
        for (int level = 0; level < plan.freeCount; ++level) {
            if (!plan.ratioFree[static_cast<size_t>(Wheel(level))]) lastRatioLevel_ = level;
        }
        if (plan.pruned) FindRowLevels();
        variant_.nw = plan.nw;
        for (int wheel = 1; wheel <= 5; ++wheel) variant_.Z[wheel] = plan.low;
    }

    void Run(int32_t z1) {
        variant_.Z[1] = z1;
        if (plan_.freeCount == 1) {
            Candidate();
            return;
        }
        const TRange range = Range(0);
        if (range.low <= z1 && z1 <= range.high) Walk(1);
    }

  private:
    struct TRange {
        int64_t low;
        int64_t high;
    };

    int Wheel(int level) const { return plan_.free[static_cast<size_t>(level)]; }

    bool Stopped() const { return stop_ != nullptr && stop_->load(std::memory_order_relaxed); }

    void Walk(int level) {
        if (Stopped()) return;
        const int wheel = Wheel(level);
        const TRange range = Range(level);
        const bool last = level + 1 == plan_.freeCount;
        for (int64_t value = range.low; value <= range.high; ++value) {
            variant_.Z[wheel] = static_cast<int32_t>(value);
            if (level == lastRatioLevel_ && !last && CannotSuitForAnyRest()) continue;
            if (last) {
                Candidate();
            } else {
                Walk(level + 1);
            }
        }
    }

    TRange Range(int level) {
        TRange range{plan_.low, plan_.high};
        if (!plan_.pruned) return range;
        range.low = std::max<int64_t>(range.low, plan_.lowest[static_cast<size_t>(Wheel(level))]);
        range = Within(range, RowRange(level));
        if (range.low > range.high) return range;
        const int wheel = Wheel(level);
        if (plan_.ratioFree[static_cast<size_t>(wheel)]) return range;
        if (level == lastRatioLevel_) return Within(range, InnermostRange(level, range));
        if (CornersBound(level)) return Within(range, Widened(CornerRange(level)));
        return range;
    }

    static TRange Within(TRange outer, TRange inner) {
        return {std::max(outer.low, inner.low), std::min(outer.high, inner.high)};
    }

    TRange Widened(TRange range) const {
        if (range.low > range.high) return range;
        return {std::max<int64_t>(plan_.low, range.low - 1), std::min<int64_t>(plan_.high, range.high + 1)};
    }

    bool CornersBound(int level) const {
        if (plan_.dependent != 0) return false;
        for (int k = level; k < plan_.freeCount; ++k) {
            const auto wheel = static_cast<size_t>(Wheel(k));
            if (!plan_.ratioFree[wheel] && plan_.direction[wheel] == 0) return false;
        }
        return true;
    }

    // ---- the rows that must mesh ----

    void FindRowLevels() {
        const std::optional<TSatelliteLayout> layout = SatelliteLayoutOf(plan_.scheme, BaseTeeth());
        if (!layout) return;
        rows_.layout = *layout;
        for (int r = 0; r < layout->rowCount; ++r) {
            const TSatelliteRow &row = layout->rows[static_cast<size_t>(r)];
            int level = LevelOf(row.satellite);
            for (const TCentralWheel &central : row.central) {
                if (central.wheel != 0) level = std::max(level, LevelOf(central.wheel));
            }
            if (LevelOf(row.satellite) < 0) level = -1;
            for (const TCentralWheel &central : row.central) {
                if (central.wheel != 0 && LevelOf(central.wheel) < 0) level = -1;
            }
            rows_.level[static_cast<size_t>(r)] = level;
        }
    }

    int LevelOf(int wheel) const {
        for (int k = 0; k < plan_.freeCount; ++k) {
            if (Wheel(k) == wheel) return k;
        }
        return -1;
    }

    // Whether row r of the layout, at the tooth numbers z, lets its satellite mesh its central wheels.
    bool RowMeshes(int r, const TToothNumbers &z) const {
        TSatelliteLayout single = *SatelliteLayoutOf(plan_.scheme, z);
        single.rows[0] = single.rows[static_cast<size_t>(r)];
        single.rowCount = 1;
        single.meshingPairs = false;
        return !FirstRowThatCannotMesh(single, z);
    }

    // The values of the level's wheel for which every row completed by it can mesh and, with the
    // neighbourhood on, keeps its satellites apart: the one tooth number the geometry names when the
    // wheel is a central wheel that must fit the others; else the side of the row's bound (its centre
    // distance, its neighbourhood inequality: each monotone in each wheel of the row) that passes.
    TRange RowRange(int level) {
        TRange range{plan_.low, plan_.high};
        const int wheel = Wheel(level);
        for (int r = 0; r < rows_.layout.rowCount && range.low <= range.high; ++r) {
            if (rows_.level[static_cast<size_t>(r)] != level) continue;
            TToothNumbers z = variant_.Z;
            if (plan_.rowsMesh) {
                z[wheel] = plan_.low;
                TSatelliteLayout single = *SatelliteLayoutOf(plan_.scheme, z);
                single.rows[0] = single.rows[static_cast<size_t>(r)];
                single.rowCount = 1;
                single.meshingPairs = false;
                const std::optional<TRowMismatch> mismatch = FirstRowThatCannotMesh(single, z);
                if (mismatch && !mismatch->noRoom && mismatch->wheel == wheel) {
                    range = Within(range, {mismatch->needed, mismatch->needed});
                } else {
                    range = Within(range, PassingSide(z, wheel, [&](const TToothNumbers &at) {
                                       return RowMeshes(r, at);
                                   }));
                }
            }
            // The innermost wheel of the ratio is bounded tightly by the window already: the
            // neighbourhood's bisection pays there only for the wheels outside the ratio after it.
            const bool ratioBoundsIt = level == lastRatioLevel_ && level + 1 == plan_.freeCount;
            if (plan_.settings.Nbh && !ratioBoundsIt) {
                range = Within(range, PassingSide(z, wheel, [&](const TToothNumbers &at) {
                                   const TSatelliteRow row =
                                       SatelliteLayoutOf(plan_.scheme, at)->rows[static_cast<size_t>(r)];
                                   return NeighbourTest(at[row.satellite], row.centreDistance, plan_.nw,
                                                        plan_.settings.HalfGap);
                               }));
            }
        }
        return range;
    }

    // The values of the wheel for which a test that passes on an interval of them passes: found from
    // the ends of the range; the whole range when neither end passes (the interval, if any, lies
    // inside).
    template <class Passes>
    TRange PassingSide(TToothNumbers z, int wheel, Passes passes) {
        const auto at = [&](int64_t v) {
            z[wheel] = static_cast<int32_t>(v);
            return passes(z);
        };
        const bool atLow = at(plan_.low);
        const bool atHigh = at(plan_.high);
        if (atLow && atHigh) return {plan_.low, plan_.high};
        if (atLow) return {plan_.low, LastTrue(plan_.low, plan_.high, at)};
        if (atHigh) return {FirstTrue(plan_.low, plan_.high, at), plan_.high};
        return {plan_.low, plan_.high};
    }

    // ---- the ratio ----

    // The key of the ratio at z, the wheels outside the ratio set so that no rejection other than the
    // ratio's own comes first (a pair of satellites that cannot mesh, say); empty when none is found.
    std::optional<long double> KeyAt(TToothNumbers z) {
        for (int filler = 0; filler < kFillerCount; ++filler) {
            if (filler > 0 && !SetFiller(z, filler)) break;
            ++counts_.probes;
            TRejection rejection = TRejection::None;
            const float ratio = probe_.Ratio(z, &rejection);
            if (rejection == TRejection::None || rejection == TRejection::Ratio)
                return KeyOf(plan_.kind, ratio);
        }
        return std::nullopt;
    }

    static constexpr int kFillerCount = 10;

    // The wheels outside the ratio at one of a few spread values each; false when there are none.
    bool SetFiller(TToothNumbers &z, int filler) const {
        bool any = false;
        int index = 0;
        for (int k = 0; k < plan_.freeCount; ++k) {
            const auto wheel = static_cast<size_t>(Wheel(k));
            if (!plan_.ratioFree[wheel]) continue;
            any = true;
            // filler 1..9: the nine pairs of low, middle and high, the first such wheel varying slowest
            const int step = index++ == 0 ? (filler - 1) / 3 : (filler - 1) % 3;
            z[Wheel(k)] = static_cast<int32_t>(plan_.low + (plan_.high - plan_.low) * step / 2);
        }
        return any;
    }

    // The wheels after level at the corner where the key is smallest (or largest).
    TToothNumbers Corner(int level, bool largest) const {
        TToothNumbers z = variant_.Z;
        for (int k = level + 1; k < plan_.freeCount; ++k) {
            const auto wheel = static_cast<size_t>(Wheel(k));
            const int direction = plan_.direction[wheel];
            const bool atHigh = !plan_.ratioFree[wheel] && ((direction > 0) == largest);
            z[Wheel(k)] = atHigh ? plan_.high : plan_.low;
        }
        return z;
    }

    // A key that cannot be read counts as inside the window: the bisections then end on the far side
    // of every value they must keep, so the range only grows.
    bool AtLeastLow(const std::optional<long double> &key) const { return !key || *key >= plan_.keyLow; }
    bool AtMostHigh(const std::optional<long double> &key) const { return !key || *key <= plan_.keyHigh; }

    TRange CornerRange(int level) {
        const int wheel = Wheel(level);
        TToothNumbers smallest = Corner(level, false);
        TToothNumbers largest = Corner(level, true);
        const auto keyMin = [&](int64_t v) {
            smallest[wheel] = static_cast<int32_t>(v);
            return KeyAt(smallest);
        };
        const auto keyMax = [&](int64_t v) {
            largest[wheel] = static_cast<int32_t>(v);
            return KeyAt(largest);
        };
        if (plan_.direction[static_cast<size_t>(wheel)] > 0) {
            return {FirstTrue(plan_.low, plan_.high, [&](int64_t v) { return AtLeastLow(keyMax(v)); }),
                    LastTrue(plan_.low, plan_.high, [&](int64_t v) { return AtMostHigh(keyMin(v)); })};
        }
        return {FirstTrue(plan_.low, plan_.high, [&](int64_t v) { return AtMostHigh(keyMin(v)); }),
                LastTrue(plan_.low, plan_.high, [&](int64_t v) { return AtLeastLow(keyMax(v)); })};
    }

    // The values of the level's wheel for which the completed tooth number passes the range check.
    TRange AcceptedByCompletion(int level) const {
        TRange range{plan_.low, plan_.high};
        if (plan_.dependent == 0) return range;
        const int wheel = Wheel(level);
        int64_t rest = plan_.constant;
        for (int k = 0; k < plan_.freeCount; ++k) {
            if (k != level) rest += plan_.coefficient[static_cast<size_t>(Wheel(k))] * variant_.Z[Wheel(k)];
        }
        const int64_t c = plan_.coefficient[static_cast<size_t>(wheel)];
        if (c == 0) {
            if (rest < plan_.dependentLow || rest > plan_.dependentHigh) return {1, 0};
            return range;
        }
        // dependentLow <= rest + c*v <= dependentHigh
        int64_t low = 0;
        int64_t high = 0;
        if (c > 0) {
            low = CeilDiv(plan_.dependentLow - rest, c);
            high = FloorDiv(plan_.dependentHigh - rest, c);
        } else {
            low = CeilDiv(rest - plan_.dependentHigh, -c);
            high = FloorDiv(rest - plan_.dependentLow, -c);
        }
        return {std::max(range.low, low), std::min(range.high, high)};
    }

    static int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
    static int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

    // With the outer wheels fixed the ratio is monotone in this one: bisection over the evaluator's
    // own ratio (every wheel after it is outside the ratio).
    TRange InnermostRange(int level, TRange within) {
        const TRange accepted = Within(within, AcceptedByCompletion(level));
        if (accepted.low > accepted.high) return accepted;
        const int wheel = Wheel(level);
        TToothNumbers z = Corner(level, false);
        const auto key = [&](int64_t v) {
            z[wheel] = static_cast<int32_t>(v);
            return KeyAt(z);
        };
        int direction = plan_.direction[static_cast<size_t>(wheel)];
        if (direction == 0) {
            const std::optional<long double> first = key(accepted.low);
            const std::optional<long double> last = key(accepted.high);
            if (!first || !last) return accepted;
            direction = *first <= *last ? 1 : -1;
        }
        TRange range{};
        if (direction > 0) {
            range = {FirstTrue(accepted.low, accepted.high, [&](int64_t v) { return AtLeastLow(key(v)); }),
                     LastTrue(accepted.low, accepted.high, [&](int64_t v) { return AtMostHigh(key(v)); })};
        } else {
            range = {FirstTrue(accepted.low, accepted.high, [&](int64_t v) { return AtMostHigh(key(v)); }),
                     LastTrue(accepted.low, accepted.high, [&](int64_t v) { return AtLeastLow(key(v)); })};
        }
        if (range.low > range.high) return range;
        return {std::max(accepted.low, range.low - 1), std::min(accepted.high, range.high + 1)};
    }

    // The ratio and the assembly test read only the wheels of the ratio: when the ratio lies outside
    // the window or is undefined, or the assembly test fails, for them, so it does for every value of
    // the wheels after them.
    bool CannotSuitForAnyRest() {
        if (!plan_.pruned) return false;
        TToothNumbers z = variant_.Z;
        for (int filler = 0; filler < kFillerCount; ++filler) {
            if (filler > 0 && !SetFiller(z, filler)) break;
            TGearVariant variant = variant_;
            variant.Z = z;
            ++counts_.probes;
            TRejection rejection = TRejection::None;
            const float ratio =
                EvaluateVariant(plan_.scheme, variant, ratioAndAssemblySettings_, plan_.assTol, &rejection);
            if (rejection == TRejection::Assembly || rejection == TRejection::Ratio) return true;
            if (rejection == TRejection::None) return !IsSuitable(ratio, plan_.settings);
        }
        return false;
    }

    void Candidate() {
        ++counts_.evaluated;
        TGearVariant variant = variant_;
        const float ratio = SuitableRatio(plan_.scheme, variant, plan_.settings, plan_.assTol);
        if (ratio == 0.0f) return;
        TSuitableSet set;
        for (int wheel = 1; wheel <= plan_.wheelCount; ++wheel)
            set.z[static_cast<size_t>(wheel - 1)] = variant.Z[wheel];
        set.ratio = ratio;
        found_(set);
    }

    const TEnumerationPlan &plan_;
    TProbe probe_;
    const TSetSink &found_;
    TEnumerationCounts &counts_;
    const std::atomic<bool> *stop_;
    TRunSettings ratioAndAssemblySettings_;
    int lastRatioLevel_ = -1;
    TRowLevels rows_;
    TGearVariant variant_;
};

}  // namespace

int64_t TEnumerationPlan::CombinationCount() const {
    int64_t count = 1;
    for (int k = 0; k < freeCount; ++k) count *= ValuesPerWheel();
    return count;
}

int64_t TEnumerationPlan::CombinationsPerBlock() const {
    return freeCount == 0 ? 0 : CombinationCount() / ValuesPerWheel();
}

TEnumerationPlan MakeEnumerationPlan(int scheme, int wheelCount, uint8_t nw, int assTol,
                                     const TRunSettings &settings, bool pruned) {
    TEnumerationPlan plan;
    plan.scheme = scheme;
    plan.wheelCount = wheelCount;
    plan.nw = nw;
    plan.assTol = assTol;
    plan.settings = settings;
    plan.low = std::min(settings.Zmax, kLowestDrawnTooth);
    plan.high = std::max(settings.Zmax, kLowestDrawnTooth);
    const TProbe probe(plan);
    plan.dependent = CompletedWheel(plan);
    FreeWheelsInOrder(plan);
    plan.empty = !SetKeyWindow(plan);
    const TSchemeHints *hints = HintsOf(scheme, plan.dependent != 0);
    // Below 17 the values reach above Zmax, where the range check rejects a wheel that is not
    // completed too, so the ratio is not monotone there; the few values are all walked.
    if (!pruned || settings.Zmax < kLowestDrawnTooth || hints == nullptr || !HintsFit(plan, *hints)) {
        UsePlainWalk(plan);
        return plan;
    }
    ApplyHints(plan, *hints);
    SetLowestTeeth(plan);
    if (!SetKeyWindow(plan) ||
        (plan.dependent != 0 && !(LearnCompletion(plan, probe) && LearnAcceptedRange(plan, probe)))) {
        UsePlainWalk(plan);
        FreeWheelsInOrder(plan);
    } else if (plan.dependent != 0) {
        // The limits hold for the completed wheel as well.
        plan.dependentLow =
            std::max<int64_t>(plan.dependentLow, plan.lowest[static_cast<size_t>(plan.dependent)]);
    }
    return plan;
}

void EnumerateBlock(const TEnumerationPlan &plan, int32_t z1, const TSetSink &found,
                    TEnumerationCounts &counts, const std::atomic<bool> *stop) {
    if (plan.empty || plan.freeCount == 0) return;
    TBlockWalk walk(plan, found, counts, stop);
    walk.Run(z1);
}
