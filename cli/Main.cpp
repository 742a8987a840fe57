// SPDX-License-Identifier: GPL-3.0-or-later
// trobix-cli, the batch command: runs the search of a project file without the windows, or checks a
// single variant of it.
//
//   trobix-cli run PROJECT [--report FILE] [--format FORMAT] [--sort COL]... [--threads N] [--quiet]
//                  [--stats] [--pareto FILE] [--exhaustive]
//   trobix-cli check PROJECT --number N [--why]
//   trobix-cli check PROJECT --teeth Z1,Z2,Z3,Z4,Z5 [--why]
//   trobix-cli compare PROJECT [--threads N] [--exhaustive]
//   trobix-cli --help | --version
//
// PROJECT "-" is read from standard input, FILE "-" is standard output.
// Exit status: 0 done, 1 an error the window would report (printed on standard error), 2 a usage error.
// Texts on the standard streams are UTF-8. The report goes to standard output as the very bytes of the
// report file (Windows-1251); they are numbers and Latin headers, ASCII, and so UTF-8 as well.
#include <fcntl.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/BatchCommands.h"
#include "core/system/Licence.h"
#include "core/system/SystemError.h"
#include "core/text/ErrorReport.h"
#include "core/text/QuotedText.h"
#include "core/text/TrobixError.h"

namespace {

constexpr int kExitError = 1;
constexpr int kExitUsage = 2;

// The usage that a usage error prints: the two first commands' forms, as scripts have known them.
constexpr const char *kUsage =
    "Usage:\n"
    "  trobix-cli run PROJECT [--report FILE] [--sort COL]... [--threads N] [--quiet]\n"
    "  trobix-cli check PROJECT --number N\n"
    "  trobix-cli check PROJECT --teeth Z1,Z2,Z3,Z4,Z5\n"
    "  trobix-cli --help | --version\n";

// Every form, as --help shows it.
constexpr const char *kFullUsage =
    "Usage:\n"
    "  trobix-cli run PROJECT [--report FILE] [--sort COL]... [--threads N] [--quiet] [--stats]\n"
    "                 [--pareto FILE [--pareto-by A,B]] [--exhaustive] [FIGURES]\n"
    "  trobix-cli check PROJECT --number N [--why] [FIGURES]\n"
    "  trobix-cli check PROJECT --teeth Z1,Z2,Z3,Z4,Z5 [--why] [FIGURES]\n"
    "  trobix-cli compare PROJECT [--threads N] [--exhaustive] [FIGURES]\n"
    "  trobix-cli --help | --version\n"
    "FIGURES: [--eta-external ETA] [--eta-internal ETA] [--module MM], the inputs of the trains'\n"
    "figures in place of the project's.\n";

// The figures of run --stats, one name=value line each on standard error after the status texts.
constexpr const char *kStatsHelp =
    "\n"
    "Figures of run --stats (each point counted once, by the first step that removed it, in the order\n"
    "the search applies them; the removed counts and suitable add up to points):\n"
    "  points=                 the points searched (2^Depth)\n"
    "  suitable=               the table's rows\n"
    "  removed.coaxiality=     the completed tooth number does not fit, or its divisor is zero, or\n"
    "                          a row cannot mesh from one axle: scheme 12's first row is not\n"
    "                          coaxial (Z3 != Z1 + 2*Z4), a ring gear of scheme 6 or 7 is not\n"
    "                          larger than its satellite\n"
    "  removed.zmax=           the completed tooth number lies outside 1..Zmax\n"
    "  removed.limits=         the internal-gearing limits\n"
    "  removed.pairs=          (schemes 9, 10) the satellites of a pair cannot mesh each other,\n"
    "                          with the neighbourhood test on or off\n"
    "  removed.ratio=          the ratio is undefined or exactly 0\n"
    "  removed.window=         the ratio lies outside the tolerance window\n"
    "  removed.neighbourhood=  the neighbourhood test\n"
    "  removed.assembly=       the assembly test\n"
    "  alone.limits=, alone.neighbourhood=, alone.assembly=\n"
    "                          the points that failed that condition alone: the variants that\n"
    "                          switching it off would add\n"
    "  nearest.window=         the variant closest to u (smallest |I - u|, the first on a tie) of\n"
    "                          those that passed every condition but the window; empty if none\n"
    "  nearest.limits=, nearest.neighbourhood=, nearest.assembly=\n"
    "                          the closest variant that failed only that condition; empty if none\n"
    "\n"
    "run --pareto FILE writes the Pareto front over |I - u| and the largest tooth number (--pareto-by\n"
    "chooses two of deviation, diameter, efficiency and largest): a header, then per distinct set of\n"
    "tooth numbers on it, from the best in the second measure on, the tab-separated first variant's\n"
    "number, tooth numbers, I, DI,%, largest tooth number and the points that gave the set, then the\n"
    "chosen diameter (in modules) and efficiency.\n"
    "compare prints per scheme with an evaluator the tab-separated scheme, variants found, the best\n"
    "variant's number, its tooth numbers joined by \",\", I, DI,%, its largest tooth number, and the\n"
    "best efficiency and the smallest diameter in modules of all its variants.\n"
    "\n"
    "--exhaustive (or Exhaustive=1 in the project) searches every combination of the free tooth numbers\n"
    "in 17..Zmax instead of the 2^Depth points: each suitable set of tooth numbers once, completed and\n"
    "tested as a point's variant is, the rows in order of the tooth numbers and numbered 1, 2, ... in\n"
    "that order (column \"all #\"). The table keeps at most 1048576 rows: when more sets suit, the\n"
    "nearest to u (of equal deviation the first in that order), and the status texts say so. Its\n"
    "figures under --stats:\n"
    "  combinations=  every combination of the free tooth numbers\n"
    "  evaluated=     the combinations tested by every condition (the others provably unsuitable)\n"
    "  probed=        the evaluations made only to find the ranges of the tooth numbers\n"
    "  suitable=      every suitable set; rows= the table's rows\n"
    "compare --exhaustive runs every scheme so; found is then every suitable set.\n";

struct TCommandLine {
    CLI::App app{"Synthesis of epicyclic gear trains from a Trobix project file (.trbx).", "trobix-cli"};
    CLI::App *run = nullptr;
    CLI::App *check = nullptr;
    CLI::App *compare = nullptr;
    TRunOptions runOptions;
    TCheckOptions checkOptions;
    TCompareOptions compareOptions;
    std::string formatName = ReportFormat().name;
    std::optional<std::string> paretoByText;
    bool quiet = false;
};

// Each --sort stands for a click on a column's header: an empty one names no column.
std::string NonEmptyColumn(const std::string &text) {
    return text.empty() ? "an empty text names no column" : "";
}

// Any count is taken (the search itself keeps to a sensible number); only the text must be one.
std::string ThreadCountText(const std::string &text) {
    unsigned count = 0;
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, count);
    if (text.empty() || error == std::errc::invalid_argument || stop != end) {
        return "'" + EscapedControlCharacters(text) + "' is not a number of threads (0 for one per core)";
    }
    if (error == std::errc::result_out_of_range) return "'" + text + "' threads are too many";
    return "";
}

// The names of the formats that hold the results; "report" first.
std::vector<std::string> ResultsFormatNames() {
    std::vector<std::string> names;
    for (const TOutputFormat &format : OutputFormats()) {
        if (format.kind == OutputKind::Results) names.emplace_back(format.name);
    }
    return names;
}

std::string NamesText(const std::vector<std::string> &names) {
    std::string text;
    for (const std::string &name : names) text += (text.empty() ? "" : "|") + name;
    return text;
}

// The inputs of the trains' figures, which every command that shows figures takes.
void DefineFiguresOptions(CLI::App &command, TFiguresOverrides &overrides) {
    command
        .add_option("--eta-external", overrides.etaExternal,
                    "Efficiency of an external mesh for the trains' figures, 0.900 to 1.000 (instead of "
                    "the project's)")
        ->type_name("ETA");
    command
        .add_option("--eta-internal", overrides.etaInternal,
                    "Efficiency of an internal mesh, 0.900 to 1.000 (instead of the project's)")
        ->type_name("ETA");
    command
        .add_option("--module", overrides.moduleMm,
                    "Module in millimetres for the sizes in millimetres, 0.1 to 100 (instead of the "
                    "project's)")
        ->type_name("MM");
}

void DefineRun(TCommandLine &line) {
    line.run = line.app.add_subcommand("run",
                                       "Search as Start does; the report goes to FILE or standard output, "
                                       "the status line texts to standard error.");
    TRunOptions &options = line.runOptions;
    line.run->add_option("PROJECT", options.projectPath, "Project file; - reads it from standard input")
        ->required();
    line.run
        ->add_option("--report", options.reportPath,
                     "Write the report to FILE (replaced atomically); - writes it to standard output")
        ->type_name("FILE");
    const std::vector<std::string> formats = ResultsFormatNames();
    line.run
        ->add_option("--format", line.formatName,
                     "What the report holds: the report's text (the default), the table for spreadsheets "
                     "(csv) or scripts (json), or its printed pages (pdf)")
        ->type_name(NamesText(formats))
        ->check(CLI::IsMember(formats));
    line.run
        ->add_option(
            "--sort", options.sortColumns,
            "Sort the table by column COL (0 = #, then Z1.., I, DI,%, then the engineering figures in "
            "the order of CSV) after the run; repeatable")
        ->type_name("COL")
        ->allow_extra_args(false)
        ->check(NonEmptyColumn);
    line.run
        ->add_option(
            "--threads", options.threads,
            "Evaluate and sort on N threads (0 and the default: one per core; at most a few per core)")
        ->type_name("N")
        ->check(ThreadCountText);
    line.run->add_flag("--quiet", line.quiet, "No progress bar");
    line.run->add_flag("--stats", options.stats,
                       "Print the run's figures (points by the step that removed them, nearest misses) "
                       "after the status texts, one name=value line each; see below");
    CLI::Option *pareto =
        line.run->add_option("--pareto", options.paretoPath, "Write the Pareto front of the variants to FILE")
            ->type_name("FILE");
    line.run
        ->add_option("--pareto-by", line.paretoByText,
                     "The two measures of the front: deviation, diameter, efficiency or largest (the "
                     "default: deviation,largest)")
        ->type_name("A,B")
        ->needs(pareto);
    DefineFiguresOptions(*line.run, options.figures);
    line.run->add_flag(
        "--exhaustive", options.exhaustive,
        "Search every combination of the free tooth numbers instead of the LPτ points; see below");
}

void DefineCheck(TCommandLine &line) {
    line.check =
        line.app.add_subcommand("check", "Print the ratio of one variant as the check windows show it.");
    TCheckOptions &options = line.checkOptions;
    line.check->add_option("PROJECT", options.projectPath, "Project file")->required();
    CLI::Option *number =
        line.check->add_option("--number", options.numberText, "Variant number in the LPτ sequence")
            ->type_name("N");
    CLI::Option *teeth =
        line.check
            ->add_option("--teeth", options.teethText, "Up to five tooth numbers; missing ones are empty")
            ->type_name("Z1,Z2,Z3,Z4,Z5");
    number->excludes(teeth);
    line.check->add_flag("--why", options.why,
                         "Name the condition that rejected the variant and by how much, on standard error");
    DefineFiguresOptions(*line.check, options.figures);
}

void DefineCompare(TCommandLine &line) {
    line.compare = line.app.add_subcommand(
        "compare", "Run the project for every scheme with an evaluator and print one line per scheme.");
    TCompareOptions &options = line.compareOptions;
    line.compare->add_option("PROJECT", options.projectPath, "Project file")->required();
    line.compare
        ->add_option("--threads", options.threads,
                     "Share N threads among the runs (0 and the default: one per core)")
        ->type_name("N")
        ->check(ThreadCountText);
    DefineFiguresOptions(*line.compare, options.figures);
    line.compare->add_flag("--exhaustive", options.exhaustive,
                           "Search every combination of the free tooth numbers for every scheme");
}

void DefineCommandLine(TCommandLine &line) {
    line.app.set_version_flag("--version",
                              std::string("trobix-cli ") + TROBIX_FILE_VERSION + "\n" + kLicenceNotice);
    line.app.require_subcommand(1);
    line.app.footer(std::string(kFullUsage) + kStatsHelp);
    DefineRun(line);
    DefineCheck(line);
    DefineCompare(line);
}

int UsageError(const std::string &message) {
    std::cerr << "trobix-cli: " << message << "\n" << kUsage << "Run with --help for more information.\n";
    return kExitUsage;
}

// The parser would only say that a command is missing; a word that names none is named.
std::optional<std::string> UnknownCommand(TCommandLine &line, int argc, char **argv) {
    if (argc < 2 || argv[1][0] == '-') return std::nullopt;
    const std::string word = argv[1];
    for (const CLI::App *command : line.app.get_subcommands({})) {
        if (command->get_name() == word) return std::nullopt;
    }
    return "unknown command \"" + word + "\"";
}

int Execute(const TCommandLine &line) {
    if (line.run->parsed()) {
        TRunOptions options = line.runOptions;
        options.showProgress = !line.quiet && isatty(STDERR_FILENO);
        options.format = OutputFormatNamed(line.formatName);
        if (line.paretoByText) options.paretoMeasures = ParetoMeasuresOf(*line.paretoByText);
        return RunCommand(options);
    }
    if (line.compare->parsed()) return CompareCommand(line.compareOptions);
    if (!line.checkOptions.numberText && !line.checkOptions.teethText) {
        throw TUsageError("check needs --number or --teeth");
    }
    return CheckCommand(line.checkOptions);
}

// Help and version go to standard output; a text that could not be written there (a full disk, a
// closed pipe) is an error, not a success.
int PrintedOnStandardOutput(int status) {
    std::cout.flush();
    if (std::cout.good() && std::fflush(stdout) == 0) return status;
    const std::string reason = SystemErrorText(errno);
    std::cerr << "trobix-cli: Cannot write to standard output. " << reason << '\n';
    return kExitError;
}

// A standard stream that the caller closed (2>&-) stays unusable, as it was, but its number is taken,
// so that no file the command opens gets it and receives the texts meant for that stream: reading
// fd 0 or writing fd 1 and 2 then fails with "Bad file descriptor".
void HoldClosedStandardStreams() {
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
        const int held = open("/dev/null", (stream == STDIN_FILENO ? O_WRONLY : O_RDONLY) | O_CLOEXEC);
        if (held >= 0 && held != stream) close(held);
    }
}

}  // namespace

int main(int argc, char **argv) {
    HoldClosedStandardStreams();
    TCommandLine line;
    DefineCommandLine(line);
    if (const std::optional<std::string> unknown = UnknownCommand(line, argc, argv))
        return UsageError(*unknown);
    try {
        line.app.parse(argc, argv);
    } catch (const CLI::CallForHelp &request) {
        return PrintedOnStandardOutput(line.app.exit(request));
    } catch (const CLI::CallForVersion &request) {
        return PrintedOnStandardOutput(line.app.exit(request));
    } catch (const CLI::ParseError &error) {
        return UsageError(error.what());
    }
    try {
        return Execute(line);
    } catch (const TUsageError &error) {
        return UsageError(error.what());
    } catch (const TrobixError &error) {
        std::cerr << WithFullStop(error.what()) << '\n';
    } catch (const std::exception &error) {
        std::cerr << "trobix-cli: " << error.what() << '\n';
    }
    return kExitError;
}
