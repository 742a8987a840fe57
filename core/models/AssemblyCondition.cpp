// SPDX-License-Identifier: GPL-3.0-or-later
// The two-row test tries x_p = B * k with B = |u| * Z1 / nw and k = nw*p + 1, an arithmetic
// progression. Writing |B| = M * 2^-s (M the 64-bit significand), the fraction of the exact
// product in units of 2^-64 is (A * k) mod 2^64 with A the fraction of |B| in those units, so a
// try can only pass when A*nw*p + A lands in a short cyclic window around 0 (mod 2^64). The first
// such p is found Euclid-style; the window is widened by every rounding the long double product can
// make, so it never misses a passing try, and each candidate is confirmed with the literal formula.
//
// Before any of that, most inputs of a real search are decided from divisibility alone: |u|*Z1 is
// exact, so the exact tries are fractions with a small known denominator, and at a high precision
// no fraction but zero comes near enough to an integer to pass (FirstWholeTry).
#include "core/models/AssemblyCondition.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/models/TowardZero.h"

namespace {

static_assert(std::numeric_limits<long double>::digits == 64, "the assembly test needs the x87 long double");

using U128 = unsigned __int128;

constexpr int kLastTry = 10000;
constexpr int kFirstTabulatedPrecision = 2;
constexpr int kLastTabulatedPrecision = 16;
constexpr U128 kFractionUnits = U128{1} << 64;

// 10^n for n = 0 .. kLastTabulatedPrecision, exact in 64 bits.
constexpr auto kPowersOfTen = [] {
    std::array<uint64_t, kLastTabulatedPrecision + 1> powers{};
    uint64_t power = 1;
    for (auto &entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

// 10^assTol as the real power that powl gives: for the tabulated precisions it is exact, and so is
// the power from the table; powl itself is costly.
long double PowerOfTen(int assTol) {
    if (assTol >= 0 && assTol <= kLastTabulatedPrecision) {
        return static_cast<long double>(kPowersOfTen[static_cast<size_t>(assTol)]);
    }
    return powl(10.0L, static_cast<long double>(assTol));
}

// Int(Frac(x) * powerOfTen) = 0, Int truncating toward zero.
bool IsIntegral(long double x, long double powerOfTen) {
    const long double fraction = x - TowardZero(x);
    return TowardZero(fraction * powerOfTen) == 0.0L;
}

uint64_t LastK(int nw) { return static_cast<uint64_t>(nw) * kLastTry + 1; }

// For an odd d: its inverse modulo 2^64 and the largest quotient (2^64 - 1) / d, so that n is a
// multiple of d exactly when n * inverse (mod 2^64) is at most that quotient.
struct TOddInverse {
    uint64_t inverse;
    uint64_t largestQuotient;
};

const TOddInverse &OddInverse(int odd) {
    static constexpr auto table = [] {
        std::array<TOddInverse, 256> inverses{};
        for (uint64_t d = 1; d < inverses.size(); d += 2) {
            // Newton's iteration doubles the correct low bits: 3 (d is its own inverse modulo 8),
            // 6, 12, 24, 48, 96.
            uint64_t inverse = d;
            for (int step = 0; step < 5; ++step) {
                inverse *= 2 - d * inverse;
            }
            inverses[d] = {inverse, std::numeric_limits<uint64_t>::max() / d};
        }
        return inverses;
    }();
    return table[odd];
}

bool IsMultipleOfOdd(uint64_t n, int odd) {
    const TOddInverse &d = OddInverse(odd);
    return n * d.inverse <= d.largestQuotient;
}

// A positive number as significand * 2^-shift (0 for zero).
struct TBinary {
    uint64_t significand;
    int shift;
};

// For a normal long double, whose significand keeps its leading bit.
TBinary Decompose(long double positive) {
    uint64_t significand = 0;
    uint16_t signAndExponent = 0;
    std::memcpy(&significand, &positive, sizeof significand);
    std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char *>(&positive) + sizeof significand,
                sizeof signAndExponent);
    constexpr int kBias = 16383;
    constexpr int kFractionBits = 63;
    return {significand, kBias + kFractionBits - (signAndExponent & 0x7fff)};
}

// For a float, subnormal ones too, straight from its bits: widened to a long double, it would go
// through memory first, which doubles the cost of the assembly test's most frequent step.
TBinary Decompose(float positive) {
    constexpr uint32_t kFractionMask = 0x7fffffu;
    constexpr uint32_t kHiddenBit = 0x800000u;
    constexpr int kSubnormalShift = 149;
    constexpr int kFractionBits = 23;
    const uint32_t bits = std::bit_cast<uint32_t>(positive);
    const auto biasedExponent = static_cast<int>(bits >> kFractionBits);
    if (biasedExponent == 0) {
        return {bits & kFractionMask, kSubnormalShift};
    }
    return {(bits & kFractionMask) | kHiddenBit, kSubnormalShift + 1 - biasedExponent};
}

// |u| * |Z1| as the exact product odd * 2^exponent (odd = 0 for a zero product): 24 significant
// bits times 31 fit the 64 of a long double, so the literal procedure's first product is this.
struct TExactProduct {
    uint64_t odd;
    int exponent;
};

TExactProduct ExactRatioTimesFirstTooth(float ratio, int32_t z1) {
    const TBinary magnitude = Decompose(std::fabs(ratio));
    const uint64_t product = magnitude.significand * static_cast<uint64_t>(std::abs(int64_t{z1}));
    if (product == 0) {
        return {0, 0};
    }
    const int zeros = std::countr_zero(product);
    return {product >> zeros, zeros - magnitude.shift};
}

// Returned by FirstWholeTry when divisibility does not decide.
constexpr int kUndecided = -2;

// The exact try of p is T = |u|*|Z1|/nw * k = odd * 2^exponent * k / nw, k = nw*p + 1, a multiple
// of 1/den with den = nw * 2^max(0, -exponent). A passing try lies less than 10^-assTol above an
// integer, and the literal product is off T by less than 2^-62 T (two roundings of 2^-64 each). When
// den*10^-assTol <= 1/2 and the largest T*den <= 2^60, the two together stay below 1/den, so only
// a whole T can pass. And a whole T does pass: then nw*2^-exponent divides odd*k, B = |u|*Z1/nw is
// exact, and so is B*k = T < 2^60. The first p with a whole T follows from divisibility: writing
// nw = 2^twos * oddPart, oddPart must divide odd (k is prime to nw), and k must hold
// 2^(twos - exponent), which an odd k (nw even) cannot, and which for an odd nw is a congruence
// for p modulo that power of two. Returns the first passing p, -1 when none passes, or kUndecided.
int FirstWholeTry(TExactProduct product, int nw, int assTol) {
    if (product.odd == 0) {
        return 0;
    }
    constexpr int kLargestFractionBits = 53;
    constexpr int kLargestScaledTryBits = 60;
    const int fractionBits = std::max(0, -product.exponent);
    const int wholeBits = std::max(0, product.exponent);
    if (fractionBits > kLargestFractionBits || wholeBits >= kLargestScaledTryBits) {
        return kUndecided;
    }
    const uint64_t den = static_cast<uint64_t>(nw) << fractionBits;
    const U128 largestScaledTry = U128{product.odd} * LastK(nw);
    if (2 * den > kPowersOfTen[static_cast<size_t>(assTol)] ||
        largestScaledTry > (U128{1} << (kLargestScaledTryBits - wholeBits))) {
        return kUndecided;
    }
    const int twos = std::countr_zero(static_cast<unsigned>(nw));
    if (!IsMultipleOfOdd(product.odd, nw >> twos)) {
        return -1;
    }
    const int neededTwos = twos - product.exponent;
    if (neededTwos <= 0) {
        return 0;
    }
    // With kLastTry < 2^14 and nw < 2^8, no k reaches 2^22.
    constexpr int kLongestK = 22;
    if (twos > 0 || neededTwos > kLongestK) {
        return -1;
    }
    // nw*p + 1 = 0 modulo 2^neededTwos.
    const uint64_t p = (0 - OddInverse(nw).inverse) & ((uint64_t{1} << neededTwos) - 1);
    return p <= static_cast<uint64_t>(kLastTry) ? static_cast<int>(p) : -1;
}

// Try p exactly as the definition evaluates it: B times (nw*p + 1).
bool TryPasses(long double b, int nw, int p, long double powerOfTen) {
    return IsIntegral(b * static_cast<long double>(nw * p + 1), powerOfTen);
}

int FirstPassingTryFrom(int first, long double b, int nw, long double powerOfTen) {
    for (int p = first; p <= kLastTry; ++p) {
        if (TryPasses(b, nw, p, powerOfTen)) {
            return p;
        }
    }
    return -1;
}

int BitLength(U128 value) {
    const auto high = static_cast<uint64_t>(value >> 64);
    return high != 0 ? 128 - std::countl_zero(high) : 64 - std::countl_zero(static_cast<uint64_t>(value));
}

// numerator / divisor for a quotient known to fit 64 bits.
uint64_t DivideWide(U128 numerator, uint64_t divisor) {
#if defined(__x86_64__)
    // One divq instead of the general 128-bit division routine.
    uint64_t quotient = 0;
    uint64_t remainder = 0;
    asm("divq %4"
        : "=a"(quotient), "=d"(remainder)
        : "a"(static_cast<uint64_t>(numerator)), "d"(static_cast<uint64_t>(numerator >> 64)), "rm"(divisor));
    return quotient;
#else
    return static_cast<uint64_t>(numerator / divisor);
#endif
}

// The residues (step*i + offset) mod modulus, i = 0, 1, 2, ...
struct TProgression {
    uint64_t step;
    uint64_t offset;
};

// Starting outside [0, width), the progression can only enter the window when it wraps past a
// multiple of the modulus, and wrap j + 1 lands inside exactly when the residue of
// offset - modulus*(j + 1) modulo step does: a progression in j modulo step. Its step is reflected
// to at most step/2, so the moduli at least halve from one level to the next, as in Euclid's
// algorithm. Requires width < step.
TProgression WrapProgression(uint64_t step, uint64_t modulusResidue, uint64_t offset, uint64_t width) {
    uint64_t nextStep = modulusResidue == 0 ? 0 : step - modulusResidue;
    const uint64_t offsetResidue = offset % step;
    uint64_t nextOffset =
        offsetResidue >= step - nextStep ? offsetResidue - (step - nextStep) : offsetResidue + nextStep;
    if (nextStep > step / 2) {
        // v < width exactly when (width - 1 - v) mod step < width.
        nextStep = step - nextStep;
        nextOffset = width - 1 >= nextOffset ? width - 1 - nextOffset : step - (nextOffset - (width - 1));
    }
    return {nextStep, nextOffset};
}

// Smallest i in [0, count] with (step*i + offset) mod modulus < width, or -1; step, offset and
// width below modulus.
int64_t FirstInWindow(uint64_t count, uint64_t modulus, TProgression progression, uint64_t width) {
    const auto [step, offset] = progression;
    if (offset < width) {
        return 0;
    }
    if (step == 0) {
        return -1;
    }
    const uint64_t wraps = DivideWide(U128{step} * count + offset, modulus);
    if (wraps == 0) {
        return -1;
    }
    uint64_t wrap = 1;
    if (width < step) {
        const int64_t next =
            FirstInWindow(wraps - 1, step, WrapProgression(step, modulus % step, offset, width), width);
        if (next < 0) {
            return -1;
        }
        wrap = static_cast<uint64_t>(next) + 1;
    }
    // The first i with step*i >= modulus*wrap - offset.
    return static_cast<int64_t>(DivideWide(U128{modulus} * wrap - offset + step - 1, step));
}

// The same with modulus 2^64, the residues being the plain wrapping sums of 64-bit integers.
int64_t FirstFractionInWindow(uint64_t count, TProgression progression, uint64_t width) {
    const auto [step, offset] = progression;
    if (offset < width) {
        return 0;
    }
    if (step == 0) {
        return -1;
    }
    const auto wraps = static_cast<uint64_t>((U128{step} * count + offset) >> 64);
    if (wraps == 0) {
        return -1;
    }
    uint64_t wrap = 1;
    if (width < step) {
        // 2^64 mod step, as (2^64 - step) mod step.
        const uint64_t modulusResidue = (0 - step) % step;
        const int64_t next =
            FirstInWindow(wraps - 1, step, WrapProgression(step, modulusResidue, offset, width), width);
        if (next < 0) {
            return -1;
        }
        wrap = static_cast<uint64_t>(next) + 1;
    }
    return static_cast<int64_t>(DivideWide((U128{wrap} << 64) - offset + step - 1, step));
}

// The window of fractions (units of 2^-64) below 10^-assTol, plus one.
uint64_t FractionWindow(int assTol) {
    static constexpr auto windows = [] {
        std::array<uint64_t, kLastTabulatedPrecision + 1> result{};
        for (size_t n = 0; n < result.size(); ++n) {
            result[n] = static_cast<uint64_t>(kFractionUnits / kPowersOfTen[n]) + 1;
        }
        return result;
    }();
    return windows[static_cast<size_t>(assTol)];
}

// The candidate tries: p with (step*p + offset) mod 2^64 < width; a width of 2^64 or more makes
// every p a candidate.
struct TCandidates {
    uint64_t step;
    uint64_t offset;
    U128 width;
};

// The first p in [first, last] that is a candidate and passes the literal try, or -1.
int FirstConfirmedCandidate(const TCandidates &candidates, int first, int last, long double b, int nw,
                            long double powerOfTen) {
    while (first <= last) {
        int p = first;
        if (candidates.width < kFractionUnits) {
            const uint64_t offset = candidates.step * static_cast<uint64_t>(first) + candidates.offset;
            const int64_t found =
                FirstFractionInWindow(static_cast<uint64_t>(last - first), {candidates.step, offset},
                                      static_cast<uint64_t>(candidates.width));
            if (found < 0) {
                return -1;
            }
            p += static_cast<int>(found);
        }
        if (TryPasses(b, nw, p, powerOfTen)) {
            return p;
        }
        first = p + 1;
    }
    return -1;
}

// The fraction of |B| in units of 2^-64: exact for shift <= 64, else short of it by less than 1.
uint64_t FractionUnitsOf(TBinary magnitude) {
    if (magnitude.shift <= 64) {
        return magnitude.shift == 64 ? magnitude.significand
                                     : magnitude.significand << (64 - magnitude.shift);
    }
    return magnitude.significand >> (magnitude.shift - 64);
}

// How far, in units of 2^-64, the long double product |B|*k can lie from the exact one for any k:
// half a unit of the last place of M*kmax, that is 2^(bits of M*kmax - 65) units of 2^-shift.
int RoundingBits(TBinary magnitude, int nw) {
    return BitLength(U128{magnitude.significand} * LastK(nw)) - 1 - magnitude.shift;
}

// One window for all tries, widened on both sides by the largest rounding of the product and, when
// |B| < 1/2, by what the fraction units drop (less than k units); cheap, and tight enough while
// the rounding is a small part of the fraction.
TCandidates CandidatesForAllTries(TBinary magnitude, int nw, int assTol) {
    const int roundingBits = RoundingBits(magnitude, nw);
    const U128 rounding = roundingBits > 0 ? U128{1} << roundingBits : 1;
    const U128 dropped = magnitude.shift > 64 ? LastK(nw) : 0;
    const uint64_t fraction = FractionUnitsOf(magnitude);
    return {fraction * static_cast<uint64_t>(nw), static_cast<uint64_t>(fraction + rounding + dropped),
            FractionWindow(assTol) + 2 * rounding + dropped};
}

// For the tries whose product M*k has productBits bits (shift <= 64, so the fraction units are
// exact; k >= 2, so productBits > 64): the product is rounded to a multiple of
// 2^(productBits - 64), that is the fraction to a multiple of 2^granuleBits units. Adding half a
// granule and clearing the granule's bits rounds a tie up; the granule below, where a tie may go to
// even, is one unit further.
TCandidates CandidatesForProductBits(TBinary magnitude, int productBits, int nw, int assTol) {
    const uint64_t fraction = FractionUnitsOf(magnitude);
    const uint64_t step = fraction * static_cast<uint64_t>(nw);
    const int granuleBits = productBits - magnitude.shift;
    if (granuleBits >= 64) {
        // Every such try is a whole number.
        return {step, fraction, kFractionUnits};
    }
    const U128 granule = U128{1} << granuleBits;
    const U128 granulesInWindow = (U128{FractionWindow(assTol)} + granule - 1) >> granuleBits;
    return {step, static_cast<uint64_t>(fraction + granule / 2), granulesInWindow * granule + 1};
}

// Tries grouped by the bit length of M*k, each group with its own exact rounding granule: for a
// large |B|, where the rounding of the product takes a good part of the fraction.
int FirstPassingTryByProductBits(TBinary magnitude, long double b, int nw, int assTol,
                                 long double powerOfTen) {
    for (int first = 1; first <= kLastTry;) {
        const U128 firstProduct = U128{magnitude.significand} * (static_cast<uint64_t>(nw) * first + 1);
        const int productBits = BitLength(firstProduct);
        const uint64_t lastKOfGroup = DivideWide((U128{1} << productBits) - 1, magnitude.significand);
        const int last = std::min<int>(kLastTry, static_cast<int>((lastKOfGroup - 1) / nw));
        const int p = FirstConfirmedCandidate(CandidatesForProductBits(magnitude, productBits, nw, assTol),
                                              first, last, b, nw, powerOfTen);
        if (p >= 0) {
            return p;
        }
        first = last + 1;
    }
    return -1;
}

// Past the first try, for |B| of at least 1/kmax in size with a fraction.
int FirstPassingTryAfterFirst(long double b, int nw, int assTol, long double powerOfTen) {
    // Beyond 2^50 units the one window lets through many tries that only the rounding brings near.
    constexpr int kLargestSharedRoundingBits = 50;
    const TBinary magnitude = Decompose(fabsl(b));
    if (RoundingBits(magnitude, nw) > kLargestSharedRoundingBits) {
        return FirstPassingTryByProductBits(magnitude, b, nw, assTol, powerOfTen);
    }
    return FirstConfirmedCandidate(CandidatesForAllTries(magnitude, nw, assTol), 1, kLastTry, b, nw,
                                   powerOfTen);
}

}  // namespace

bool AssemblyTestSingleRow(TGearVariant variant, int assTol) {
    // A variant without satellites cannot be assembled: the division by nw rejects it.
    if (variant.nw == 0) {
        return false;
    }
    const int64_t sum = int64_t{variant.Z[1]} + int64_t{variant.Z[2]};
    // Decided in integers where that gives the same answer, as the x87 division and integer parts are
    // slow: x = sum / nw is whole exactly when nw divides the sum, and then exact, and it passes.
    // Otherwise its fraction is at least 1/nw in magnitude and x is off by less than 2^-32 (|x| <=
    // 2^32, 64 significant bits), so with 10^assTol >= 2*nw the fraction times 10^assTol is at least
    // 2 - 2^-24 in magnitude, and it fails.
    const bool tabulated = assTol >= kFirstTabulatedPrecision && assTol <= kLastTabulatedPrecision;
    if (tabulated && kPowersOfTen[static_cast<size_t>(assTol)] >= 2 * uint64_t{variant.nw})
        return sum % variant.nw == 0;
    const long double x = static_cast<long double>(sum) / static_cast<long double>(variant.nw);
    return IsIntegral(x, PowerOfTen(assTol));
}

int FirstPassingAssemblyTry(const TGearVariant &variant, float ratio, int assTol) {
    const int nw = variant.nw;
    // An infinite or NaN ratio, or nw = 0, makes every try infinite or NaN, and none passes. Deciding
    // it here also keeps NaNs, slow on the x87, out of the arithmetic.
    if (!std::isfinite(ratio) || nw == 0) {
        return -1;
    }
    const bool tabulated = assTol >= kFirstTabulatedPrecision && assTol <= kLastTabulatedPrecision;
    if (tabulated) {
        const int decided = FirstWholeTry(ExactRatioTimesFirstTooth(ratio, variant.Z[1]), nw, assTol);
        if (decided != kUndecided) {
            return decided;
        }
    }
    const long double powerOfTen = PowerOfTen(assTol);
    // Left to right as defined: |u| times Z1, divided by nw. A negative Z1 gives the negated tries,
    // which pass exactly when the positive ones do.
    const long double b = fabsl(static_cast<long double>(ratio)) * static_cast<long double>(variant.Z[1]) /
                          static_cast<long double>(nw);
    if (TryPasses(b, nw, 0, powerOfTen)) {
        return 0;
    }
    if (!tabulated) {
        return FirstPassingTryFrom(1, b, nw, powerOfTen);
    }
    // While every |try| stays below 1 the fraction is the try itself and only grows with p, so the
    // failed first try decides.
    if (fabsl(b) * static_cast<long double>(LastK(nw)) < 1.0L) {
        return -1;
    }
    return FirstPassingTryAfterFirst(b, nw, assTol, powerOfTen);
}

bool AssemblyTestTwoRow(TGearVariant variant, float ratio, int assTol) {
    return FirstPassingAssemblyTry(variant, ratio, assTol) >= 0;
}
