// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/reference/AssemblyInputs.h"

#include <array>
#include <bit>
#include <limits>

TAssemblyInputSource::TAssemblyInputSource(uint64_t seed, TAssemblyInputKind kind)
    : random_(seed), kind_(kind) {}

int TAssemblyInputSource::Uniform(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random_);
}

// The ratio forms of the two-row schemes, computed as their evaluators do: q and p rounded to a
// float before they enter the ratio, the ratio rounded to a float. z1 receives the scheme's Z1.
float TAssemblyInputSource::SchemeRatio(int32_t &z1) {
    std::array<int64_t, 6> z{};
    for (int wheel = 1; wheel <= 5; ++wheel) {
        z[wheel] = Uniform(17, 400);
    }
    z1 = static_cast<int32_t>(z[1]);
    const auto extended = [](int64_t value) { return static_cast<long double>(value); };
    switch (Uniform(0, 4)) {
        case 0:
            return static_cast<float>(1.0L + extended(z[2] * z[3]) / extended(z[1] * z[4]));
        case 1:
            return static_cast<float>(1.0L - extended(z[2] * z[3]) / extended(z[1] * z[4]));
        case 2: {
            const auto q = static_cast<float>(extended(z[1] * z[3]) / extended(z[2] * z[4]));
            return q == 1.0f ? 1.0f : static_cast<float>(1.0L / (1.0L - q));
        }
        case 3:
            return static_cast<float>(1.0L + extended(z[2]) / extended(z[1]));
        default: {
            const auto q = static_cast<float>(extended(z[3] * z[5]) / extended(z[2] * z[4]));
            const auto p = static_cast<float>(-extended(z[3]) / extended(z[1]));
            return q == 1.0f ? 1.0f : static_cast<float>((1.0L - p) / (1.0L - q));
        }
    }
}

// Small fractions a/b: their tries come back near integers at many p.
float TAssemblyInputSource::SimpleFraction() {
    const int numerator = Uniform(-60, 60);
    const int denominator = Uniform(1, 60);
    return static_cast<float>(static_cast<long double>(numerator) / denominator);
}

float TAssemblyInputSource::RandomBits() { return std::bit_cast<float>(static_cast<uint32_t>(random_())); }

// Zeros, denormals, the extremes and, rarely, infinities and NaN: every literal try of those is a
// slow x87 NaN operation, and one in twenty of the special values is plenty.
float TAssemblyInputSource::SpecialValue() {
    using Limits = std::numeric_limits<float>;
    static constexpr std::array<float, 3> kNotFinite = {Limits::infinity(), -Limits::infinity(),
                                                        Limits::quiet_NaN()};
    static constexpr std::array<float, 9> kFinite = {
        0.0f, -0.0f, Limits::denorm_min(), Limits::min(), Limits::max(), 1.0f, 0.5f, 1e-6f, 3e-4f};
    switch (Uniform(0, 19)) {
        case 0:
            return kNotFinite[Uniform(0, kNotFinite.size() - 1)];
        case 1:
        case 2:
        case 3:
        case 4:
            // A random denormal.
            return std::bit_cast<float>(static_cast<uint32_t>(random_() & 0x807fffffu));
        default:
            return kFinite[Uniform(0, kFinite.size() - 1)];
    }
}

int32_t TAssemblyInputSource::AnyFirstTooth() {
    using Limits = std::numeric_limits<int32_t>;
    static constexpr std::array<int32_t, 8> kExtremes = {
        Limits::min(), Limits::min() + 1, Limits::max(), Limits::max() - 1, 0, 1, -1, 65536};
    switch (Uniform(0, 5)) {
        case 0:
            return static_cast<int32_t>(random_());
        case 1:
            return kExtremes[Uniform(0, kExtremes.size() - 1)];
        case 2:
            return -Uniform(17, 400);
        default:
            return Uniform(17, 400);
    }
}

TAssemblyInput TAssemblyInputSource::Next() {
    TAssemblyInput input;
    input.variant.nw = static_cast<uint8_t>(Uniform(1, 5));
    input.assTol = Uniform(2, 16);
    input.variant.Z[1] = AnyFirstTooth();
    TAssemblyInputKind kind = kind_;
    if (kind == TAssemblyInputKind::Mixed) {
        // Mostly scheme ratios, fractions and random floats; the special values are cheap to get
        // right and dear to try literally.
        static constexpr std::array<TAssemblyInputKind, 20> kMix = [] {
            std::array<TAssemblyInputKind, 20> mix{};
            for (size_t i = 0; i < mix.size(); ++i) {
                mix[i] = i < 9    ? TAssemblyInputKind::SchemeRatio
                         : i < 14 ? TAssemblyInputKind::SimpleFraction
                         : i < 19 ? TAssemblyInputKind::RandomBits
                                  : TAssemblyInputKind::SpecialValue;
            }
            return mix;
        }();
        kind = kMix[Uniform(0, kMix.size() - 1)];
    }
    switch (kind) {
        case TAssemblyInputKind::SchemeRatio:
            input.ratio = SchemeRatio(input.variant.Z[1]);
            break;
        case TAssemblyInputKind::SimpleFraction:
            input.ratio = SimpleFraction();
            break;
        case TAssemblyInputKind::RandomBits:
            input.ratio = RandomBits();
            break;
        default:
            input.ratio = SpecialValue();
            break;
    }
    return input;
}
