// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/ReportFile.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/files/OutputFormats.h"
#include "core/text/TrobixError.h"
#include "tests/reference/LiteralReport.h"
#include "tests/reference/ResultRowFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// Checks the text report of a results table, in which a header and the data rows are set in
// right-aligned fields and each line ends with CR LF. The first tests fix the spacing by hand:
// TableOfScheme1 builds a fresh table for each call, so a test may change its column widths, and
// Lines cuts the report up for comparison. The file tests send the same report through
// WriteOutputFile and look at what is left on disk, after failures too. The last two compare
// FormatReport and FormatReportInParts with LiteralReport, a second formatter, on tables too large
// or too varied to write out.
const std::string kHeader3 = "           #      Z1      Z2      Z3                           I        DI,%";

// Cuts the report at each CR LF and drops the line ends. After the loop start stands just behind
// the last CR LF, so it equals the report's size only if nothing follows; a text without any CR LF
// leaves start at 0 and fails the check unless it is empty.
std::vector<std::string> Lines(const std::string &report) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = report.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(report.substr(start, end - start));
    }
    EXPECT_EQ(start, report.size()) << "the last line must end with CR LF";
    return lines;
}

TResultsTable TableOfScheme1() {
    TResultsTable table;
    table.Prepare(3);
    // The last argument is the deviation in hundredths: 2500 is shown as 25 and 104 as 1.04. The
    // two zeros fill the wheels that a table of three does not show.
    table.AppendRow(Row(5, {20, 80, 30, 0, 0}, 5.0f, 2500));
    table.AppendRow(Row(1048576, {24, 76, 26, 0, 0}, 4.041666507720947f, 104));
    table.AppendRow(Row(77, {400, 400, 400, 0, 0}, -3.9f, 0));
    return table;
}

}  // namespace

TEST(FormatReport, StartWidthsWithThreeWheelsGiveLinesOf76Characters) {
    const std::vector<std::string> lines = Lines(FormatReport(TableOfScheme1(), 3, '.'));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], kHeader3);
    EXPECT_EQ(lines[1], "           5      20      80      30                           5          25");
    EXPECT_EQ(lines[2], "     1048576      24      76      26            4.04166650772095        1.04");
    EXPECT_EQ(lines[3], "          77     400     400     400           -3.90000009536743           0");
    // The fields are 12 for the number, 8 for each of the three wheels, 28 for the ratio and 12
    // for the deviation: 12 + 24 + 28 + 12 = 76.
    for (const std::string &line : lines) EXPECT_EQ(line.size(), 76u);
}

TEST(FormatReport, NumbersUseTheGivenDecimalSeparator) {
    const std::vector<std::string> lines = Lines(FormatReport(TableOfScheme1(), 3, ','));
    EXPECT_EQ(lines[2], "     1048576      24      76      26            4,04166650772095        1,04");
}

TEST(FormatReport, BeforeAnyRunEveryLineIsEmpty) {
    const TResultsTable table;
    EXPECT_EQ(FormatReport(table, 0, '.'), "\r\n\r\n");
    EXPECT_EQ(FormatReport(table, 3, '.'), "\r\n\r\n");
}

TEST(FormatReport, RunWithoutResultsGivesTheHeaderAndALineOfBlanks) {
    TResultsTable table;
    table.Prepare(3);
    // A prepared table without rows still gives a second line, padded to the full 76 characters,
    // unlike the table above that was not prepared and gives bare line ends.
    EXPECT_EQ(FormatReport(table, 3, '.'), kHeader3 + "\r\n" + std::string(76, ' ') + "\r\n");
}

TEST(FormatReport, FieldWidthsFollowTheColumnWidthsTruncated) {
    TResultsTable table = TableOfScheme1();
    table.SetColWidth(0, 58);  // 58 / 5 = 11
    table.SetColWidth(1, 4);   // 0: the text alone
    table.SetColWidth(4, 43);  // 43 / 4 = 10: the ratio is longer and touches its neighbours
    table.SetColWidth(5, 3);   // 0
    const std::vector<std::string> lines = Lines(FormatReport(table, 3, '.'));
    // A field of 0 does not cut its text: Z1 and DI,% keep the blanks that belong to the header
    // texts themselves, while in the data row 24 follows 1048576 directly. The ratio's 16
    // characters likewise run over their field of 10.
    EXPECT_EQ(lines[0], "          #     Z1      Z2      Z3         I     DI,%");
    EXPECT_EQ(lines[2], "    104857624      76      264.041666507720951.04");
}

TEST(FormatReport, AFontOf12PointsWidensTheFields) {
    TResultsTable table = TableOfScheme1();
    table.SetWidthsForFontSize(12);  // 72, 48, 138, 42: fields of 14, 9, 34 and 10
    const std::vector<std::string> lines = Lines(FormatReport(table, 3, '.'));
    // 72 / 5 = 14, 48 / 5 = 9, 138 / 4 = 34 and 42 / 4 = 10, so the line has 14 + 27 + 34 + 10 =
    // 85 characters.
    EXPECT_EQ(lines[1].size(), 14u + 3 * 9 + 34 + 10);
    EXPECT_EQ(lines[2],
              "       1048576       24       76       26                  4.04166650772095      1.04");
}

TEST(FormatReport, ASmallerWheelCountLeavesOutTheLastColumns) {
    // Columns 0..2 by 5, columns 3 (Z3, 40 wide) and 4 (the ratio, 115 wide) by 4.
    const std::vector<std::string> lines = Lines(FormatReport(TableOfScheme1(), 2, '.'));
    // The wheel count given to the report, not the table's own, picks the divisor and the last
    // column: Z3 now gets 40 / 4 = 10 characters instead of 8, and the deviation falls off the
    // end.
    EXPECT_EQ(lines[0], "           #      Z1      Z2        Z3                           I");
    EXPECT_EQ(lines[1], "           5      20      80        30                           5");
}

TEST(FormatReport, ALargerWheelCountGivesEmptyFieldsBeyondTheTable) {
    // Columns 0..4 by 5 (the ratio column 115 / 5 = 23), 5 (the deviation, 50 / 4 = 12), 6 beyond: 0.
    const std::vector<std::string> lines = Lines(FormatReport(TableOfScheme1(), 4, '.'));
    EXPECT_EQ(lines[0], "           #      Z1      Z2      Z3                      I        DI,%");
    EXPECT_EQ(lines[2], "     1048576      24      76      26       4.04166650772095        1.04");
}

namespace {

// The report as the program writes it to a file: through the output formats' atomic writer.
void WriteReportFile(const std::string &path, const TResultsTable &table, int wheelCount) {
    const TProjectValues project;
    WriteOutputFile(path, ReportFormat(), TOutputSource{project, table, wheelCount, '.'});
}

}  // namespace

TEST(ReportFile, WritesTheFormattedBytes) {
    TTemporaryFolder folder;
    const std::string path = folder.File("report.txt");
    WriteReportFile(path, TableOfScheme1(), 3);
    EXPECT_EQ(ReadTestFile(path), FormatReport(TableOfScheme1(), 3, '.'));
}

TEST(ReportFile, AFailedWriteKeepsTheEarlierFileWhole) {
    TTemporaryFolder folder;
    const std::string path = folder.File("report.txt");
    TResultsTable small;
    small.Prepare(3);
    WriteReportFile(path, small, 3);
    const std::string earlier = ReadTestFile(path);

    TResultsTable large;
    large.Prepare(3);
    // A line takes 78 bytes with its CR LF, so a thousand rows need about 78,000 bytes, far over
    // the limit of 4096 set below. The earlier report has only two lines, 156 bytes.
    for (int32_t k = 1; k <= 1000; ++k) large.AppendRow(Row(k, {20, 80, 30, 0, 0}, 5.0f, 2500));
    std::string error;
    {
        // The limit is held in a block of its own so that it ends before the files are read back.
        // If nothing is thrown, error stays empty and the search for the path in it fails the
        // test.
        const TFileSizeLimit limit(4096);
        try {
            WriteReportFile(path, large, 3);
        } catch (const TrobixError &e) {
            error = e.what();
        }
    }
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(ReadTestFile(path), earlier);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file may stay behind";
}

TEST(ReportFile, AFolderThatDoesNotExistNamesThePath) {
    TTemporaryFolder folder;
    const std::string path = folder.File("missing/report.txt");
    try {
        WriteReportFile(path, TableOfScheme1(), 3);
        ADD_FAILURE() << "no error";
    } catch (const TrobixError &e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

// The report writes the numbers of the data rows itself; they must be the table's own texts.
TEST(FormatReport, EqualsTheLiteralProcedureOnRandomTables) {
    // The fixed seed gives the same tables on each run of one build, so a failure can be repeated
    // from the table number in its message.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> wheelCounts(3, 5);
    std::uniform_int_distribution<int> rowCounts(0, 300);
    std::uniform_int_distribution<int32_t> anyInteger(INT32_MIN, INT32_MAX);
    std::uniform_int_distribution<uint32_t> anyBits(0, UINT32_MAX);
    std::uniform_real_distribution<double> plainRatio(-600.0, 600.0);
    std::uniform_int_distribution<int> kind(0, 5);
    std::uniform_int_distribution<int> widths(-10, 200);
    const auto randomRatio = [&]() -> float {
        switch (kind(random)) {
            case 0:
                return std::bit_cast<float>(anyBits(random));  // every magnitude, infinities and NaN
            case 1:
                return 0.0f;
            case 2:
                return static_cast<float>(std::round(plainRatio(random)));
            case 3:
                return static_cast<float>(plainRatio(random) * 1e-5);
            default:
                return static_cast<float>(plainRatio(random));
        }
    };
    const auto randomHundredths = [&]() -> double {
        switch (kind(random)) {
            case 0:
                return static_cast<double>(anyInteger(random)) * 1e7;  // beyond 10^15 too
            case 1:
                return 0.0;
            case 2:
                // The value is made a double before the sign is turned, so a remainder of 0 gives
                // a negative zero, which must be written as the table writes it.
                return -static_cast<double>(anyInteger(random) % 100000);
            default:
                // The remainder is taken before std::abs, because the absolute value of INT32_MIN
                // does not fit an int.
                return static_cast<double>(std::abs(anyInteger(random) % 10000000));
        }
    };
    for (int table = 0; table < 200; ++table) {
        TResultsTable results;
        const int wheelCount = wheelCounts(random);
        results.Prepare(wheelCount);
        for (int row = rowCounts(random); row > 0; --row) {
            results.AppendRow(Row(anyInteger(random),
                                  {anyInteger(random), anyInteger(random), anyInteger(random),
                                   anyInteger(random), anyInteger(random)},
                                  randomRatio(), randomHundredths()));
        }
        // Every second table gets drawn widths, among them negative ones and ones below the
        // divisors 4 and 5, whose fields truncate to 0; the others keep the widths that Prepare
        // left.
        if (table % 2 == 1) {
            for (int col = 0; col < results.ColCount(); ++col) results.SetColWidth(col, widths(random));
        }
        // The tables have 3 to 5 wheels, so the counts 0 to 6 run from far too small to one beyond
        // the widest table.
        for (int reportWheels = 0; reportWheels <= 6; ++reportWheels) {
            for (char separator : {'.', ','}) {
                ASSERT_EQ(FormatReport(results, reportWheels, separator),
                          LiteralReport(results, reportWheels, separator))
                    << "table " << table << ", wheel count " << reportWheels;
            }
        }
    }
}

// Written in blocks on several threads, the parts still come in the order of the lines: the same
// bytes for every thread count.
TEST(FormatReportInParts, GivesTheReportInWholeLinesOnEveryThreadCount) {
    TResultsTable table;
    table.Prepare(3);
    for (int32_t k = 1; k <= 70000; ++k) table.AppendRow(Row(k, {20, 80, 30, 0, 0}, 5.0f + k, k));
    const std::string literal = LiteralReport(table, 3, ',');
    for (unsigned threads : {1u, 2u, 5u, 0u}) {
        std::vector<std::string> parts;
        // The sink copies each part and takes no lock, so it relies on the parts being handed over
        // one at a time, whichever threads wrote them.
        FormatReportInParts(
            table, 3, ',', [&parts](std::string_view part) { parts.emplace_back(part); }, threads);
        ASSERT_GT(parts.size(), 1u) << threads << " threads";
        std::string whole;
        for (const std::string &part : parts) {
            EXPECT_TRUE(part.ends_with("\r\n")) << threads << " threads";
            whole += part;
        }
        EXPECT_EQ(whole, literal) << threads << " threads";
    }
    EXPECT_EQ(FormatReport(table, 3, ','), literal);
}
