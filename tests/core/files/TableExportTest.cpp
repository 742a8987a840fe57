// SPDX-License-Identifier: GPL-3.0-or-later
// The table for spreadsheets and scripts (CSV, JSON) and its printed pages (PDF): each is read back
// as its reader would read it and compared with the table's own texts.
#include "core/files/TableExport.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/files/PrintLayout.h"

namespace {

using TRecords = std::vector<std::vector<std::string>>;

// Builds a table without a computed task, so its exports hold the table's own columns and none of
// the trains' figures; ComputedTable further down is the counterpart with them.
TResultsTable TableOfRows(int wheelCount, const std::vector<TResultRow> &rows) {
    TResultsTable table;
    table.Prepare(wheelCount);
    for (const TResultRow &row : rows) table.AppendRow(row);
    return table;
}

// Rows whose texts need every kind of number the table shows: whole ratios, 15 digits, a negative
// deviation, a ratio small enough for the exponent notation.
std::vector<TResultRow> VariedRows() {
    // A row is its number, five wheels of which a table of three shows the first three, the ratio,
    // and the deviation in hundredths: 312.0 is shown as 3.12.
    return {
        {180, {32, 100, 34, 0, 0}, 4.125f, 312.0},
        {716, {34, 98, 32, 0, 0}, 3.88235282897949f, 294.0},
        {9, {20, 80, 30, 0, 0}, 4.0f, 0.0},
        {77, {21, 81, 31, 0, 0}, -0.000012345f, -1250.0},
    };
}

// Runs a writer with a sink that joins the parts in the order they arrive. The sink takes no lock,
// so a writer on several threads must still call it one call at a time.
std::string Written(const OutputWriter write, const TOutputSource &source) {
    std::string bytes;
    write(source, [&bytes](std::string_view part) { bytes += part; });
    return bytes;
}

// An RFC 4180 reader: quoted fields may hold separators, quotes (doubled) and line ends.
TRecords ReadCsv(std::string_view text, char separator) {
    // There is an open record from the start, and each CR LF outside quotes closes it and opens
    // the next. A well-formed text therefore ends with one empty record too many, which is taken
    // off at the end: "a,b" with its CR LF gives {a, b} and an empty one.
    TRecords records(1);
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // The doubled quote has to be looked for before the closing one. Inside quotes, two
            // quotes give one character and the second is skipped by ++i; taken singly, the first
            // would end the field.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == separator) {
            records.back().push_back(std::move(field));
            // A string that was moved from holds an unspecified value, so it is cleared before the
            // next field is gathered in it.
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            records.back().push_back(std::move(field));
            field.clear();
            records.emplace_back();
            ++i;
        } else {
            field += c;
        }
    }
    // Text after the last CR LF would leave a character in field or a finished field in the open
    // record; either one shows that the line end is missing.
    EXPECT_TRUE(field.empty() && records.back().empty()) << "the last line ends without CR LF";
    records.pop_back();
    return records;
}

// The expected content of an export, as records like those ReadCsv returns: the column names
// first, then the cell texts. Data rows count from 1 in the table, so row n of the table is also
// record n here.
TRecords TableTexts(const TResultsTable &table, char decimalSeparator) {
    TRecords records;
    records.push_back(ExportColumnNames(table));
    for (int row = 1; row <= table.DataRowCount(); ++row) {
        records.emplace_back();
        for (int col = 0; col < table.ColCount(); ++col) {
            records.back().push_back(table.CellText(col, row, decimalSeparator));
        }
    }
    return records;
}

// One locale for the CSV test: the decimal separator that goes into the export and the field
// separator that must come out of it. The name becomes the end of the test's name, so it has to be
// unique and made of letters, digits or underscores.
struct TSeparatorCase {
    const char *name;
    char decimalSeparator;
    char fieldSeparator;
};

class CsvInLocale : public testing::TestWithParam<TSeparatorCase> {};

}  // namespace

TEST(TableExport, ColumnNamesAreTheHeadersWithoutTheirIndent) {
    const std::vector<std::string> expected{"#", "Z1", "Z2", "I", "DI,%"};
    EXPECT_EQ(ExportColumnNames(TableOfRows(2, {})), expected);
}

// A spreadsheet of the locale reads every field back as the table shows it, with the separator
// that does not clash with the locale's decimal separator.
TEST_P(CsvInLocale, ReadsBackAsTheTableShowsIt) {
    const TSeparatorCase &c = GetParam();
    const TProjectValues project;
    const TResultsTable table = TableOfRows(3, VariedRows());
    const std::string csv = Written(FormatCsvInParts, {project, table, 3, c.decimalSeparator});
    // The file starts with the three bytes of the UTF-8 byte order mark, which ReadCsv does not
    // know and which substr(3) cuts off below. The check is an ASSERT because substr throws on a
    // text shorter than that.
    ASSERT_TRUE(csv.starts_with("\xEF\xBB\xBF"));
    EXPECT_EQ(CsvSeparator(c.decimalSeparator), c.fieldSeparator);
    EXPECT_EQ(ReadCsv(csv.substr(3), c.fieldSeparator), TableTexts(table, c.decimalSeparator));
}

INSTANTIATE_TEST_SUITE_P(Locales, CsvInLocale,
                         testing::Values(TSeparatorCase{"Point", '.', ','},
                                         TSeparatorCase{"Comma", ',', ';'}),
                         [](const testing::TestParamInfo<TSeparatorCase> &info) { return info.param.name; });

TEST(TableExport, CsvQuotesOnlyTheFieldsThatNeedIt) {
    const TProjectValues project;
    // The table is a temporary that lives to the end of this statement, so it is still there while
    // Written runs, whether the source refers to it or copies it.
    const std::string csv = Written(FormatCsvInParts, {project, TableOfRows(1, {}), 1, '.'});
    // With a decimal point the fields are separated by commas, so the comma in DI,% forces the
    // quotes. With a decimal comma the separator is a semicolon and the same header stands bare,
    // as the second case shows.
    EXPECT_EQ(csv, "\xEF\xBB\xBF#,Z1,I,\"DI,%\"\r\n");
    const std::string comma = Written(FormatCsvInParts, {project, TableOfRows(1, {}), 1, ','});
    EXPECT_EQ(comma, "\xEF\xBB\xBF#;Z1;I;DI,%\r\n");
}

TEST(TableExport, JsonHoldsTheTaskTheStatusAndEveryRowInTableOrder) {
    TProjectValues project;
    project.scheme = 4;
    // The ratio is kept as the text that was typed: it comes back from the JSON as the string
    // "4,5" with its comma, not as a number.
    project.ratioText = "4,5";
    project.depth = 15;
    project.nbh = false;
    const TResultsTable table = TableOfRows(3, VariedRows());
    const std::string text =
        Written(FormatJsonInParts, {project, table, 3, ',', {"Всего годных 4", "\"№\" 9"}});
    // The json is const, so operator[] adds no missing key as it would on a changeable one; it
    // requires the key to be there. The parse itself throws if the quotes inside the second status
    // text were not escaped.
    const nlohmann::json json = nlohmann::json::parse(text);
    EXPECT_EQ(json["task"]["Sch№"], 4);
    EXPECT_EQ(json["task"]["i"], "4,5");
    EXPECT_EQ(json["task"]["Depth"], 15);
    EXPECT_EQ(json["task"]["Nbh"], false);
    // the fifteen keys of a project, then the inputs of the figures and the search mode
    EXPECT_EQ(json["task"].size(), 19u);
    EXPECT_EQ(json["task"]["eta_external"], 0.98);
    EXPECT_EQ(json["task"]["eta_internal"], 0.99);
    EXPECT_EQ(json["task"]["module_mm"], 1.0);
    EXPECT_EQ(json["task"]["Exhaustive"], false);
    // A braced list of two plain strings makes a JSON array; nlohmann turns a list into an object
    // only when each element is itself a pair that starts with a string.
    EXPECT_EQ(json["status"], nlohmann::json({"Всего годных 4", "\"№\" 9"}));
    EXPECT_EQ(json["columns"], nlohmann::json(ExportColumnNames(table)));
    ASSERT_EQ(json["rows"].size(), 4u);
    EXPECT_EQ(json["rows"][1]["#"], 716);
    EXPECT_EQ(json["rows"][3]["Z3"], 31);
}

namespace {

// The digits of a number's text without its sign, its separator, its leading zeros and its exponent.
std::string SignificantDigits(const std::string &text) {
    // Without an exponent find_first_of gives npos and substr keeps the whole text. Zeros are
    // dropped only until the first other digit, so -0.000012345 and -1.2345E-5 both give 12345,
    // while zeros at the end stay: 4.0 gives 40 and 4 gives 4. A plain zero gives an empty text.
    std::string digits;
    for (char c : text.substr(0, text.find_first_of("eE"))) {
        if (c >= '0' && c <= '9' && !(digits.empty() && c == '0')) digits += c;
    }
    return digits;
}

}  // namespace

// Every number is the number of its cell's text, and is written with that text's digits.
TEST(TableExport, JsonNumbersRoundTripTheTableTexts) {
    const TProjectValues project;
    const TResultsTable table = TableOfRows(3, VariedRows());
    const std::string text = Written(FormatJsonInParts, {project, table, 3, '.'});
    const nlohmann::json rows = nlohmann::json::parse(text)["rows"];
    const std::vector<std::string> names = ExportColumnNames(table);
    for (int row = 1; row <= table.DataRowCount(); ++row) {
        for (int col = 0; col < table.ColCount(); ++col) {
            const std::string cell = table.CellText(col, row, '.');
            // The JSON array counts its rows from 0 and the table from 1. The column names are the
            // keys, so they have to differ from each other within a row.
            const nlohmann::json &number =
                rows[static_cast<size_t>(row - 1)][names[static_cast<size_t>(col)]];
            ASSERT_TRUE(number.is_number()) << cell;
            EXPECT_EQ(number.get<double>(), std::stod(cell)) << cell;
            // A decimal of up to 15 digits comes through a double unchanged, so the digits that
            // nlohmann prints for the number read can be compared with those of the cell.
            EXPECT_EQ(SignificantDigits(number.dump()), SignificantDigits(cell)) << cell;
        }
    }
}

// The numbers are the cells' texts byte for byte, the decimal point for the locale's separator: a
// ratio whose double would print with 17 digits (2.9032258987426758) keeps the cell's 15, a small
// one keeps the exponent notation.
TEST(TableExport, JsonWritesEachNumberAsItsCellText) {
    const TProjectValues project;
    std::vector<TResultRow> rows = VariedRows();
    rows.push_back({5, {31, 90, 29, 0, 0}, 2.90322589874268f, -7.0});
    // As a float 123456.789 is 123456.7890625, whose 13 digits fit into the cell's 15.
    rows.push_back({6, {17, 99, 41, 0, 0}, 123456.789f, 99999.0});
    const TResultsTable table = TableOfRows(3, rows);
    for (const char decimalSeparator : {'.', ','}) {
        const std::string text = Written(FormatJsonInParts, {project, table, 3, decimalSeparator});
        const std::vector<std::string> names = ExportColumnNames(table);
        for (int row = 1; row <= table.DataRowCount(); ++row) {
            std::string expected = "{";
            for (int col = 0; col < table.ColCount(); ++col) {
                if (col > 0) expected += ',';
                // The expected cell text is asked for with a point whatever separator the source
                // names, since JSON knows no decimal comma.
                expected += "\"" + names[static_cast<size_t>(col)] + "\":" + table.CellText(col, row, '.');
            }
            // The search text starts with a line end and closes with a comma and a line end, or
            // with the bracket of the list after the last row. That fixes one object to a line,
            // the order of its keys and the absence of blanks as well as the numbers.
            expected += row == table.DataRowCount() ? "}\n]" : "},\n";
            EXPECT_NE(text.find("\n" + expected), std::string::npos) << expected;
        }
        EXPECT_NE(text.find("\"I\":2.90322589874268,"), std::string::npos);
    }
}

TEST(TableExport, JsonOfATableWithoutRowsHasAnEmptyRowList) {
    const TProjectValues project;
    const nlohmann::json json =
        nlohmann::json::parse(Written(FormatJsonInParts, {project, TableOfRows(2, {}), 2, '.'}));
    // An empty list has to be told from a null: empty() is true for both, so the type is checked
    // first.
    EXPECT_TRUE(json["rows"].is_array());
    EXPECT_TRUE(json["rows"].empty());
}

namespace {

// A folder of its own for one test, created by the constructor and deleted with all its content by
// the destructor. The object must therefore outlive the last look at its files. File only joins
// the name to the path and creates nothing; with an empty name it gives the folder itself.
class TTemporaryFolder {
  public:
    TTemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "trobix-print-XXXXXX").string();
        // mkdtemp writes the chosen letters over the six X in place, so it needs the changeable
        // buffer of pattern, and only after the call does pattern hold the real path.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
        path_ = pattern;
    }
    ~TTemporaryFolder() { std::filesystem::remove_all(path_); }
    std::string File(const std::string &name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// Runs a command through the shell and returns what it wrote to its standard output. The exit
// status is not looked at and a pipe that cannot be opened gives an empty text, so a caller that
// wants the error messages has to join them with 2>&1.
std::string CommandOutput(const std::string &command) {
    std::string output;
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    for (size_t count; (count = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, count);
    pclose(pipe);
    return output;
}

}  // namespace

// A thousand rows at 56 a page make 18 A4 pages; the first shows the inputs, the status texts, the
// headers, the table's first row and its page number.
TEST(PrintLayout, ThousandRowsMakeEighteenPagesWithTheTaskOnTop) {
    std::vector<TResultRow> rows;
    // The numbers run from 1000, so page 1 with its 56 rows ends at 1055 and 1056 opens page 2. 17
    // full pages hold 952 rows and the last page the remaining 48. The deviation 125.0 is shown as
    // 1.25.
    for (int i = 0; i < 1000; ++i) rows.push_back({1000 + i, {20 + i % 50, 80, 30, 0, 0}, 4.25f, 125.0});
    const TResultsTable table = TableOfRows(3, rows);
    TProjectValues project;
    project.scheme = 2;
    project.ratioText = "4.25";
    const TOutputSource source{project, table, 3, '.', {"Всего годных 1000", ""}};
    EXPECT_EQ(PrintRowsPerPage(TPageGeometry{}), 56);
    ASSERT_EQ(PrintPageCount(source, TPageGeometry{}), 18);

    const TTemporaryFolder folder;
    const std::string pdf = folder.File("table.pdf");
    WriteOutputFile(pdf, *OutputFormatNamed("pdf"), source);
    const std::string text = CommandOutput("pdftotext -layout '" + pdf + "' -");
    // pdftotext ends each page with a form feed, so their count is the number of pages and the
    // text before the first one is page 1.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 18);
    const std::string first = text.substr(0, text.find('\f'));
    for (const char *expected : {"Sch№=2", "i=4.25", "Depth=12", "Всего годных 1000", "DI,%", "1000", "1055",
                                 "4.25", "1.25", "Страница 1 из 18"}) {
        EXPECT_NE(first.find(expected), std::string::npos) << expected << " not on page 1:\n" << first;
    }
    EXPECT_EQ(first.find("1056"), std::string::npos) << "the 57th row is on page 2";
}

namespace {

// A table of many rows with texts of every width in each column.
TResultsTable ManyRowTable(int rowCount) {
    std::vector<TResultRow> rows;
    for (int i = 0; i < rowCount; ++i) {
        // The numbers grow by 37 and so differ from row to row, and the other columns run through
        // cycles of different lengths: the first wheel from 17 to 399, the second from 9 to 99,
        // the ratio from 1 down to 1/13.
        rows.push_back({1 + i * 37,
                        {17 + i % 383, 9 + i % 91, 100 + i % 7, 0, 0},
                        1.0f / (1 + i % 13),
                        (i % 19) * 5.25});
    }
    return TableOfRows(3, rows);
}

// A word and its box on the page. The y values grow downwards, so yMin is the upper edge; the
// layout's positions are compared with them directly.
struct TWordBox {
    std::string text;
    double xMin, yMin, xMax, yMax;
};

// The words of a PDF's first page with their boxes, as pdftotext -bbox gives them.
std::vector<TWordBox> FirstPageWords(const std::string &pdf) {
    const std::string html = CommandOutput("pdftotext -bbox -f 1 -l 1 '" + pdf + "' -");
    std::vector<TWordBox> words;
    for (size_t at = html.find("<word "); at != std::string::npos; at = html.find("<word ", at + 1)) {
        TWordBox box{};
        // sscanf returns how many numbers it has read; an element without all four is passed over,
        // so box is used only when it is completely filled.
        if (std::sscanf(html.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">",
                        &box.xMin, &box.yMin, &box.xMax, &box.yMax) != 4)
            continue;
        // The word stands between the end of its opening tag and the next tag. Entities such as
        // &amp; are not turned back, which does not matter for headers and numbers.
        const size_t begin = html.find('>', at) + 1;
        box.text = html.substr(begin, html.find('<', begin) - begin);
        words.push_back(box);
    }
    return words;
}

}  // namespace

// Every header and cell stands where the layout puts it: right-aligned texts end at their column's
// edge, on their line.
TEST(PrintLayout, EveryCellOfThePdfStandsAtItsPlace) {
    const TResultsTable table = ManyRowTable(60);
    const TProjectValues project;
    const TOutputSource source{project, table, 3, ',', {"Всего годных 60", ""}};
    const TTemporaryFolder folder;
    const std::string pdf = folder.File("table.pdf");
    WriteOutputFile(pdf, *OutputFormatNamed("pdf"), source);
    const std::vector<TWordBox> words = FirstPageWords(pdf);
    ASSERT_FALSE(words.empty());
    int checked = 0;
    for (const TPrintText &text : LayOutPrintPage(source, TPageGeometry{}, 0)) {
        // Only the right-aligned texts are compared. A status text holds blanks and comes back
        // from pdftotext as several words, which would not match as one.
        if (text.align != PrintAlign::Right) continue;
        const bool found = std::any_of(words.begin(), words.end(), [&](const TWordBox &word) {
            // The right edge must agree within 0.05, and the layout's y must lie inside the height
            // of the word's box. The text alone would not do, since the same number can stand in
            // many cells.
            return word.text == text.text && std::abs(word.xMax - text.x) < 0.05 && word.yMin < text.y &&
                   text.y < word.yMax;
        });
        EXPECT_TRUE(found) << '"' << text.text << "\" not ending at " << text.x << ", " << text.y;
        ++checked;
    }
    // Six columns, each with its header and 56 rows, make 342 texts. The table's 60 rows fill page
    // 1, and the count keeps the loop from passing on a layout that gives too few texts.
    EXPECT_EQ(checked, 6 * (1 + PrintRowsPerPage(TPageGeometry{})));
}

// The pages are laid out on several threads at once, in rounds: the file's bytes are those one
// thread writes (60 pages: several rounds of three threads, the last one short).
TEST(PrintLayout, ThePdfIsTheSameOnAnyNumberOfThreads) {
    const TResultsTable table = ManyRowTable(60 * PrintRowsPerPage(TPageGeometry{}));
    const TProjectValues project;
    std::vector<std::string> files;
    for (const unsigned threads : {1u, 3u, 16u}) {
        TOutputSource source{project, table, 3, '.', {"Всего годных", ""}};
        source.threads = threads;
        std::string bytes;
        FormatPdfInParts(source, [&bytes](std::string_view part) { bytes += part; });
        files.push_back(std::move(bytes));
    }
    ASSERT_EQ(PrintPageCount(TOutputSource{project, table, 3, '.'}, TPageGeometry{}), 60);
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole PDFs. Equal bytes also
    // mean that nothing which changes between runs, such as a time of writing, may go into the
    // file.
    EXPECT_TRUE(files[0] == files[1]) << "3 threads";
    EXPECT_TRUE(files[0] == files[2]) << "16 threads";
}

// A reader finds every object where the file's cross-reference table says (pdftotext reads every
// page and font without a word of repair), and both fonts are embedded as subsets with the map back
// to the characters.
TEST(PrintLayout, ThePdfReadsWithoutRepairAndEmbedsItsFonts) {
    const TResultsTable table = ManyRowTable(100);
    const TProjectValues project;
    const TOutputSource source{project, table, 3, '.', {"Всего годных 100", ""}};
    const TTemporaryFolder folder;
    const std::string pdf = folder.File("table.pdf");
    WriteOutputFile(pdf, *OutputFormatNamed("pdf"), source);
    // The text goes to /dev/null and the error output into the pipe, so what is left to read is
    // only pdftotext's complaints.
    EXPECT_EQ(CommandOutput("pdftotext '" + pdf + "' /dev/null 2>&1"), "");
    const std::string fonts = CommandOutput("pdffonts '" + pdf + "'");
    // The plus sign ends the tag that marks an embedded subset. The blank after each name keeps
    // the search for the regular font from stopping at the bold one, whose name begins the same
    // way.
    for (const char *name : {"+DejaVuSansMono ", "+DejaVuSansMono-Bold "}) {
        const size_t line = fonts.find(name);
        ASSERT_NE(line, std::string::npos) << name << " not in\n" << fonts;
        const std::string row = fonts.substr(line, fonts.find('\n', line) - line);
        EXPECT_NE(row.find(" yes yes yes "), std::string::npos)
            << "embedded, a subset, with its characters: " << row;
    }
}

// A progress that asks to stop ends the PDF there: nothing is written over the earlier file.
TEST(PrintLayout, AStoppedPdfLeavesTheEarlierFileWhole) {
    const TResultsTable table = ManyRowTable(10 * PrintRowsPerPage(TPageGeometry{}));
    const TProjectValues project;
    const TTemporaryFolder folder;
    const std::string pdf = folder.File("table.pdf");
    {
        // The stream has a block of its own so that it is closed, and its text on disk, before the
        // PDF is written to the same path.
        std::ofstream earlier(pdf, std::ios::binary);
        earlier << "the earlier file";
    }
    std::vector<int> told;
    TOutputSource source{project, table, 3, '.', {}};
    source.progress = [&told](int done, int) {
        told.push_back(done);
        // The answer is true for pages 1 and 2 and false for page 3, so told must end at 3
        // although ten pages are due: after the refusal progress is not called again.
        return done < 3;
    };
    EXPECT_THROW(WriteOutputFile(pdf, *OutputFormatNamed("pdf"), source), TOutputStopped);
    EXPECT_EQ(told, (std::vector<int>{1, 2, 3}));
    std::ifstream file(pdf, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "the earlier file");
    // An empty name gives the folder itself, and a single entry in it means that no half-written
    // file stands beside the earlier one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.File("")), {}), 1);
}

// Ctrl+C while a long PDF is written leaves the earlier file as it was and nothing beside it.
TEST(PrintLayout, AnInterruptedPdfLeavesTheEarlierFileWhole) {
    // 3000 rows at 56 a page make 54 pages, so the export still has work left when the child stops
    // at page 40.
    const TResultsTable table = ManyRowTable(3000);
    const TProjectValues project;
    const TTemporaryFolder folder;
    const std::string pdf = folder.File("table.pdf");
    {
        std::ofstream earlier(pdf, std::ios::binary);
        earlier << "the earlier file";
    }
    // The pipe tells the parent when the child is in the middle of the writing, so the interrupt
    // is not timed by a guess.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        TOutputSource source{project, table, 3, '.', {}};
        source.progress = [&ready](int done, int) {
            if (done < 40) return true;
            const char byte = 'r';
            if (write(ready[1], &byte, 1) != 1) std::_Exit(3);
            // The child stays in this call of progress until the signal ends it. pause returns
            // when a handler has returned, hence the loop.
            for (;;) pause();
        };
        WriteOutputFile(pdf, *OutputFormatNamed("pdf"), source);
        // _Exit leaves without destructors or exit handlers. A normal end of the child would
        // delete the folder that the parent still has to look at.
        std::_Exit(4);  // the interrupt did not come
    }
    // The parent has to close its own writing end before it reads. Otherwise a child that ended
    // early would leave the pipe open, and read would wait for ever instead of returning 0.
    close(ready[1]);
    char byte = 0;
    const bool midWrite = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    // The signal is sent only after the child's byte has come. If fork had failed, child would be
    // -1, and kill with -1 signals all the processes it may reach; but then no byte comes either.
    if (midWrite) kill(child, SIGINT);
    int status = 0;
    // The child is waited for before the first ASSERT, which could leave the test and with it an
    // unreaped process.
    waitpid(child, &status, 0);
    ASSERT_TRUE(midWrite);
    // The child must have died of SIGINT itself, not ended with an exit code: code that catches
    // the signal to clean up has to pass it on afterwards.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << "child status " << status;
    std::ifstream file(pdf, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "the earlier file");
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(std::filesystem::path(pdf).parent_path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"table.pdf"});
}

// ---- The trains' figures ----

namespace {

// A table computed for a task: its figures follow its own columns.
TResultsTable ComputedTable(int scheme, int wheelCount, const std::vector<TResultRow> &rows,
                            int32_t moduleMm) {
    TTask task;
    task.scheme = scheme;
    task.wheelCount = static_cast<uint8_t>(wheelCount);
    // The module is given in thousandths of a millimetre: 2000 is 2 mm, which turns a diameter of
    // 175 modules into the 350.00 mm expected below.
    task.moduleMm = moduleMm;
    TResultsTable table;
    table.Prepare(wheelCount);
    table.SetComputedTask(task);
    for (const TResultRow &row : rows) table.AppendRow(row);
    return table;
}

// The row counts from 1, and the table must have a computed task, because the result of RowFigures
// is used without asking whether it holds anything.
TTrainFigures FiguresOf(const TResultsTable &table, int row) { return *table.RowFigures(row); }

}  // namespace

TEST(TableExport, CsvCarriesTheFiguresAfterTheTablesColumnsAndReadsBack) {
    const TProjectValues project;
    const TResultsTable table = ComputedTable(
        9, 4, {{5, {42, 63, 37, 55, 0}, 2.5f, 0.0}, {6, {51, 78, 31, 25, 0}, 2.53f, 120.0}}, 2000);
    for (const char decimalSeparator : {'.', ','}) {
        const std::string text = Written(FormatCsvInParts, {project, table, 4, decimalSeparator});
        const TRecords records = ReadCsv(std::string_view(text).substr(3), CsvSeparator(decimalSeparator));
        ASSERT_EQ(records.size(), 3u);
        const std::vector<std::string> expectedNames{"#",
                                                     "Z1",
                                                     "Z2",
                                                     "Z3",
                                                     "Z4",
                                                     "I",
                                                     "DI,%",
                                                     "efficiency",
                                                     "self_locking",
                                                     "diameter_modules",
                                                     "diameter_mm",
                                                     "centre_distance_mm_1",
                                                     "centre_distance_mm_2",
                                                     "common_factor",
                                                     "satellite_speed",
                                                     "tip_clearance_modules",
                                                     "tip_clearance_mm"};
        EXPECT_EQ(records[0], expectedNames);
        for (int row = 1; row <= 2; ++row) {
            const std::vector<std::string> &fields = records[static_cast<size_t>(row)];
            ASSERT_EQ(fields.size(), expectedNames.size());
            const TTrainFigures figures = FiguresOf(table, row);
            // Turns a field back into a number. The locale's separator becomes a point first,
            // since std::stod in the C locale would stop at a comma and read 2,53 as 2.
            const auto number = [&](size_t field) {
                std::string digits = fields[field];
                std::replace(digits.begin(), digits.end(), decimalSeparator, '.');
                return std::stod(digits);
            };
            // Each tolerance is half a unit of the last decimal written: 5e-5 for four decimals,
            // 5e-4 for three, 0.005 for two and 0.05 for one. A figure written with fewer decimals
            // would fail here.
            EXPECT_NEAR(number(7), static_cast<double>(figures.balance.efficiency), 5e-5);
            EXPECT_EQ(fields[8], "0");
            EXPECT_NEAR(number(9), static_cast<double>(figures.diameterModules), 0.05);
            EXPECT_NEAR(number(10), static_cast<double>(figures.diameterMm), 0.005);
            EXPECT_NEAR(number(11), static_cast<double>(figures.centreDistanceMm[0]), 5e-4);
            EXPECT_NEAR(number(12), static_cast<double>(figures.centreDistanceMm[1]), 5e-4);
            EXPECT_EQ(number(13), figures.commonFactor);
            EXPECT_NEAR(number(14), static_cast<double>(figures.balance.satelliteSpeed), 5e-5);
            EXPECT_NEAR(number(15), static_cast<double>(*figures.tipClearanceModules), 0.005);
            EXPECT_NEAR(number(16), static_cast<double>(*figures.tipClearanceMm), 0.005);
        }
        // 175 and 130 modules across at a module of 2 mm
        EXPECT_EQ(records[1][10], decimalSeparator == '.' ? "350.00" : "350,00");
        EXPECT_EQ(records[2][10], decimalSeparator == '.' ? "260.00" : "260,00");
    }
}

TEST(TableExport, JsonCarriesTheFiguresUnderTheirNamesAndReadsBack) {
    const TProjectValues project;
    // scheme 5 with i0 = 0.98 locks itself; one satellite has no neighbour to clear
    const TResultsTable table = ComputedTable(5, 4, {{7, {20, 49, 20, 50, 0}, 0.02f, 0.0}}, 1000);
    // The source asks for a decimal comma, yet the text must parse: the figures too are written
    // with a point in JSON.
    const nlohmann::json json = nlohmann::json::parse(Written(FormatJsonInParts, {project, table, 4, ','}));
    const std::vector<std::string> columns{"#",
                                           "Z1",
                                           "Z2",
                                           "Z3",
                                           "Z4",
                                           "I",
                                           "DI,%",
                                           "efficiency",
                                           "self_locking",
                                           "diameter_modules",
                                           "diameter_mm",
                                           "centre_distance_mm",
                                           "common_factor",
                                           "satellite_speed",
                                           "tip_clearance_modules",
                                           "tip_clearance_mm"};
    EXPECT_EQ(json["columns"], nlohmann::json(columns));
    const nlohmann::json &row = json["rows"][0];
    const TTrainFigures figures = FiguresOf(table, 1);
    EXPECT_EQ(row["efficiency"], 0);
    EXPECT_EQ(row["self_locking"], true);
    EXPECT_NEAR(row["diameter_modules"].get<double>(), static_cast<double>(figures.diameterModules), 0.05);
    ASSERT_EQ(row["centre_distance_mm"].size(), 2u);
    // At a module of 1 mm the distances are half the sums of two pairs of wheels: (20 + 20) / 2 =
    // 20 and (49 + 50) / 2 = 49.5. JSON holds them as one list, where the CSV has a numbered
    // column for each.
    EXPECT_EQ(row["centre_distance_mm"][0], 20.0);
    EXPECT_EQ(row["centre_distance_mm"][1], 49.5);
    EXPECT_EQ(row["common_factor"], 20);
    EXPECT_NEAR(row["satellite_speed"].get<double>(), static_cast<double>(figures.balance.satelliteSpeed),
                5e-5);
    EXPECT_TRUE(row["tip_clearance_modules"].is_number());
}

// The rows are written in blocks on several threads: however many, the bytes are those of one,
// each row once and in the table's order, whether the last block is full or not.
TEST(TableExport, EveryThreadCountWritesTheSameBytes) {
    const TProjectValues project;
    // 8195 is twice 4096 and three more, so blocks whose size is a larger power of two up to 4096
    // come out full with the first count and leave three rows over with the second.
    for (const int rowCount : {4096, 8195}) {
        std::vector<TResultRow> rows;
        for (int k = 0; k < rowCount; ++k) {
            const int z1 = 17 + k % 61;
            const int z3 = 18 + k % 37;
            // The second wheel is the first plus twice the third, as in 20, 80, 30, so that the
            // wheels fit around one axis: the first row has 17, 53 and 18.
            rows.push_back({k + 1, {z1, z1 + 2 * z3, z3, 0, 0}, 2.5f + static_cast<float>(k % 7), 0.0});
        }
        const TResultsTable table = ComputedTable(1, 3, rows, 1000);
        const auto writtenOn = [&](OutputWriter write, unsigned threads) {
            TOutputSource source{project, table, 3, ',', {"Всего годных"}};
            source.threads = threads;
            return Written(write, source);
        };
        for (const OutputWriter write : {FormatCsvInParts, FormatJsonInParts}) {
            const std::string single = writtenOn(write, 1);
            for (const unsigned threads : {2u, 5u, 0u})
                EXPECT_EQ(writtenOn(write, threads), single)
                    << rowCount << " rows, " << threads << " threads";
            // The reader is chosen by comparing the function pointers. The source has a decimal
            // comma, so the CSV is cut at semicolons, and its header makes one record more than
            // there are rows.
            if (write == FormatCsvInParts) {
                const TRecords records = ReadCsv(std::string_view(single).substr(3), ';');
                ASSERT_EQ(records.size(), static_cast<size_t>(rowCount) + 1);
                EXPECT_EQ(records.back()[0], std::to_string(rowCount));
            } else {
                const nlohmann::json json = nlohmann::json::parse(single);
                ASSERT_EQ(json["rows"].size(), static_cast<size_t>(rowCount));
                EXPECT_EQ(json["rows"].back()["#"], rowCount);
            }
        }
    }
}

// A sink that fails (a full disk) ends the export on every thread: its error reaches the caller and
// nothing waits for a block that will never be handed on.
TEST(TableExport, AFailingSinkEndsTheWritersAndGivesItsError) {
    const TProjectValues project;
    std::vector<TResultRow> rows;
    for (int k = 0; k < 20000; ++k) rows.push_back({k + 1, {20 + k % 50, 100, 40, 0, 0}, 6.0f, 0.0});
    const TResultsTable table = ComputedTable(1, 3, rows, 1000);
    for (const OutputWriter write : {FormatCsvInParts, FormatJsonInParts}) {
        for (const unsigned threads : {1u, 4u}) {
            TOutputSource source{project, table, 3, '.', {}};
            source.threads = threads;
            int parts = 0;
            const auto failing = [&parts](std::string_view) {
                // Only the third call throws. A fourth would be counted without an error, so parts
                // staying at 3 shows that the sink is not called again after its failure.
                if (++parts == 3) throw std::runtime_error("disk full");
            };
            EXPECT_THROW(write(source, failing), std::runtime_error) << threads << " threads";
            EXPECT_EQ(parts, 3);
        }
    }
}

TEST(TableExport, FiguresThatATrainHasNotAreEmptyInCsvAndNullInJson) {
    TProjectValues project;
    TTask task;
    task.scheme = 1;
    task.wheelCount = 3;
    // With a single satellite there is no neighbour whose tips could come near, so the train has
    // no tip clearance.
    task.nw = 1;
    TResultsTable table;
    table.Prepare(3);
    table.SetComputedTask(task);
    table.AppendRow({3, {20, 80, 30, 0, 0}, 5.0f, 0.0});
    const nlohmann::json json = nlohmann::json::parse(Written(FormatJsonInParts, {project, table, 3, '.'}));
    EXPECT_TRUE(json["rows"][0]["tip_clearance_modules"].is_null());
    EXPECT_TRUE(json["rows"][0]["tip_clearance_mm"].is_null());
    const TRecords records =
        ReadCsv(std::string_view(Written(FormatCsvInParts, {project, table, 3, '.'})).substr(3), ',');
    EXPECT_EQ(records[1].back(), "");
    // The last two columns are the clearance in millimetres and, before it, in modules. Both
    // fields are there but empty, so the row keeps as many fields as the header.
    EXPECT_EQ(records[1][records[1].size() - 2], "");
}

TEST(TableExport, ATableWithoutAComputedTaskHasNoFigures) {
    const TProjectValues project;
    const TResultsTable table = TableOfRows(3, VariedRows());
    const std::string csv = Written(FormatCsvInParts, {project, table, 3, '.'});
    // The text goes from DI,% straight to the line end, so no figure column follows. The escape
    // \xBF ends before # only because # is no hexadecimal digit; a letter from A to F there would
    // be read as part of it.
    EXPECT_TRUE(csv.starts_with("\xEF\xBB\xBF#,Z1,Z2,Z3,I,\"DI,%\"\r\n"));
}
