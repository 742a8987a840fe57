// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table of output formats: what the program can write, each with its name, its extension, the
// save dialog's type text and its writer. The save dialog builds its type list and its type-change
// rule from it, and trobix-cli writes through it; adding a format is one row in OutputFormats.cpp
// and its writer.
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/results/ResultsTable.h"
#include "core/system/FileIo.h"
#include "core/task/ProjectControls.h"

// What a writer may write from: the task as a project stores it and the results table with the
// WheelCount of the moment (which may differ from the table's layout), the decimal separator and the
// status line's texts (panel 0 first).
struct TOutputSource {
    const TProjectValues &project;
    const TResultsTable &table;
    int wheelCount;
    char decimalSeparator;
    std::vector<std::string> statusTexts{};
    // Told the parts written and all parts while a long file is written (the PDF's pages); returns
    // false to stop the file there, which the writer then ends by throwing TOutputStopped. May be empty.
    std::function<bool(int done, int total)> progress{};
    // The program's own words on the pages (the page number) in the reader's language; Russian, as
    // the core writes them, when empty. Called from the threads that lay out the pages.
    std::function<std::string(const std::string &text)> programText{};
    // The threads that write the rows of CSV and JSON; 0 means one per core. The bytes do not
    // depend on it.
    unsigned threads = 0;
};

// Thrown by a writer whose progress asked it to stop; the file is then not written.
class TOutputStopped : public std::runtime_error {
  public:
    TOutputStopped() : std::runtime_error("The file was not written: stopped.") {}
};

// Project: the file holds the task and becomes the current project; Results: it holds the results
// table and becomes the current report.
enum class OutputKind { Project, Results };

using TOutputSink = std::function<void(std::string_view)>;
// Hands the file's bytes to the sink, in one part or several.
using OutputWriter = void (*)(const TOutputSource &source, const TOutputSink &sink);

struct TOutputFormat {
    const char *name;        // the format's name on trobix-cli's command line
    const char *extension;   // without the dot; added to a name saved without one
    const char *filter;      // the save dialog's type, "Report (*.txt)"
    const char *openFilter;  // the open dialog's type; nullptr for a format that is only written
    OutputKind kind;
    OutputWriter write;
};

// Every format, in the order of the save dialog's type list; the first is the dialog's start type.
std::span<const TOutputFormat> OutputFormats();
const TOutputFormat &ReportFormat();
const TOutputFormat &ProjectFormat();
// The format of a save dialog type or of a name; nullptr when none has it.
const TOutputFormat *OutputFormatOfFilter(std::string_view filter);
const TOutputFormat *OutputFormatNamed(std::string_view name);

// Writes the file atomically (the earlier file stays whole on failure); a special file (a FIFO, a
// device) is written in place, waited for as wait says.
void WriteOutputFile(const std::string &path, const TOutputFormat &format, const TOutputSource &source,
                     TSpecialFileWait wait = TSpecialFileWait::AsTheShell);
