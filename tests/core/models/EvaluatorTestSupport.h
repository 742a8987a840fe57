// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builders shared by the model tests: a variant from its tooth numbers and settings with every
// condition off unless a test switches it on.
#include <array>
#include <cstddef>
#include <cstdint>

#include <gtest/gtest.h>

#include "core/models/Evaluators.h"
#include "core/models/GearVariant.h"
#include "core/models/RunSettings.h"

// Tooth numbers Z1 to Z5; the ones a scheme does not use stay 0.
using Teeth = std::array<int32_t, 5>;

inline TGearVariant MakeTestVariant(const Teeth &teeth, uint8_t nw = 3) {
    TGearVariant variant;
    for (int wheel = 1; wheel <= 5; ++wheel) {
        variant.Z[wheel] = teeth[static_cast<std::size_t>(wheel - 1)];
    }
    variant.nw = nw;
    return variant;
}

inline TRunSettings ConditionsOff() {
    TRunSettings settings;
    settings.Zmax = 100;
    settings.HalfGap = 4.0f;
    return settings;
}

inline TRunSettings WithComAx() {
    TRunSettings settings = ConditionsOff();
    settings.ComAx = true;
    return settings;
}

constexpr int kDefaultAssTol = 4;

// The switches a case turns on; everything else stays off.
struct Conditions {
    bool comAx = false;
    bool inZ = false;
    bool nbh = false;
    bool assembly = false;
    int32_t zmax = 100;
    uint8_t moduleMode = 0;
};

inline TRunSettings SettingsFor(const Conditions &conditions) {
    TRunSettings settings = ConditionsOff();
    settings.ComAx = conditions.comAx;
    settings.InZ = conditions.inZ;
    settings.Nbh = conditions.nbh;
    settings.Assembly = conditions.assembly;
    settings.Zmax = conditions.zmax;
    settings.ModuleMode = conditions.moduleMode;
    return settings;
}

// One evaluation: the variant before, the conditions, the ratio and the tooth numbers after.
struct EvaluationCase {
    const char *name;
    SchemeEvaluator evaluate;
    Teeth teeth;
    uint8_t nw;
    Conditions conditions;
    float ratio;
    Teeth teethAfter;
};

inline void ExpectEvaluation(const EvaluationCase &c) {
    TGearVariant variant = MakeTestVariant(c.teeth, c.nw);
    const float ratio = c.evaluate(variant, SettingsFor(c.conditions), kDefaultAssTol, nullptr);
    EXPECT_EQ(ratio, c.ratio) << c.name;
    EXPECT_TRUE(variant.Z == MakeTestVariant(c.teethAfter).Z) << c.name;
    EXPECT_EQ(variant.nw, c.nw) << c.name;
}
