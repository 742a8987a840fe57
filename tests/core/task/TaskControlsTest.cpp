// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/task/TaskControls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

// Drives a TTaskControls through its setters, scheme clicks and loader step, and reads back the
// TTask fields, the point count, the down button and the enabled flags. A scheme can arrive by
// SetSchemeItem, ClickSchemeButton or ApplyScheme, and its change spreads to the wheel count, the
// satellite count and the module mode. Because a scheme change can overwrite nw and mdl, the order
// of the calls inside a test is part of what it checks. Each test builds its own object, so no
// state passes from one to the next.
TEST(TaskControls, StartValuesAreTheMainWindowsDefaults) {
    const TTaskControls controls;
    const TTask &task = controls.Task();
    EXPECT_EQ(task.scheme, 0);
    EXPECT_EQ(task.wheelCount, 0);
    EXPECT_EQ(task.ratioText, "4");
    EXPECT_EQ(task.di, 4);
    EXPECT_EQ(task.depth, 12);
    // Follows from the start depth: 1 << 12 is 4096.
    EXPECT_EQ(controls.PointCount(), 4096);
    EXPECT_EQ(task.nw, 3);
    EXPECT_EQ(task.zmax, 100);
    EXPECT_EQ(task.zaz, 8);
    EXPECT_EQ(task.assTol, 4);
    EXPECT_FALSE(task.mdl);
    EXPECT_TRUE(task.inZ && task.outZ && task.comAx && task.nbh && task.assembly);
    EXPECT_TRUE(task.statShow && task.autoShow && task.beeping);
    EXPECT_FALSE(task.zSetModeNew);
    EXPECT_EQ(controls.DownButton(), 0);
    EXPECT_EQ(controls.SavedNw(), 3);
    EXPECT_TRUE(controls.NwEnabled());
    EXPECT_FALSE(controls.MdlEnabled());
    EXPECT_FALSE(controls.NotChRaised());
}

// Pairs each setter with the field it writes through member pointers, so one loop checks all the
// ranges. A new number input needs a row here to be covered.
TEST(TaskControls, SpinEditsAndTheTrackBarKeepTheirRanges) {
    struct TCase {
        void (TTaskControls::*set)(int32_t);
        int32_t TTask::*field;
        int32_t low;
        int32_t high;
    };
    const std::vector<TCase> cases{
        {&TTaskControls::SetDi, &TTask::di, 0, 100},  {&TTaskControls::SetDepth, &TTask::depth, 1, 20},
        {&TTaskControls::SetNw, &TTask::nw, 1, 5},    {&TTaskControls::SetZmax, &TTask::zmax, 1, 400},
        {&TTaskControls::SetZaz, &TTask::zaz, 3, 20}, {&TTaskControls::SetAssTol, &TTask::assTol, 2, 16},
    };
    for (const TCase &c : cases) {
        TTaskControls controls;
        // Both int32 extremes and the values just outside the range must clamp, the range's own
        // ends must be kept. For di that is -1 to 0, 0 to 0, 100 to 100 and 101 to 100.
        for (int32_t value : {INT32_MIN, c.low - 1, c.low, c.high, c.high + 1, INT32_MAX}) {
            (controls.*c.set)(value);
            EXPECT_EQ(controls.Task().*c.field, std::clamp(value, c.low, c.high)) << value;
        }
        (controls.*c.set)(c.low + 1);
        // The field stands at its maximum after INT32_MAX, so this shows that a later value inside
        // the range is taken unchanged.
        EXPECT_EQ(controls.Task().*c.field, c.low + 1);
    }
}

TEST(TaskControls, DepthSetsThePointCount) {
    TTaskControls controls;
    for (int32_t depth : {1, 4, 13, 20}) {
        controls.SetDepth(depth);
        EXPECT_EQ(controls.PointCount(), 1 << depth);
    }
}

// Choosing scheme 7 changes nw from 4 to 1 but leaves the saved 4 alone. Leaving the scheme writes
// that 4 back, so the forced 1 must not be stored as the saved count.
TEST(TaskControls, SchemeSevenForcesOneSatelliteAndLeavingItRestoresTheCount) {
    TTaskControls controls;
    controls.SetNw(4);
    controls.SetSchemeItem(7);
    EXPECT_EQ(controls.Task().nw, 1);
    EXPECT_FALSE(controls.NwEnabled());
    EXPECT_EQ(controls.SavedNw(), 4);
    controls.SetSchemeItem(2);
    EXPECT_EQ(controls.Task().nw, 4);
    EXPECT_TRUE(controls.NwEnabled());
}

// Scheme 3 restores the saved count when it is chosen. If SetNw did not update that count as well,
// the start value 3 would replace the 5 here.
TEST(TaskControls, TheSavedCountFollowsEveryChangeOfNw) {
    TTaskControls controls;
    controls.ClickSchemeButton(1);
    controls.SetNw(5);
    EXPECT_EQ(controls.SavedNw(), 5);
    controls.ClickSchemeButton(3);
    EXPECT_EQ(controls.Task().nw, 5);
}

// The lock is only the enabled flag: SetNw still takes the 2, and the saved count follows it, so
// scheme 1 brings back 2 and not the count from before scheme 7.
TEST(TaskControls, NwSetByCodeWhileSchemeSevenLocksItIsTakenAndRestored) {
    TTaskControls controls;
    controls.ClickSchemeButton(7);
    controls.SetNw(2);
    EXPECT_EQ(controls.Task().nw, 2);
    EXPECT_FALSE(controls.NwEnabled());
    controls.ClickSchemeButton(1);
    EXPECT_EQ(controls.Task().nw, 2);
}

// At the second click nw is already the forced 1. The saved count must still be 4 afterwards, or
// leaving the scheme would restore the wrong number.
TEST(TaskControls, ChoosingSchemeSevenAgainThroughTheButtonKeepsTheCount) {
    TTaskControls controls;
    controls.SetNw(4);
    controls.ClickSchemeButton(7);
    controls.ClickSchemeButton(7);  // the item does not change: SchNClick does not run
    EXPECT_EQ(controls.SavedNw(), 4);
    controls.ClickSchemeButton(4);
    EXPECT_EQ(controls.Task().nw, 4);
}

TEST(TaskControls, ModuleModeFollowsTheSchemesRule) {
    struct TCase {
        int scheme;
        bool enabled;
        bool keepsChecked;
    };
    const std::vector<TCase> cases{
        {1, false, false}, {2, false, false},  {3, false, false}, {4, true, true},   {5, true, true},
        {6, true, true},   {7, false, false},  {8, false, false}, {9, false, false}, {10, false, false},
        {11, true, true},  {12, false, false}, {13, false, false}};
    for (const TCase &c : cases) {
        TTaskControls controls;
        // Checked before any scheme is chosen, while the control is still disabled; the model
        // takes the value all the same. Schemes 4, 5, 6 and 11 then keep it, the others clear it.
        controls.SetMdl(true);
        controls.SetSchemeItem(c.scheme);
        EXPECT_EQ(controls.MdlEnabled(), c.enabled) << c.scheme;
        EXPECT_EQ(controls.Task().mdl, c.keepsChecked) << c.scheme;
    }
}

TEST(TaskControls, SchemeOneAfterFourUnchecksAndDisablesTheModuleMode) {
    TTaskControls controls;
    controls.ClickSchemeButton(4);
    EXPECT_TRUE(controls.MdlEnabled());
    controls.SetMdl(true);
    controls.ClickSchemeButton(1);
    EXPECT_FALSE(controls.MdlEnabled());
    EXPECT_FALSE(controls.Task().mdl);
}

TEST(TaskControls, TheRadioGroupPutsTheButtonDownAndSetsTheWheelCount) {
    TTaskControls controls;
    controls.ClickSchemeButton(1);
    EXPECT_EQ(controls.Task().wheelCount, 3);
    controls.SetSchemeItem(12);
    EXPECT_EQ(controls.Task().wheelCount, 5);
    EXPECT_EQ(controls.DownButton(), 12);
    EXPECT_TRUE(controls.NotChRaised());
}

// The item is clamped to -1 up to 13, so 99 becomes 13 and -7 becomes -1. The value -1 means that
// no item is chosen.
TEST(TaskControls, TheRadioGroupBringsItsItemIntoItsRange) {
    TTaskControls controls;
    controls.SetSchemeItem(99);
    EXPECT_EQ(controls.Task().scheme, 13);
    controls.SetSchemeItem(-7);
    EXPECT_EQ(controls.Task().scheme, -1);
    // No item: nothing else changes, the button of scheme 13 stays down.
    EXPECT_EQ(controls.DownButton(), 13);
    EXPECT_EQ(controls.Task().wheelCount, 4);
}

TEST(TaskControls, SpeedButton1ClickMakesTheDownButtonsSchemeCurrentAgain) {
    TTaskControls controls;
    controls.SpeedButton1Click();  // no button down: nothing
    EXPECT_EQ(controls.Task().scheme, 0);
    controls.SetSchemeItem(6);
    // Item 0 changes the scheme but leaves button 6 down, which is what the click below relies on
    // to find its way back to 6.
    controls.SetSchemeItem(0);
    EXPECT_EQ(controls.Task().scheme, 0);
    controls.SpeedButton1Click();
    EXPECT_EQ(controls.Task().scheme, 6);
    EXPECT_EQ(controls.Task().wheelCount, 4);
}

// A scheme of 0 is passed over and the current 2 stays. Any handler left out for 12 would show in
// the scheme or in the wheel count.
TEST(TaskControls, TheLoadersSchemeStepRunsBothHandlers) {
    TTaskControls controls;
    controls.ClickSchemeButton(2);
    controls.ApplyScheme(0);
    EXPECT_EQ(controls.Task().scheme, 2);
    controls.ApplyScheme(12);
    EXPECT_EQ(controls.Task().scheme, 12);
    EXPECT_EQ(controls.Task().wheelCount, 5);
}

// Only the click is refused: SetSchemeItem still reaches these schemes, as the module mode test
// does.
TEST(TaskControls, DisabledSchemeButtonsIgnoreAClick) {
    for (int scheme : {8, 11, 13}) {
        TTaskControls controls;
        controls.ClickSchemeButton(scheme);
        EXPECT_EQ(controls.Task().scheme, 0) << scheme;
        EXPECT_EQ(controls.DownButton(), 0) << scheme;
    }
}

// The ratio travels as the text that was set, comma included, and is not turned into a number on
// the way. The untouched nw keeps its start value 3.
TEST(TaskControls, ProjectValuesAreTheControlsValues) {
    TTaskControls controls;
    controls.ClickSchemeButton(9);
    controls.SetRatioText("2,5");
    controls.SetZmax(250);
    controls.SetAssembly(false);
    const TProjectValues values = controls.ProjectValues();
    EXPECT_EQ(values.scheme, 9);
    EXPECT_EQ(values.ratioText, "2,5");
    EXPECT_EQ(values.zmax, 250);
    EXPECT_FALSE(values.assembly);
    EXPECT_EQ(values.nw, 3);
}
