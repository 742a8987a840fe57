// SPDX-License-Identifier: GPL-3.0-or-later
// The table of inputs as the window's fields, the project file and the task model read it.
#include "core/task/TaskInputs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/files/KeyCase.h"
#include "core/task/TaskControls.h"

namespace {

// Ties a row of the input table to the setter and the field of the model that must obey it. The
// input is held by reference, so the tests read the limits from the table itself instead of a
// second copy.
struct TNumberCase {
    const TNumberInput &input;
    void (TTaskControls::*set)(int32_t);
    int32_t TTask::*field;
};

// The list is built at the first call and shared by the later ones. An input missing here escapes
// the range, text length and clamping tests.
const std::vector<TNumberCase> &NumberCases() {
    static const std::vector<TNumberCase> cases{
        {kDiInput, &TTaskControls::SetDi, &TTask::di},
        {kDepthInput, &TTaskControls::SetDepth, &TTask::depth},
        {kNwInput, &TTaskControls::SetNw, &TTask::nw},
        {kZmaxInput, &TTaskControls::SetZmax, &TTask::zmax},
        {kZazInput, &TTaskControls::SetZaz, &TTask::zaz},
        {kAssTolInput, &TTaskControls::SetAssTol, &TTask::assTol},
    };
    return cases;
}

// Like TNumberCase, for inputs stored as whole numbers but read as decimals. The expected start
// value is written out separately, so that the conversion by Value is checked against an
// independent number.
struct TDecimalCase {
    const TDecimalInput &input;
    void (TTaskControls::*set)(int32_t);
    int32_t TTask::*field;
    long double startValue;  // as the user reads it
};

const std::vector<TDecimalCase> &DecimalCases() {
    static const std::vector<TDecimalCase> cases{
        {kEtaExternalInput, &TTaskControls::SetEtaExternal, &TTask::etaExternal, 0.98L},
        {kEtaInternalInput, &TTaskControls::SetEtaInternal, &TTask::etaInternal, 0.99L},
        {kModuleInput, &TTaskControls::SetModule, &TTask::moduleMm, 1.0L},
    };
    return cases;
}

// Counts the characters of the decimal text, a minus sign included: 400 gives 3 and -1 gives 2. A
// negative minimum therefore needs room for its sign.
int Digits(int32_t value) { return static_cast<int>(std::to_string(value).size()); }

}  // namespace

TEST(TaskInputs, StartValuesLieInTheirRanges) {
    for (const TNumberCase &c : NumberCases()) {
        EXPECT_LE(c.input.minimum, c.input.startValue) << c.input.key;
        EXPECT_LE(c.input.startValue, c.input.maximum) << c.input.key;
    }
}

// A field that can be typed into must take its minimum and its maximum.
TEST(TaskInputs, TypedFieldsHoldEveryValueOfTheirRange) {
    for (const TNumberCase &c : NumberCases()) {
        // An input with a text length of 0 is left out, since 0 would fail against even a
        // one-digit maximum.
        if (c.input.textLength == 0) continue;
        EXPECT_GE(c.input.textLength, Digits(c.input.maximum)) << c.input.key;
        EXPECT_GE(c.input.textLength, Digits(c.input.minimum)) << c.input.key;
    }
}

// The project reader finds keys without regard to letter case: two keys must differ in more.
TEST(TaskInputs, ProjectKeysDifferBeyondLetterCase) {
    // The list is kept by hand: a new input's key has to be added here, or a clash with another
    // key goes unnoticed.
    const std::vector<const char *> keys{kSchemeInput.key,      kRatioInput.key,       kDiInput.key,
                                         kDepthInput.key,       kNwInput.key,          kZmaxInput.key,
                                         kZazInput.key,         kAssTolInput.key,      kMdlInput.key,
                                         kInZInput.key,         kOutZInput.key,        kComAxInput.key,
                                         kNbhInput.key,         kAssemblyInput.key,    kZSetModeNewInput.key,
                                         kEtaExternalInput.key, kEtaInternalInput.key, kModuleInput.key};
    std::set<std::string> folded;
    // The insertion reports false when an equal folded key is already in the set, so the message
    // names the later key of a clashing pair.
    for (const char *key : keys) EXPECT_TRUE(folded.insert(FoldKeyCase(key)).second) << key;
}

// The start value is read before any setter runs, hence a new model for each input. The steps past
// the ends assume limits that leave room for one more in int32_t.
TEST(TaskInputs, TheModelStartsAtTheStartValuesAndClampsToTheRanges) {
    for (const TNumberCase &c : NumberCases()) {
        TTaskControls model;
        EXPECT_EQ(model.Task().*c.field, c.input.startValue) << c.input.key;
        (model.*c.set)(c.input.minimum - 1);
        EXPECT_EQ(model.Task().*c.field, c.input.minimum) << c.input.key;
        (model.*c.set)(c.input.maximum + 1);
        EXPECT_EQ(model.Task().*c.field, c.input.maximum) << c.input.key;
    }
}

TEST(TaskInputs, DecimalInputsStartInTheirRangesAndTheModelClampsThem) {
    for (const TDecimalCase &c : DecimalCases()) {
        EXPECT_LE(c.input.minimum, c.input.startValue) << c.input.key;
        EXPECT_LE(c.input.startValue, c.input.maximum) << c.input.key;
        // The comparison is exact: Value must return the very long double that a literal such as
        // 0.98L gives, which a product with a rounded factor like 0.001L could miss. Dividing by
        // 1.0L changes nothing.
        EXPECT_EQ(c.input.Value(c.input.startValue), c.startValue / 1.0L) << c.input.key;
        TTaskControls model;
        EXPECT_EQ(model.Task().*c.field, c.input.startValue) << c.input.key;
        (model.*c.set)(c.input.minimum - 1);
        EXPECT_EQ(model.Task().*c.field, c.input.minimum) << c.input.key;
        (model.*c.set)(c.input.maximum + 1);
        EXPECT_EQ(model.Task().*c.field, c.input.maximum) << c.input.key;
    }
    // 0.900 to 1.000 and 0.1 to 100 millimetres
    EXPECT_EQ(kEtaExternalInput.Value(kEtaExternalInput.minimum), 0.9L);
    EXPECT_EQ(kModuleInput.Value(kModuleInput.minimum), 0.1L);
    EXPECT_EQ(kModuleInput.Value(kModuleInput.maximum), 100.0L);
}

// Uses the table's constants, so the clamp of the scheme item and the table cannot drift apart
// unnoticed.
TEST(TaskInputs, TheSchemeItemKeepsToNoneCheckedAndTheLastScheme) {
    TTaskControls model;
    model.SetSchemeItem(kSchemeCount + 5);
    EXPECT_EQ(model.Task().scheme, kSchemeCount);
    model.SetSchemeItem(-5);
    EXPECT_EQ(model.Task().scheme, kSchemeInput.minimum);
}

// Checks the shift at both ends, for depths 1 and 20 that is 2 and 1048576 points. Unlike
// SetDepth, which clamps, the function throws for a depth beyond the maximum.
TEST(TaskInputs, EveryDepthOfTheRangeHasItsPointCount) {
    EXPECT_EQ(PointCountOfDepth(kDepthInput.minimum), int32_t{1} << kDepthInput.minimum);
    EXPECT_EQ(PointCountOfDepth(kDepthInput.maximum), int32_t{1} << kDepthInput.maximum);
    EXPECT_THROW(PointCountOfDepth(kDepthInput.maximum + 1), std::out_of_range);
}
