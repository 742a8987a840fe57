// SPDX-License-Identifier: GPL-3.0-or-later
// The full stop of the general error report.
#include <gtest/gtest.h>

#include "core/text/ErrorReport.h"

namespace {

struct TReportCase {
    const char *text;
    const char *report;
};

const TReportCase kReportCases[] = {
    {"Cannot open file \"a.trbx\". No such file or directory",
     "Cannot open file \"a.trbx\". No such file or directory."},
    {"'x' is not a valid integer value", "'x' is not a valid integer value."},
    {"Ends with a digit 5", "Ends with a digit 5."},
    {"Already closed.", "Already closed."},
    {"Выберите схему", "Выберите схему."},
    {"Выберите схему!", "Выберите схему!"},
    {"(in brackets)", "(in brackets)"},
    {"list,", "list,"},
    {"dash -", "dash -"},
    // The rule is the character order, so characters such as '/', ':' and '?' sort after '.' too.
    {"path/", "path/."},
    {"why?", "why?."},
    {"", ""},
};

TEST(WithFullStop, AddsAFullStopAfterACharacterThatSortsAfterIt) {
    for (const TReportCase &reportCase : kReportCases) {
        EXPECT_EQ(WithFullStop(reportCase.text), reportCase.report);
    }
}

}  // namespace
