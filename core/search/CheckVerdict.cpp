// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/search/CheckVerdict.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "core/models/CommonConditions.h"
#include "core/models/SatelliteLayout.h"
#include "core/search/RatioWindow.h"
#include "core/text/NumberText.h"

namespace {

// Evaluates one gear variant and explains the outcome as Russian text for the user. ExplainVariant
// runs EvaluateVariant on its own copy, then picks a text builder by the rejection it reports. The
// builders do not receive the failing figures: they rebuild the satellite layout from the tooth
// numbers and repeat the relevant test to find which wheel, row or pair to name. Where that second
// look finds nothing to name, most fall back to a general sentence. FixedText formats the
// fractional figures with the caller's decimal separator.
std::string Wheel(const TToothNumbers &z, int wheel) {
    return "Z" + IntToText(wheel) + " = " + IntToText(z[wheel]);
}

// The tooth number the coaxiality completes and the bounds the evaluator holds it to.
struct TCompletion {
    int wheel;
    bool upperBound;  // Zmax as well as 1
};

// Schemes outside the list give nullopt, and both callers then use wording without a wheel number.
// Scheme 4 gives {3, true}, so RangeText writes Z3 with "от 1 до Zmax"; scheme 6 gives {2, false},
// so it writes Z2 with "не меньше 1".
std::optional<TCompletion> CompletionOf(int scheme) {
    switch (scheme) {
        case 1:
        case 2:
        case 3:
            return TCompletion{2, true};
        case 4:
        case 5:
            return TCompletion{3, true};
        case 6:
        case 7:
            return TCompletion{2, false};
        case 12:
            return TCompletion{2, true};
        default:
            return std::nullopt;
    }
}

std::string CoaxialityText(int scheme) {
    const std::optional<TCompletion> completion = CompletionOf(scheme);
    const std::string wheel = completion ? "Z" + IntToText(completion->wheel) : std::string("число зубьев");
    return "Отклонён условием соосности: достроенное " + wheel +
           " не помещается в допустимые числа или его делитель равен нулю.\n";
}

// A row whose satellite cannot mesh its central wheels: a ring gear that leaves the satellite no
// room, or (scheme 12) a ring gear that the satellite meshing the sun gear cannot reach.
std::string RowThatCannotMeshText(int scheme, const TToothNumbers &z) {
    const std::optional<TSatelliteLayout> layout = SatelliteLayoutOf(scheme, z);
    // Either lookup may come back empty, for a scheme without a layout or a layout without a
    // mismatch; both cases end in the general sentence below.
    const std::optional<TRowMismatch> mismatch = layout ? FirstRowThatCannotMesh(*layout, z) : std::nullopt;
    if (!mismatch) return "Отклонён условием соосности: ряд не соосен.\n";
    // A mismatch is looked up only in an existing layout, so past the check above the layout needs
    // no test of its own.
    const TSatelliteRow &row = layout->rows[static_cast<size_t>(mismatch->row)];
    if (mismatch->noRoom) {
        // The first central wheel of the row decides the wording: an internal one is a ring the
        // satellite does not fit into, an external one a sun gear it cannot mesh.
        const bool ring = row.central[0].internal;
        return "Отклонён условием соосности: сателлит " + Wheel(z, row.satellite) +
               (ring ? " не помещается в эпицикл " : " не может зацепляться с солнечным колесом ") +
               Wheel(z, mismatch->wheel) + ".\n";
    }
    // Here the row has room but its ring has the wrong size. The text spells out the sum behind
    // the needed number: a sun of 20 and a satellite of 15 call for a ring of 20 + 2·15 = 50.
    const std::string satellite = "Z" + IntToText(row.satellite);
    const std::string sun = "Z" + IntToText(row.central[0].wheel);
    return std::string("Отклонён условием соосности: ") + (mismatch->row == 0 ? "первый" : "второй") +
           " ряд не соосен: эпицикл " + Wheel(z, mismatch->wheel) +
           ", а солнечному колесу и двум сателлитам нужен эпицикл " + sun + " + 2·" + satellite + " = " +
           IntToText(mismatch->needed) + ".\n";
}

std::string RangeText(int scheme, const TToothNumbers &z, const TRunSettings &settings) {
    const std::optional<TCompletion> completion = CompletionOf(scheme);
    if (!completion) return "Отклонён: число зубьев вне допустимого диапазона.\n";
    const std::string bound =
        completion->upperBound ? "от 1 до Zmax = " + IntToText(settings.Zmax) : std::string("не меньше 1");
    return "Отклонён: достроенное по соосности " + Wheel(z, completion->wheel) + " должно быть " + bound +
           ".\n";
}

// The internal-gearing limits the layout's wheels break. The schemes 1 to 7 also hold each ring
// gear to a few teeth more than the satellite inside it.
std::string LimitsText(int scheme, const TToothNumbers &z) {
    std::string broken;
    // Puts "; " before each entry but the first, so several broken limits read as one list.
    const auto add = [&broken](const std::string &text) { broken += (broken.empty() ? "" : "; ") + text; };
    const std::optional<TSatelliteLayout> layout = SatelliteLayoutOf(scheme, z);
    if (layout) {
        for (int k = 0; k < layout->rowCount; ++k) {
            const TSatelliteRow &row = layout->rows[static_cast<size_t>(k)];
            for (const TCentralWheel &central : row.central) {
                // Wheel number 0 marks an unused place in the row and must be skipped before z is
                // indexed with it; external wheels have no ring limits to break.
                if (central.wheel == 0 || !central.internal) continue;
                if (!RingTeethAllowed(z[central.wheel])) {
                    add(Wheel(z, central.wheel) + " < " + IntToText(kMinRingTeeth));
                }
                if (scheme <= 7 && !RingOverSatelliteAllowed(z[central.wheel], z[row.satellite])) {
                    add("Z" + IntToText(central.wheel) + " − Z" + IntToText(row.satellite) + " = " +
                        IntToText(int64_t{z[central.wheel]} - z[row.satellite]) + " < " +
                        IntToText(kMinRingOverSatellite));
                }
            }
            // Tested once per row, outside the loop over central wheels; inside it, a small
            // satellite would be listed once for each of them.
            if (!SatelliteTeethAllowed(z[row.satellite])) {
                add(Wheel(z, row.satellite) + " < " + IntToText(kMinSatelliteTeeth));
            }
        }
    }
    return "Отклонён ограничениями внутреннего зацепления: " + broken + ".\n";
}

std::string RowNeighbourText(const TSatelliteRow &row, const TToothNumbers &z, uint8_t nw, float halfGap,
                             char separator) {
    // This is A·sin(π/nw), half the distance between the centres of neighbouring satellites; the
    // first inequality compares with twice this value, the second with the value itself.
    const long double half = HalfSatelliteSpacing(row.centreDistance, nw);
    const long double teeth = z[row.satellite];
    const std::string satellite = "Z" + IntToText(row.satellite);
    std::string text = "Отклонён условием соседства: зазор между вершинами зубьев соседних сателлитов " +
                       Wheel(z, row.satellite) + " равен " + FixedText(RowTipGap(row, z, nw), 2, separator) +
                       " при Zaz = " + FixedText(2.0L * halfGap, 0, separator) + ".\n";
    // The sign comes from the unrounded values, the figures from two decimals, so near the limit
    // 20.5 against 20.504 prints as "20.50 < 20.50".
    text += "  " + satellite + " + Zaz/2 = " + FixedText(teeth + halfGap, 2, separator) +
            (teeth + halfGap < 2.0L * half ? " < " : " ≥ ") +
            "2·A·sin(π/nw) = " + FixedText(2.0L * half, 2, separator) +
            ", A = " + IntToText(row.centreDistance) + "\n";
    // The label spells the addend as 2 while the figure uses kTipAddendum; the two have to be
    // changed together.
    text += "  " + satellite + " + 2 = " + FixedText(teeth + kTipAddendum, 2, separator) +
            (teeth + kTipAddendum < half ? " < " : " ≥ ") + "A·sin(π/nw) = " + FixedText(half, 2, separator) +
            "\n";
    return text;
}

// Reads rows 0 and 1 without looking at rowCount, so the layout must have two rows.
std::string PairOf(const TSatelliteLayout &layout) {
    return "Z" + IntToText(layout.rows[0].satellite) + " и Z" + IntToText(layout.rows[1].satellite);
}

// The satellites of a pair that cannot mesh each other, with the three lengths that form no triangle.
std::string PairCannotMeshText(int scheme, const TToothNumbers &z) {
    const std::optional<TSatelliteLayout> layout = SatelliteLayoutOf(scheme, z);
    if (!layout || !layout->meshingPairs)
        return "Отклонён: сателлиты пары не могут зацепляться друг с другом.\n";
    // The centres of two meshing satellites lie c apart, the sum of their teeth in the same units
    // as a and b. With 18 and 22 teeth c = 40: a = 30, b = 50 form a triangle (20 ≤ 40 ≤ 80), a =
    // 100, b = 50 do not (50 > 40).
    const int64_t c = int64_t{z[layout->rows[0].satellite]} + z[layout->rows[1].satellite];
    return "Отклонён: сателлиты пары " + PairOf(*layout) +
           " не могут зацепляться друг с другом: их центры удалены от оси на a = " +
           IntToText(layout->rows[0].centreDistance) + " и b = " + IntToText(layout->rows[1].centreDistance) +
           ", а друг от друга на c = " + IntToText(c) + "; нужно a > 0, b > 0 и |a − b| ≤ c ≤ a + b.\n";
}

std::string PairNeighbourText(int scheme, const TSatelliteLayout &layout, const TToothNumbers &z, uint8_t nw,
                              float halfGap, char separator) {
    const std::optional<long double> gap = PairTipGap(layout, z, nw);
    const std::string pair = PairOf(layout);
    // No gap means the pair has no position to measure from, so the reason given is the meshing,
    // not the neighbourhood.
    if (!gap) return PairCannotMeshText(scheme, z);
    return "Отклонён условием соседства: зазор между вершинами зубьев сателлитов " + pair +
           " соседних пар равен " + FixedText(*gap, 2, separator) +
           " при Zaz = " + FixedText(2.0L * halfGap, 0, separator) + ".\n";
}

std::string NeighbourhoodText(int scheme, const TGearVariant &variant, float halfGap, char separator) {
    // Answered first, because the spacing needs π/nw, which has no value at 0.
    if (variant.nw == 0) return "Отклонён условием соседства: число сателлитов равно 0.\n";
    const std::optional<TSatelliteLayout> layout = SatelliteLayoutOf(scheme, variant.Z);
    const std::optional<int> failing =
        layout ? FirstFailingNeighbourTest(*layout, variant.Z, variant.nw, halfGap) : std::nullopt;
    if (!failing) return "Отклонён условием соседства.\n";
    // The index counts the row tests first and the pair test after them: with two rows, 0 and 1
    // name a row and 2 goes to the pair text.
    if (*failing < layout->rowCount) {
        return RowNeighbourText(layout->rows[static_cast<size_t>(*failing)], variant.Z, variant.nw, halfGap,
                                separator);
    }
    return PairNeighbourText(scheme, *layout, variant.Z, variant.nw, halfGap, separator);
}

std::string AssemblyText(int scheme, const TGearVariant &variant, float ratio, int assTol, char separator) {
    const TToothNumbers &z = variant.Z;
    const std::string precision = " (с точностью " + IntToText(assTol) + " знаков)";
    if (variant.nw == 0) return "Отклонён условием сборки: число сателлитов равно 0.\n";
    // These schemes need a whole (Z1 + Z2)/nw. For 20 + 17 teeth and nw = 3 the text shows 37/3 =
    // 12.3333, remainder 1.
    if (scheme <= 3) {
        const int64_t sum = int64_t{z[1]} + z[2];
        return "Отклонён условием сборки: (Z1 + Z2)/nw = " + IntToText(sum) + "/" + IntToText(variant.nw) +
               " = " + FixedText(static_cast<long double>(sum) / variant.nw, 4, separator) + " не целое" +
               precision + ", остаток " + IntToText(sum % variant.nw) + ".\n";
    }
    // The value at p = 0, where the factor nw·p + 1 is 1. A ratio of -4.5 with Z1 = 21 and nw = 4
    // gives 4.5·21/4 = 23.625, fractional part 0.625; the absolute value keeps that part from
    // turning negative.
    const long double first = fabsl(static_cast<long double>(ratio)) * static_cast<long double>(z[1]) /
                              static_cast<long double>(variant.nw);
    return "Отклонён условием сборки: |I|·Z1/nw·(nw·p + 1) не целое" + precision +
           " ни при одном p от 0 до 10000; при p = 0 это " + FixedText(first, 6, separator) +
           ", дробная часть " + FixedText(first - truncl(first), 6, separator) + ".\n";
}

// The ratio of a rejected variant without the step that rejected it, for the assembly text.
float RatioBeforeAssembly(int scheme, const TGearVariant &drawn, const TRunSettings &settings, int assTol) {
    TRunSettings withoutAssembly = settings;
    withoutAssembly.Assembly = false;
    // The evaluation takes a variant it may modify, so it works on a copy and the drawn one stays
    // as it was.
    TGearVariant variant = drawn;
    return EvaluateVariant(scheme, variant, withoutAssembly, assTol);
}

std::string PassedText(float ratio, const TRunSettings &settings, long double u, char separator) {
    const std::string conditions = "Все включённые условия выполнены";
    // A deviation in percent of u has no meaning when u is 0, so the text ends with the
    // conditions.
    if (u == 0.0L) return conditions + ".\n";
    // DeviationHundredths counts hundredths of a percent: 12 becomes 0.12 %. The verdict on the
    // tolerance comes from IsSuitable, which looks at settings and not at u, so both must describe
    // the same required ratio.
    const long double percent = DeviationHundredths(Deviation(u, ratio), u) / 100.0L;
    return conditions + "; отклонение от u " + FixedText(percent, 2, separator) + " %" +
           (IsSuitable(ratio, settings) ? ", в пределах допуска.\n" : ", вне допуска.\n");
}

}  // namespace

std::string FixedText(long double value, int decimals, char decimalSeparator) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*Lf", decimals, value);
    std::string text = buffer;
    // Drops the sign of a value that rounds to zero: -0.004 with two decimals prints "-0.00" and
    // becomes "0.00", while "-0.01" keeps its minus. This has to precede the separator's
    // replacement, since the search looks for '.'.
    if (text == "-0" || text.find_first_not_of("-0.") == std::string::npos) {
        if (text[0] == '-') text.erase(0, 1);
    }
    for (char &c : text) {
        if (c == '.') c = decimalSeparator;
    }
    return text;
}

TCheckVerdict ExplainVariant(int scheme, const TGearVariant &variant, const TRunSettings &settings,
                             int assTol, long double u, char decimalSeparator) {
    TCheckVerdict verdict;
    verdict.variant = variant;
    // Evaluates the verdict's copy, leaving the caller's variant as drawn; the Assembly case below
    // needs it in that state for a second evaluation.
    verdict.ratio = EvaluateVariant(scheme, verdict.variant, settings, assTol, &verdict.rejection);
    // Refers to the evaluated copy, so the texts show the tooth numbers as the evaluation left
    // them.
    const TToothNumbers &z = verdict.variant.Z;
    // There is no default: a new TRejection value needs a case here, or its verdict goes out with
    // an empty text.
    switch (verdict.rejection) {
        case TRejection::None:
            // A ratio of 0 without a rejection has two readings, told apart by whether the scheme
            // has an evaluator at all.
            verdict.text = verdict.ratio != 0.0f ? PassedText(verdict.ratio, settings, u, decimalSeparator)
                           : EvaluatorOfScheme(scheme) == nullptr
                               ? std::string("У схемы нет расчёта передаточного отношения.\n")
                               : std::string("Передаточное отношение равно 0.\n");
            break;
        case TRejection::Coaxiality:
            verdict.text = CoaxialityText(scheme);
            break;
        case TRejection::Zmax:
            verdict.text = RangeText(scheme, z, settings);
            break;
        case TRejection::RowNotCoaxial:
            verdict.text = RowThatCannotMeshText(scheme, z);
            break;
        case TRejection::Limits:
            verdict.text = LimitsText(scheme, z);
            break;
        case TRejection::PairCannotMesh:
            verdict.text = PairCannotMeshText(scheme, z);
            break;
        case TRejection::Neighbourhood:
            verdict.text = NeighbourhoodText(scheme, verdict.variant, settings.HalfGap, decimalSeparator);
            break;
        case TRejection::Ratio:
            verdict.text = "Отклонён: передаточное отношение не определено (делитель равен нулю).\n";
            break;
        case TRejection::Assembly:
            // The ratio is computed again with the assembly condition off, starting from the
            // variant as drawn, because the text needs the value that the condition was tested on.
            verdict.text =
                AssemblyText(scheme, verdict.variant, RatioBeforeAssembly(scheme, variant, settings, assTol),
                             assTol, decimalSeparator);
            break;
    }
    return verdict;
}
