// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/BatchCommands.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string_view>
#include <utility>

#include "cli/ProgressBar.h"
#include "core/files/OutputFormats.h"
#include "core/files/ProjectFile.h"
#include "core/results/ParetoFront.h"
#include "core/results/StatusLine.h"
#include "core/search/BatchSearch.h"
#include "core/search/CheckVerdict.h"
#include "core/search/ExhaustiveSearch.h"
#include "core/search/RunSettingsSnapshot.h"
#include "core/search/SchemeComparison.h"
#include "core/search/VariantChecks.h"
#include "core/system/FileIo.h"
#include "core/system/SystemError.h"
#include "core/task/TaskControls.h"
#include "core/task/TaskFigures.h"
#include "core/text/ErrorReport.h"
#include "core/text/NumberText.h"
#include "core/text/TrobixError.h"

namespace {

constexpr const char *kStandardStream = "-";

// A person at a terminal is told what the command waits for.
std::string ReadProjectFromStandardInput() {
    if (isatty(STDIN_FILENO)) {
        std::cerr << "trobix-cli: reading the project from standard input (end it with Ctrl+D)" << std::endl;
    }
    return ReadStandardInput(kLargestProjectFile);
}

// A figures input typed on the command line, with a full stop or a comma, in units of its last
// decimal place.
int32_t FiguresInputUnits(const char *option, const std::string &text, const TDecimalInput &input) {
    const bool comma = text.find(',') != std::string::npos && text.find('.') == std::string::npos;
    long double value = 0;
    try {
        value = TextToFloat(text, comma ? ',' : '.');
    } catch (const TrobixError &error) {
        throw TUsageError(std::string(option) + ": " + error.what());
    }
    const long double units = std::nearbyint(value * input.Scale());
    if (!(units >= input.minimum && units <= input.maximum)) {
        throw TUsageError(std::string(option) + ": " + text + " is not in " +
                          FixedDecimalsText(input.Value(input.minimum), input.decimals, '.') + " to " +
                          FixedDecimalsText(input.Value(input.maximum), input.decimals, '.'));
    }
    return static_cast<int32_t>(units);
}

void ApplyFiguresOverrides(const TFiguresOverrides &overrides, TTaskControls &controls) {
    if (overrides.etaExternal)
        controls.SetEtaExternal(
            FiguresInputUnits("--eta-external", *overrides.etaExternal, kEtaExternalInput));
    if (overrides.etaInternal)
        controls.SetEtaInternal(
            FiguresInputUnits("--eta-internal", *overrides.etaInternal, kEtaInternalInput));
    if (overrides.moduleMm)
        controls.SetModule(FiguresInputUnits("--module", *overrides.moduleMm, kModuleInput));
}

// "-" is the project on standard input. The figures' inputs given on the command line replace the
// project's.
TTaskControls LoadTask(const std::string &projectPath, const TFiguresOverrides &overrides) {
    TTaskControls controls;
    if (projectPath == kStandardStream) {
        ApplyProject(TProjectLines::FromBytes(ReadProjectFromStandardInput()), controls);
    } else {
        LoadProject(projectPath, controls);
    }
    ApplyFiguresOverrides(overrides, controls);
    return controls;
}

// The file the report goes to; nullopt for standard output (no --report, or "-").
std::optional<std::string> ReportFile(const TRunOptions &options) {
    if (options.reportPath == kStandardStream) return std::nullopt;
    return options.reportPath;
}

// What either search mode leaves: the table and what the status line reads.
struct TRunOutcome {
    TResultsTable table;
    int32_t rowCount = 0;
    TOpt opt;
    std::string optSuffix;
    int64_t suitableSets = -1;  // the search over every combination: every suitable set
    std::string figures;        // the run's figures, one name=value line each
};

// The status line's texts after the program's first run, panel 0 first.
std::vector<std::string> StatusTexts(const TRunOutcome &outcome) {
    int32_t optIndex = -1;
    const TStatusStep step = StepStatusLine(outcome.table, outcome.rowCount, outcome.opt, outcome.optSuffix,
                                            optIndex, outcome.suitableSets);
    return {step.panel0, step.panel1.value_or(std::string())};
}

// The table's own columns, then those of the trains' figures.
void CheckSortColumns(const std::vector<int> &columns, int scheme, int wheelCount) {
    const int figures = static_cast<int>(FigureColumnsOf(scheme).size());
    const int lastColumn = wheelCount + 2 + figures;
    for (int column : columns) {
        if (column < 0 || column > lastColumn) {
            throw TUsageError("--sort: column " + std::to_string(column) + " is not in 0 to " +
                              std::to_string(lastColumn) + " (the scheme has " + std::to_string(wheelCount) +
                              " tooth numbers and " + std::to_string(figures) + " engineering figures)");
        }
    }
}

TRunOutcome PointSearch(const TTask &task, char decimalSeparator, const TRunOptions &options) {
    TBatchResult result;
    if (!options.showProgress) {
        result = RunBatchSearch(task, decimalSeparator, options.threads, {}, options.stats);
    } else {
        TProgressBar bar;
        result = RunBatchSearch(
            task, decimalSeparator, options.threads,
            [&bar](int32_t done, int32_t total) { bar.Show(done, total); }, options.stats);
    }
    return {std::move(result.table),
            result.suitableCount,
            std::move(result.opt),
            std::move(result.optSuffix),
            -1,
            options.stats ? StatsLines(result.stats) : std::string()};
}

constexpr int32_t kProgressSteps = 1000000;

TRunOutcome ExhaustiveSearch(const TTask &task, char decimalSeparator, const TRunOptions &options) {
    TExhaustiveResult result;
    if (!options.showProgress) {
        result = RunExhaustiveSearch(task, decimalSeparator, options.threads);
    } else {
        TProgressBar bar;
        result =
            RunExhaustiveSearch(task, decimalSeparator, options.threads, [&bar](int64_t done, int64_t total) {
                bar.Show(static_cast<int32_t>(total > 0 ? done * kProgressSteps / total : 0), kProgressSteps);
            });
    }
    const int64_t suitableSets = result.suitableSets;
    std::string figures = options.stats ? ExhaustiveFigureLines(result) : std::string();
    return {std::move(result.table),     result.rowCount, std::move(result.opt),
            std::move(result.optSuffix), suitableSets,    std::move(figures)};
}

TRunOutcome Search(const TTask &task, char decimalSeparator, const TRunOptions &options) {
    return task.exhaustive ? ExhaustiveSearch(task, decimalSeparator, options)
                           : PointSearch(task, decimalSeparator, options);
}

void WritePareto(const std::string &path, const TResultsTable &table, const TTask &task,
                 char decimalSeparator, TParetoMeasures measures) {
    const long double u = ParseRatio(task.ratioText, decimalSeparator);
    const std::vector<TToothSet> front = ParetoFront(DistinctToothSets(table, u), measures);
    WriteFileAtomically(path, ParetoText(table, front, decimalSeparator, measures));
}

void PrintStatusLine(const std::vector<std::string> &texts) {
    for (const std::string &text : texts) std::cerr << text << '\n';
}

void PrintError(const std::string &text) { std::cerr << WithFullStop(text) << '\n'; }

// Whether everything written to standard error so far got there: texts that were asked for (the
// run's figures, the reason of a check) and could not be written make the command fail, though
// nothing can tell why on that stream.
bool StandardErrorWritten() {
    std::cerr.flush();
    return std::cerr.good() && std::fflush(stderr) == 0;
}

// The sorts as header clicks in the given order. An error ends only its own click, as it ends only
// that click's handler in the window: every click is made and every error printed. False when any
// failed. The keys are computed on as many threads as the run had.
bool SortTable(TResultsTable &table, const std::vector<int> &columns, char decimalSeparator,
               unsigned threads) {
    bool allSorted = true;
    for (int column : columns) {
        try {
            table.SortByColumn(column, decimalSeparator, threads);
        } catch (const TrobixError &error) {
            PrintError(error.what());
            allSorted = false;
        }
    }
    return allSorted;
}

[[noreturn]] void ThrowStandardOutputError() {
    throw TrobixError(std::string("Cannot write to standard output. ") + SystemErrorText(errno));
}

void WriteToStandardOutput(std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) ThrowStandardOutputError();
}

void FlushStandardOutput() {
    if (std::fflush(stdout) != 0) ThrowStandardOutputError();
}

// In parts, so that a report of a million rows needs no second copy of the table's size in memory.
void WriteFormatToStandardOutput(const TOutputFormat &format, const TOutputSource &source) {
    format.write(source, WriteToStandardOutput);
    FlushStandardOutput();
}

}  // namespace

int RunCommand(const TRunOptions &options) {
    TTaskControls controls = LoadTask(options.projectPath, options.figures);
    if (options.exhaustive) controls.SetExhaustive(true);
    const TTask &task = controls.Task();
    // As Start does, the scheme is asked for first; the columns and the output files' folders are
    // known to be usable before the search, which may take long.
    if (task.scheme < 1) throw TrobixError(kChooseSchemeText);
    CheckSortColumns(options.sortColumns, task.scheme, task.wheelCount);
    if (const std::optional<std::string> reportFile = ReportFile(options)) CheckFileCanBeWritten(*reportFile);
    if (options.paretoPath) CheckFileCanBeWritten(*options.paretoPath);
    const char decimalSeparator = DecimalSeparatorFromEnvironment();
    TRunOutcome result = Search(task, decimalSeparator, options);
    std::vector<std::string> statusTexts = StatusTexts(result);
    PrintStatusLine(statusTexts);
    std::cerr << result.figures;
    const bool statsWritten = !options.stats || StandardErrorWritten();
    const bool sorted =
        SortTable(result.table, options.sortColumns, decimalSeparator, BatchThreadCount(options.threads));
    if (options.paretoPath)
        WritePareto(*options.paretoPath, result.table, task, decimalSeparator, options.paretoMeasures);
    const TProjectValues project = controls.ProjectValues();
    TOutputSource source{project, result.table, task.wheelCount, decimalSeparator, std::move(statusTexts)};
    source.threads = options.threads;
    // A long file (the PDF of a large table) shows its pages on the terminal as they are written.
    std::optional<TProgressBar> bar;
    if (options.showProgress) {
        bar.emplace();
        source.progress = [&bar](int done, int total) {
            bar->Show(done, total);
            return true;
        };
    }
    if (const std::optional<std::string> reportFile = ReportFile(options)) {
        WriteOutputFile(*reportFile, *options.format, source);
    } else {
        WriteFormatToStandardOutput(*options.format, source);
    }
    return sorted && statsWritten ? 0 : 1;
}

int CheckCommand(const TCheckOptions &options) {
    // A usage error comes before anything is read.
    const std::optional<std::array<std::string, 5>> cells =
        options.teethText ? std::optional(SplitTeeth(*options.teethText)) : std::nullopt;
    const TTaskControls controls = LoadTask(options.projectPath, options.figures);
    const char decimalSeparator = DecimalSeparatorFromEnvironment();
    const TTask &task = controls.Task();
    TRunSettings settings;
    const TGearVariant variant = cells
                                     ? CheckedVariantByToothNumbers(*cells, task, settings, decimalSeparator)
                                     : CheckedVariantByNumber(options.numberText.value_or(std::string()),
                                                              task, settings, decimalSeparator);
    TGearVariant evaluated = variant;
    const float ratio = EvaluateVariant(task.scheme, evaluated, settings, task.assTol);
    WriteToStandardOutput(FloatToText(ratio, decimalSeparator) + "\n");
    FlushStandardOutput();
    if (options.why) {
        const long double u = ParseRatio(task.ratioText, decimalSeparator);
        std::cerr << ExplainVariant(task.scheme, variant, settings, task.assTol, u, decimalSeparator).text;
        const std::string figures =
            FiguresLine(FiguresUnderTask(task, evaluated.Z), FigureColumnsOf(task.scheme), decimalSeparator);
        if (!figures.empty()) std::cerr << figures << '\n';
        if (!StandardErrorWritten()) return 1;
    }
    return 0;
}

int CompareCommand(const TCompareOptions &options) {
    TTaskControls controls = LoadTask(options.projectPath, options.figures);
    if (options.exhaustive) controls.SetExhaustive(true);
    const char decimalSeparator = DecimalSeparatorFromEnvironment();
    const std::vector<TSchemeComparisonRow> rows =
        CompareSchemes(controls.ProjectValues(), decimalSeparator, options.threads);
    WriteToStandardOutput(ComparisonText(rows));
    FlushStandardOutput();
    return 0;
}

TParetoMeasures ParetoMeasuresOf(const std::string &text) {
    // Without a comma the second name is empty, which names no measure.
    const size_t comma = text.find(',');
    const std::string_view secondName =
        comma == std::string::npos ? std::string_view() : std::string_view(text).substr(comma + 1);
    const std::optional<TParetoMeasure> first = ParetoMeasureNamed(std::string_view(text).substr(0, comma));
    const std::optional<TParetoMeasure> second = ParetoMeasureNamed(secondName);
    if (!first || !second || *first == *second) {
        throw TUsageError(
            "--pareto-by: '" + text +
            "' does not name two different measures of deviation, diameter, efficiency, largest");
    }
    return {*first, *second};
}

std::array<std::string, 5> SplitTeeth(const std::string &text) {
    std::array<std::string, 5> cells;
    size_t start = 0;
    for (size_t cell = 0;; ++cell) {
        if (cell == cells.size()) throw TUsageError("--teeth: at most five tooth numbers");
        const size_t comma = text.find(',', start);
        cells[cell] = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return cells;
}
