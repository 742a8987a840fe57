// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/OutputFormats.h"

#include <array>

#include "core/files/PrintLayout.h"
#include "core/files/ProjectFile.h"
#include "core/files/ReportFile.h"
#include "core/files/TableExport.h"
#include "core/system/FileIo.h"

namespace {

// Holds the table of output formats and writes a file in the one chosen. An entry is looked up by
// name or by filter text, and its write function then receives the source and a sink that passes
// each part of the text on to an atomic file writer, which is committed after the last part.
void WriteReportText(const TOutputSource &source, const TOutputSink &sink) {
    FormatReportInParts(source.table, source.wheelCount, source.decimalSeparator, sink, source.threads);
}

void WriteProjectText(const TOutputSource &source, const TOutputSink &sink) {
    sink(FormatProject(source.project));
}

// The table lives as long as the program, so the pointers, references and span handed out from it
// stay valid.
constexpr std::array kOutputFormats{
    TOutputFormat{"report", "txt", "Report (*.txt)", nullptr, OutputKind::Results, WriteReportText},
    TOutputFormat{"project", "trbx", "Project (*.trbx)", "Trobix Project (*.trbx)", OutputKind::Project,
                  WriteProjectText},
    TOutputFormat{"csv", "csv", "CSV (*.csv)", nullptr, OutputKind::Results, FormatCsvInParts},
    TOutputFormat{"json", "json", "JSON (*.json)", nullptr, OutputKind::Results, FormatJsonInParts},
    TOutputFormat{"pdf", "pdf", "PDF (*.pdf)", nullptr, OutputKind::Results, FormatPdfInParts},
};

// The first match in table order wins; null when nothing matches.
template <class Matches>
const TOutputFormat *FindFormat(Matches matches) {
    for (const TOutputFormat &format : kOutputFormats) {
        if (matches(format)) return &format;
    }
    return nullptr;
}

}  // namespace

std::span<const TOutputFormat> OutputFormats() { return kOutputFormats; }

// Dereferences the lookup unchecked, so the table must keep an entry with exactly this name;
// ProjectFormat depends on its own entry alike.
const TOutputFormat &ReportFormat() { return *OutputFormatNamed("report"); }

const TOutputFormat &ProjectFormat() { return *OutputFormatNamed("project"); }

const TOutputFormat *OutputFormatOfFilter(std::string_view filter) {
    return FindFormat([filter](const TOutputFormat &format) { return format.filter == filter; });
}

const TOutputFormat *OutputFormatNamed(std::string_view name) {
    return FindFormat([name](const TOutputFormat &format) { return format.name == name; });
}

void WriteOutputFile(const std::string &path, const TOutputFormat &format, const TOutputSource &source,
                     TSpecialFileWait wait) {
    TAtomicFileWriter writer(path, wait);
    // The sink refers to the local writer, so a format may use it only during this call.
    format.write(source, [&writer](std::string_view part) { writer.Write(part); });
    // Reached only when the format has returned normally; an exception while formatting skips the
    // commit.
    writer.Commit();
}
