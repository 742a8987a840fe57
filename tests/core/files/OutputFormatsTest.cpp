// SPDX-License-Identifier: GPL-3.0-or-later
// The table of output formats and the project file's keys and limits as the table of inputs gives
// them.
#include "core/files/OutputFormats.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/files/ProjectFile.h"
#include "core/files/ReportFile.h"
#include "core/task/TaskControls.h"
#include "core/text/TrobixError.h"
#include "tests/support/ErrorText.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TemporaryFolder.h"

namespace {

TResultsTable TableOfThreeWheels() {
    TResultsTable table;
    table.Prepare(3);
    TResultRow row;
    row.number = 180;
    row.z = {32, 100, 34, 0, 0};
    row.ratio = 4.125f;
    row.deviationHundredths = 312.0;
    table.AppendRow(row);
    return table;
}

TResultsTable ManyRowsOfThreeWheels() {
    TResultsTable table;
    table.Prepare(3);
    for (int i = 0; i < 200; ++i) table.AppendRow({1000 + i, {20 + i % 50, 80, 30, 0, 0}, 4.25f, 125.0});
    return table;
}

TTaskControls Loaded(const std::string &bytes) {
    TTaskControls model;
    ApplyProject(TProjectLines::FromBytes(bytes), model);
    return model;
}

}  // namespace

// The save dialog tells the formats apart by their type texts, a name typed without an extension
// gets the format's, and the type text shows that extension.
TEST(OutputFormats, NamesExtensionsAndTypesAreDistinctAndAgree) {
    std::set<std::string> names, extensions, filters;
    for (const TOutputFormat &format : OutputFormats()) {
        EXPECT_TRUE(names.insert(format.name).second) << format.name;
        EXPECT_TRUE(extensions.insert(format.extension).second) << format.name;
        EXPECT_TRUE(filters.insert(format.filter).second) << format.name;
        const std::string pattern = std::string("(*.") + format.extension + ")";
        EXPECT_TRUE(std::string(format.filter).ends_with(pattern)) << format.filter;
        if (format.openFilter != nullptr) {
            EXPECT_TRUE(std::string(format.openFilter).ends_with(pattern)) << format.openFilter;
        }
        EXPECT_EQ(OutputFormatOfFilter(format.filter), &format) << format.name;
        EXPECT_EQ(OutputFormatNamed(format.name), &format) << format.name;
        EXPECT_NE(format.write, nullptr) << format.name;
    }
    EXPECT_EQ(OutputFormatOfFilter("Text (*.text)"), nullptr);
    EXPECT_EQ(OutputFormatNamed("none"), nullptr);
}

// Only a project can be opened again, and the save dialog starts on the report.
TEST(OutputFormats, TheReportComesFirstAndOnlyTheProjectOpens) {
    EXPECT_EQ(&OutputFormats().front(), &ReportFormat());
    for (const TOutputFormat &format : OutputFormats()) {
        EXPECT_EQ(format.openFilter != nullptr, format.kind == OutputKind::Project) << format.name;
    }
}

TEST(OutputFormats, EachWriterWritesTheBytesOfItsFormat) {
    const TTemporaryFolder folder;
    const TResultsTable table = TableOfThreeWheels();
    TProjectValues project;
    project.scheme = 1;
    project.ratioText = "4";
    const TOutputSource source{project, table, 3, ','};
    WriteOutputFile(folder.File("report.txt"), ReportFormat(), source);
    EXPECT_EQ(ReadTestFile(folder.File("report.txt")), FormatReport(table, 3, ','));
    WriteOutputFile(folder.File("task.trbx"), ProjectFormat(), source);
    EXPECT_EQ(ReadTestFile(folder.File("task.trbx")), FormatProject(project));
}

// A disk that fills up while a file is written: every format names the file and the system's
// reason, as the report always has, and the earlier file stays as it was.
TEST(OutputFormats, AFailedWriteNamesTheFileAndTheReasonAndKeepsTheEarlierFile) {
    const TTemporaryFolder folder;
    const TResultsTable table = ManyRowsOfThreeWheels();
    const TProjectValues project;
    const TOutputSource source{project, table, 3, '.'};
    for (const TOutputFormat &format : OutputFormats()) {
        const std::string path = folder.File(std::string("earlier.") + format.extension);
        const std::string earlier = "the earlier file";
        WriteTestFile(path, earlier);
        std::string error;
        {
            const TFileSizeLimit limit(64);
            error = ErrorText([&] { WriteOutputFile(path, format, source); });
        }
        EXPECT_EQ(error, "Cannot create file \"" + path + "\". File too large") << format.name;
        EXPECT_EQ(ReadTestFile(path), earlier) << format.name;
    }
}

// Every number of a project goes through the file and back as it was, at both ends of its range,
// and comes back clamped to the range of the table of inputs when the file holds more.
TEST(ProjectRoundTrip, NumbersKeepTheirValuesInsideTheRangeAndAreClampedOutside) {
    struct TCase {
        const TNumberInput &input;
        int32_t TProjectValues::*written;
        int32_t TTask::*read;
    };
    const std::vector<TCase> cases{
        {kDiInput, &TProjectValues::di, &TTask::di},
        {kDepthInput, &TProjectValues::depth, &TTask::depth},
        {kNwInput, &TProjectValues::nw, &TTask::nw},
        {kZmaxInput, &TProjectValues::zmax, &TTask::zmax},
        {kZazInput, &TProjectValues::zaz, &TTask::zaz},
        {kAssTolInput, &TProjectValues::assTol, &TTask::assTol},
    };
    for (const TCase &c : cases) {
        const TNumberInput &input = c.input;
        for (const int32_t value : {input.minimum - 1, input.minimum, input.maximum, input.maximum + 1}) {
            TProjectValues values;
            values.scheme = 1;
            values.ratioText = "4";
            values.*c.written = value;
            const std::string bytes = FormatProject(values);
            EXPECT_NE(bytes.find(std::string(input.key) + "=" + std::to_string(value) + "\r\n"),
                      std::string::npos)
                << input.key;
            EXPECT_EQ(Loaded(bytes).Task().*c.read, input.Clamp(value)) << input.key << " " << value;
        }
    }
}

TEST(ProjectRoundTrip, TheStartValuesComeBackAsTheStartValues) {
    const TTaskControls start;
    TProjectValues values = start.ProjectValues();
    const TTaskControls loaded = Loaded(FormatProject(values));
    EXPECT_EQ(loaded.ProjectValues().di, kDiInput.startValue);
    EXPECT_EQ(loaded.ProjectValues().nw, kNwInput.startValue);
    EXPECT_EQ(FormatProject(loaded.ProjectValues()), FormatProject(values));
}
