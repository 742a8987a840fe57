// SPDX-License-Identifier: GPL-3.0-or-later
// The table of schemes as the rest of the program relies on it: the dispatch answers from it, every
// scheme fits the variant record and the scheme sheet, and the notes have the shape the note field
// shows.
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <stdexcept>
#include <string>

#include "core/models/Evaluators.h"
#include "core/models/SchemeCatalogue.h"

namespace {

std::string SchemeName(int scheme) { return "scheme " + std::to_string(scheme); }

}  // namespace

TEST(SchemeTable, TheDispatchGivesEachSchemesEvaluatorAndNothingOutsideTheTable) {
    for (int scheme = 1; scheme <= kSchemeCount; ++scheme) {
        EXPECT_EQ(EvaluatorOfScheme(scheme), SchemeInfo(scheme).evaluator) << SchemeName(scheme);
    }
    for (const int outside : {std::numeric_limits<int>::min(), -1, 0, kSchemeCount + 1, kEvaluatorPlaces - 1,
                              kEvaluatorPlaces, std::numeric_limits<int>::max()}) {
        EXPECT_EQ(EvaluatorOfScheme(outside), nullptr) << outside;
        EXPECT_THROW(SchemeInfo(outside), std::out_of_range) << outside;
    }
}

TEST(SchemeTable, OnlyTheSchemesWithAnEvaluatorHaveAnEnabledButton) {
    for (int scheme = 1; scheme <= kSchemeCount; ++scheme) {
        EXPECT_EQ(SchemeInfo(scheme).ButtonEnabled(), EvaluatorOfScheme(scheme) != nullptr)
            << SchemeName(scheme);
    }
}

TEST(SchemeTable, WheelCountsFitTheVariantRecord) {
    for (int scheme = 1; scheme <= kSchemeCount; ++scheme) {
        const int wheels = SchemeInfo(scheme).wheelCount;
        EXPECT_GE(wheels, 3) << SchemeName(scheme);
        EXPECT_LE(wheels, 5) << SchemeName(scheme);
    }
}

// Every scheme has a cell of its own inside the sheet; cells 12 and 15 to 20 hold no drawing.
TEST(SchemeTable, EverySchemeHasADrawnCellOfItsOwn) {
    std::set<int> cells;
    for (int scheme = 1; scheme <= kSchemeCount; ++scheme) {
        const int cell = SchemeInfo(scheme).sheetCell;
        EXPECT_TRUE(cells.insert(cell).second) << SchemeName(scheme) << " shares cell " << cell;
        EXPECT_GE(cell, 1) << SchemeName(scheme);
        EXPECT_LE(cell, 14) << SchemeName(scheme);
        EXPECT_NE(cell, 12) << SchemeName(scheme);
        const TSheetCellOrigin origin = SheetCellOrigin(cell);
        EXPECT_LE(origin.x + kSheetCellSize, kSheetWidth) << SchemeName(scheme);
        EXPECT_LE(origin.y + kSheetCellSize, kSheetHeight) << SchemeName(scheme);
    }
}

// A note is empty or two lines: the ratio range after "I: ", the efficiency after "к.п.д.: ".
TEST(SchemeTable, NotesAreEmptyOrARatioLineAndAnEfficiencyLine) {
    for (int scheme = 1; scheme <= kSchemeCount; ++scheme) {
        const std::string note = SchemeInfo(scheme).note;
        if (note.empty()) continue;
        const size_t lineFeed = note.find('\n');
        ASSERT_NE(lineFeed, std::string::npos) << SchemeName(scheme);
        EXPECT_EQ(note.find('\n', lineFeed + 1), std::string::npos) << SchemeName(scheme);
        EXPECT_TRUE(note.starts_with("I: ")) << SchemeName(scheme);
        EXPECT_EQ(note.substr(lineFeed + 1, std::string("к.п.д.: ").size()), "к.п.д.: ")
            << SchemeName(scheme);
    }
}

// A scheme that locks a single satellite still needs a run to make sense of it.
TEST(SchemeTable, TheSingleSatelliteSchemeIsSevenAndHasAnEvaluator) {
    for (int scheme = 1; scheme <= kSchemeCount; ++scheme) {
        const TSchemeInfo &info = SchemeInfo(scheme);
        EXPECT_EQ(info.satellites == SatelliteRule::Single, scheme == 7) << SchemeName(scheme);
        if (info.satellites == SatelliteRule::Single) {
            EXPECT_TRUE(info.ButtonEnabled()) << SchemeName(scheme);
        }
    }
}
