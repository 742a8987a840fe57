// SPDX-License-Identifier: GPL-3.0-or-later
// The reason a check names beside its ratio.
#include <string>

#include <gtest/gtest.h>

#include "core/search/CheckVerdict.h"
#include "core/search/RunSettingsSnapshot.h"
#include "core/search/VariantChecks.h"
#include "tests/core/search/BatchTestSupport.h"

namespace {

// Checks the explanation given for a variant: the rejection named, a fragment of the text and the
// ratio. Each test first builds a checked variant, from typed tooth numbers or from a point
// number, and hands it with the same settings object to ExplainVariant. The table test covers one
// rejection or pass per entry; the other two cover a failed two-row assembly and the tolerance
// remark for passing variants. Fragments are matched as substrings, so the wording around them may
// change freely.
struct TVerdictCase {
    const char *name;
    TTask task;
    // Tooth numbers as typed, Z1 first. An empty cell within the scheme's wheels is left for the
    // check to complete: 40, empty, 40 in scheme 1 gives Z2 = 40 + 2·40 = 120.
    std::array<std::string, 5> cells;
    TRejection rejection;
    const char *text;  // a part of the explanation
};

// Zmax is raised to let Z2 = 105 in, and two conditions are switched off so that the neighbourhood
// decides. For 25, 105, 40 the axis distance is 25 + 40 = 65 and 65·sin(36°) = 38.21, less than 40
// + 2 = 42; the gap is 2·(38.21 − 42) = −7.59 after rounding.
TTask FiveSatellites() {
    TTask task = TaskOfScheme(1, "4");
    task.nw = 5;
    task.zmax = 400;
    task.inZ = false;
    task.assembly = false;
    return task;
}

TTask WithZmaxAndConditionsOff(TTask task, int32_t zmax, bool comAx) {
    task = WithConditionsOff(task);
    // Must follow WithConditionsOff, which clears comAx.
    task.comAx = comAx;
    task.zmax = zmax;
    return task;
}

TEST(CheckVerdict, NamesTheStepAndByHowMuch) {
    const TVerdictCase cases[] = {
        {"tips overlap",
         FiveSatellites(),
         {"25", "105", "40", "", ""},
         TRejection::Neighbourhood,
         "зазор между вершинами зубьев соседних сателлитов Z3 = 40 равен -7,59 при Zaz = 8."},
        {"tips overlap, the failed inequality",
         FiveSatellites(),
         {"25", "105", "40", "", ""},
         TRejection::Neighbourhood,
         "Z3 + 2 = 42,00 ≥ A·sin(π/nw) = 38,21"},
        {"tips clear",
         FiveSatellites(),
         {"25", "85", "30", "", ""},
         TRejection::None,
         "Все включённые условия"},
        {"completion beyond Zmax",
         TaskOfScheme(1, "4"),
         {"40", "", "40", "", ""},
         TRejection::Zmax,
         "Z2 = 120 должно быть от 1 до Zmax = 100"},
        {"ring gear too small",
         TaskOfScheme(1, "4"),
         {"20", "", "30", "", ""},
         TRejection::Limits,
         "Z2 = 80 < 85"},
        {"sum not divisible",
         TaskOfScheme(1, "4"),
         {"30", "", "29", "", ""},
         TRejection::Assembly,
         "(Z1 + Z2)/nw = 118/3 = 39,3333 не целое (с точностью 4 знаков), остаток 1"},
        {"no evaluator", TaskOfScheme(8, "4"), {"20", "80", "30", "", ""}, TRejection::None, "нет расчёта"},
        {"scheme 12: first row not coaxial",
         WithZmaxAndConditionsOff(TaskOfScheme(12, "20"), 300, true),
         {"70", "", "269", "102", "68"},
         TRejection::RowNotCoaxial,
         "первый ряд не соосен: эпицикл Z3 = 269, а солнечному колесу и двум сателлитам нужен эпицикл "
         "Z1 + 2·Z4 = 274."},
        {"scheme 12: not coaxial without coaxiality",
         WithZmaxAndConditionsOff(TaskOfScheme(12, "20"), 300, false),
         {"70", "230", "269", "102", "68"},
         TRejection::None,
         "Все включённые условия"},
        {"scheme 6: no room in ring 1",
         WithZmaxAndConditionsOff(TaskOfScheme(6, "20"), 300, true),
         {"72", "", "254", "249", ""},
         TRejection::RowNotCoaxial,
         "сателлит Z4 = 249 не помещается в эпицикл Z1 = 72."},
        {"scheme 9: a pair that cannot mesh, one satellite",
         [] {
             TTask task = WithConditionsOff(TaskOfScheme(9, "6"));
             // A single satellite has no neighbour, yet the pair is still refused: a = 17 + 17 =
             // 34 and b = 100 + 20 = 120 differ by 86, more than c = 17 + 20 = 37.
             task.nw = 1;
             return task;
         }(),
         {"17", "100", "17", "20", ""},
         TRejection::PairCannotMesh,
         "сателлиты пары Z3 и Z4 не могут зацепляться друг с другом: их центры удалены от оси на a = 34 и "
         "b = 120, а друг от друга на c = 37; нужно a > 0, b > 0 и |a − b| ≤ c ≤ a + b."},
        {"scheme 10: a pair that cannot mesh, neighbourhood on",
         TaskOfScheme(10, "2"),
         {"100", "100", "60", "50", ""},
         TRejection::PairCannotMesh,
         "a = 40 и b = 50, а друг от друга на c = 110"},
    };
    for (const TVerdictCase &c : cases) {
        TRunSettings settings;
        const TGearVariant variant = CheckedVariantByToothNumbers(c.cells, c.task, settings, ',');
        // The same u = 4 serves every entry, whatever its ratio text, because no expected fragment
        // tells whether the ratio is near u.
        const TCheckVerdict verdict =
            ExplainVariant(c.task.scheme, variant, settings, c.task.assTol, 4.0L, ',');
        EXPECT_EQ(verdict.rejection, c.rejection) << c.name;
        EXPECT_NE(verdict.text.find(c.text), std::string::npos) << c.name << ": " << verdict.text;
        TRunSettings again;
        // The shorter check must give exactly the same ratio. It gets fresh settings, so nothing
        // from the first check can help it.
        EXPECT_EQ(verdict.ratio, CheckByToothNumbers(c.cells, c.task, again, ',')) << c.name;
    }
}

TEST(CheckVerdict, NamesTheFirstTryOfAFailedTwoRowAssembly) {
    TTask task = TaskOfScheme(4, "10", 14);
    task.zmax = 200;
    task.di = 2;
    TRunSettings settings;
    // A point number stands for tooth numbers only together with Zmax and the wheel modes;
    // changing those in the task calls for another number.
    const TGearVariant variant = CheckedVariantByNumber("9464", task, settings, '.');
    const TCheckVerdict verdict = ExplainVariant(4, variant, settings, task.assTol, 10.0L, '.');
    ASSERT_EQ(verdict.rejection, TRejection::Assembly) << verdict.text;
    // The text must report that the whole range of p was tried, and show the figures of the first
    // try, p = 0.
    EXPECT_NE(verdict.text.find("ни при одном p от 0 до 10000; при p = 0 это "), std::string::npos)
        << verdict.text;
    // A rejected variant has the ratio 0.
    EXPECT_EQ(verdict.ratio, 0.0f);
}

TEST(CheckVerdict, TellsAPassingVariantWhetherItIsSuitable) {
    const TTask task = TaskOfScheme(1, "4");
    TRunSettings settings;
    // This variant and the next both pass the conditions; they differ in whether their ratio lies
    // within the tolerance around 4.
    const TGearVariant inside = CheckedVariantByNumber("3724", task, settings, '.');
    EXPECT_NE(ExplainVariant(1, inside, settings, task.assTol, 4.0L, '.').text.find("в пределах допуска"),
              std::string::npos);
    const TGearVariant outside = CheckedVariantByNumber("2916", task, settings, '.');
    EXPECT_NE(ExplainVariant(1, outside, settings, task.assTol, 4.0L, '.').text.find("вне допуска"),
              std::string::npos);
}

}  // namespace
