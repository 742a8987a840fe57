// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands of trobix-cli. A project file is applied to the main window's start values as
// Open project does; then "run" searches as Start does with the progress window on, and "check"
// evaluates one variant as the check windows do; "compare" runs the project for every scheme.
//
// Errors the window would show in its message box throw TrobixError (exit status 1); arguments that
// the parser could not judge before the project was loaded throw TUsageError (exit status 2).
#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/files/OutputFormats.h"
#include "core/results/ParetoFront.h"

class TUsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The inputs of the trains' figures as given after --eta-external, --eta-internal and --module; each
// given one replaces the project's value. A text that is no number in the input's range is a usage
// error.
struct TFiguresOverrides {
    std::optional<std::string> etaExternal;
    std::optional<std::string> etaInternal;
    std::optional<std::string> moduleMm;
};

struct TRunOptions {
    std::string projectPath;                        // "-": standard input
    std::optional<std::string> reportPath;          // standard output when absent or "-"
    const TOutputFormat *format = &ReportFormat();  // what is written there
    std::vector<int> sortColumns;                   // in the order given
    unsigned threads = 0;                           // 0: every core
    bool showProgress = false;
    bool stats = false;                     // the run's figures after the status texts
    std::optional<std::string> paretoPath;  // where the Pareto front goes
    TParetoMeasures paretoMeasures;         // what the front is taken over
    TFiguresOverrides figures;
    bool exhaustive = false;                // every combination, whatever the project's search mode
};

struct TCheckOptions {
    std::string projectPath;  // "-": standard input
    std::optional<std::string> numberText;
    std::optional<std::string> teethText;  // up to five comma-separated cells
    bool why = false;                      // the reason of the ratio on standard error
    TFiguresOverrides figures;
};

struct TCompareOptions {
    std::string projectPath;
    unsigned threads = 0;     // 0: every core
    TFiguresOverrides figures;
    bool exhaustive = false;  // every combination, whatever the project's search mode
};

// Return the exit status: 0, or 1 when a sort failed or figures asked for (--stats, --why) could not
// be written to standard error (the report is written all the same).
int RunCommand(const TRunOptions &options);
int CheckCommand(const TCheckOptions &options);
int CompareCommand(const TCompareOptions &options);

// "A,B" of --pareto-by: two different measures by their names; a usage error otherwise.
TParetoMeasures ParetoMeasuresOf(const std::string &text);

// "Z1,Z2,..." into the five cells of the tooth-number grid; missing cells are empty. More than five
// entries is a usage error.
std::array<std::string, 5> SplitTeeth(const std::string &text);
