// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/ProjectFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/files/KeyCase.h"
#include "core/task/TaskControls.h"
#include "core/text/TrobixError.h"
#include "tests/support/ErrorText.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// The exact bytes of a file's first fifteen lines, in the writer's key order with CR LF ends. \xB9
// is the one-byte Windows-1251 form of №. Since the first line of a key wins, a test overrides a
// value by putting its own line in front of this text.
const std::string kStartValuesScheme1 =
    "Sch\xB9=1\r\nMdl=0\r\ni=4\r\ndi=4\r\nDepth=12\r\nnw=3\r\nInZ=1\r\nOutZ=1\r\nZmax=100\r\nComAx=1\r\n"
    "Nbh=1\r\nZaz=8\r\nAssembly=1\r\nAssTol=4\r\nZSetModeNew=0\r\n";
// The inputs of the trains' figures follow the fifteen keys.
const std::string kFiguresStartLines = "eta_external=0.980\r\neta_internal=0.990\r\nmodule_mm=1.000\r\n";
// The whole file as the writer makes it for scheme 1 with the LPτ run: 15 + 3 = 18 lines. An
// Exhaustive line would come after these.
const std::string kStartFileScheme1 = kStartValuesScheme1 + kFiguresStartLines;

// Records the loader's calls in order, as "key value".
class TRecordingControls : public IProjectControls {
  public:
    // A call is added as soon as it arrives and none is taken back, so the size also tells how far
    // the loader got before an error.
    std::vector<std::string> calls;

    void ApplyScheme(int32_t n) override { Add("Sch", n); }
    void ApplyMdl(bool checked) override { Add("Mdl", checked); }
    // The ratio reaches the controls as the text of the file, not as a number, so it bypasses Add;
    // "5,5" is recorded as "i 5,5" with its comma.
    void ApplyRatioText(const std::string &text) override { calls.push_back("i " + text); }
    void ApplyDi(int32_t value) override { Add("di", value); }
    void ApplyDepth(int32_t value) override { Add("Depth", value); }
    void ApplyNw(int32_t value) override { Add("nw", value); }
    void ApplyInZ(bool checked) override { Add("InZ", checked); }
    void ApplyOutZ(bool checked) override { Add("OutZ", checked); }
    void ApplyZmax(int32_t value) override { Add("Zmax", value); }
    void ApplyComAx(bool checked) override { Add("ComAx", checked); }
    void ApplyNbh(bool checked) override { Add("Nbh", checked); }
    void ApplyZaz(int32_t value) override { Add("Zaz", value); }
    void ApplyAssembly(bool checked) override { Add("Assembly", checked); }
    void ApplyAssTol(int32_t position) override { Add("AssTol", position); }
    void ApplyZSetModeNew(bool checked) override { Add("ZSetModeNew", checked); }
    // The figures' inputs arrive as whole thousandths: 0.980 in the file is recorded as
    // "eta_external 980".
    void ApplyEtaExternal(int32_t thousandths) override { Add("eta_external", thousandths); }
    void ApplyEtaInternal(int32_t thousandths) override { Add("eta_internal", thousandths); }
    void ApplyModule(int32_t thousandths) override { Add("module_mm", thousandths); }
    void ApplyExhaustive(bool checked) override { Add("Exhaustive", checked); }

  private:
    // A bool argument converts to 1 or 0 here, so a checked box is recorded as "Mdl 1" and shares
    // the form of the numbers.
    void Add(const std::string &key, int32_t value) { calls.push_back(key + " " + std::to_string(value)); }
};

// Reads the bytes into fresh controls, so what the file leaves alone still has its start value. An
// error of the loader is thrown on to the caller; tests of errors call ApplyProject themselves to
// keep the controls in view.
TTaskControls Loaded(const std::string &bytes) {
    TTaskControls controls;
    ApplyProject(TProjectLines::FromBytes(bytes), controls);
    return controls;
}

// Takes the values from real controls instead of a bare TProjectValues, so the start values and
// whatever choosing the scheme changes are both in them.
TProjectValues StartValuesWithScheme(int scheme) {
    TTaskControls controls;
    controls.SetSchemeItem(scheme);
    return controls.ProjectValues();
}

}  // namespace

// --- Writing ---------------------------------------------------------------------------------------

TEST(FormatProject, StartValuesWithScheme1GiveTheFifteenLinesInWindows1251ThenTheFiguresInputs) {
    // Comparing the whole string makes key order, line ends, the byte of № and the number of
    // decimals all part of the file format that must not drift.
    EXPECT_EQ(FormatProject(StartValuesWithScheme(1)), kStartFileScheme1);
}

TEST(FormatProject, FiguresInputsAreWrittenWithThreeDecimalsAndAFullStop) {
    // The three values are held in thousandths, so 905 must be written as 0.905 with its leading
    // zero and 12500 as 12.500.
    TProjectValues values = StartValuesWithScheme(1);
    values.etaExternal = 1000;
    values.etaInternal = 905;
    values.moduleMm = 12500;
    EXPECT_TRUE(
        FormatProject(values).ends_with("eta_external=1.000\r\neta_internal=0.905\r\nmodule_mm=12.500\r\n"));
}

TEST(FormatProject, EmptyRatioTextLeavesOutTheLineOfI) {
    TProjectValues values = StartValuesWithScheme(1);
    values.ratioText.clear();
    const std::string text = FormatProject(values);
    // The line break in the pattern ties it to the start of a line; a bare "i=" would also be
    // found inside "di=4".
    EXPECT_EQ(text.find("\ni="), std::string::npos);
    // The eighteen lines of the start file less the one of i.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 17);
    EXPECT_TRUE(text.starts_with("Sch\xB9=1\r\nMdl=0\r\ndi=4\r\n"));
}

// The writer does not limit anything; values are brought into their ranges when a file is read.
// Zmax=500 is therefore written as it is, and a loader turns it into 400.
TEST(FormatProject, ValuesAreWrittenAsHeldEvenOutsideTheirRanges) {
    TProjectValues values;
    values.scheme = -1;
    values.mdl = true;
    values.zmax = 500;
    values.di = -7;
    values.ratioText = "12,5";
    const std::string text = FormatProject(values);
    EXPECT_TRUE(text.starts_with("Sch\xB9=-1\r\nMdl=1\r\ni=12,5\r\ndi=-7\r\n"));
    EXPECT_NE(text.find("\r\nZmax=500\r\n"), std::string::npos);
}

TEST(FormatProject, RatioTextIsConvertedToWindows1251) {
    TProjectValues values;
    // The text is held as UTF-8 and becomes one byte per character in the file. A character
    // replaced by a question mark is lost, so such a ratio does not read back as it was typed.
    values.ratioText = "4 ÷ Ж€";  // ÷ has no Windows-1251 form; Ж is 0xC6, € is 0x88
    EXPECT_NE(FormatProject(values).find("\r\ni=4 ? \xC6\x88\r\n"), std::string::npos);
}

// --- Reading the lines -----------------------------------------------------------------------------

TEST(ProjectLines, KeysIgnoreLetterCaseAndTheFirstLineWins) {
    // The last line is Ключ=а in Windows-1251. The bytes are not valid UTF-8, which is what lets
    // the reader tell the encoding; the lookups below pass their keys in UTF-8 and still match.
    const TProjectLines lines =
        TProjectLines::FromBytes("DEPTH=7\r\ndepth=9\r\nsCH\xB9=3\r\n\xCA\xEB\xFE\xF7=\xE0\r\n");
    EXPECT_EQ(lines.Find("Depth"), "7");
    EXPECT_EQ(lines.Find("Sch№"), "3");
    EXPECT_EQ(lines.Find("кЛЮЧ"), "а");
    EXPECT_EQ(lines.Find("Zmax"), std::nullopt);
    // The same rule in a UTF-8 file: both lines fold to one key, and the value of the earlier line
    // is kept.
    EXPECT_EQ(TProjectLines::FromBytes("КЛЮЧ=1\nключ=2\n").Find("Ключ"), "1");
}

TEST(ProjectLines, TheKeyEndsAtTheFirstEqualsSignAndBlanksBelongToKeyAndValue) {
    // No blank is trimmed on either side. "di = 5" therefore belongs to the key "di " and a lookup
    // of "di" finds nothing, while "nw=a=b" is split once and keeps the second sign in its value.
    // A line without the sign gives no entry.
    const TProjectLines lines =
        TProjectLines::FromBytes("di = 5\nZaz= 9 \nnw=a=b\nno separator\n=empty key\n");
    EXPECT_EQ(lines.Find("di"), std::nullopt);
    EXPECT_EQ(lines.Find("di "), " 5");
    EXPECT_EQ(lines.Find("Zaz"), " 9 ");
    EXPECT_EQ(lines.Find("nw"), "a=b");
    EXPECT_EQ(lines.Find("no separator"), std::nullopt);
    EXPECT_EQ(lines.Find(""), "empty key");
}

TEST(ProjectLines, LineEndsMayBeCrLfCrOrLf) {
    // CR LF must count as one end, while the LF CR after d=4 is two ends with an empty line
    // between them, which does no harm. The last line needs no end at all.
    const TProjectLines lines = TProjectLines::FromBytes("a=1\r\nb=2\rc=3\nd=4\n\re=5");
    EXPECT_EQ(lines.Find("a"), "1");
    EXPECT_EQ(lines.Find("b"), "2");
    EXPECT_EQ(lines.Find("c"), "3");
    EXPECT_EQ(lines.Find("d"), "4");
    EXPECT_EQ(lines.Find("e"), "5");
}

TEST(ProjectLines, Windows1251AndUtf8FilesReadTheSame) {
    // A lone \xB9 cannot begin a UTF-8 character, so this file is taken as Windows-1251.
    const TProjectLines cp1251 = TProjectLines::FromBytes("Sch\xB9=4\r\ni=\xC6\r\n");
    const TProjectLines utf8 = TProjectLines::FromBytes("Sch№=4\r\ni=Ж\r\n");
    // The three bytes in front are the UTF-8 byte order mark. If they stayed in the text they
    // would become part of the first key, and Sch№ would not be found.
    const TProjectLines utf8WithMark = TProjectLines::FromBytes("\xEF\xBB\xBFSch№=4\r\ni=Ж\r\n");
    for (const TProjectLines *lines : {&cp1251, &utf8, &utf8WithMark}) {
        EXPECT_EQ(lines->Find("Sch№"), "4");
        EXPECT_EQ(lines->Find("i"), "Ж");
    }
}

TEST(KeyCase, FoldsLatinGreekAndCyrillicCapitalsOnly) {
    EXPECT_EQ(FoldKeyCase("ZSetModeNew"), "zsetmodenew");
    EXPECT_EQ(FoldKeyCase("SCH№"), "sch№");
    // Cyrillic capitals do not lie at one distance from their small letters: Я is 32 code points
    // away, Ё is 80 and Ґ is 1, so a single offset would not do.
    EXPECT_EQ(FoldKeyCase("ЁЖЯЂІҐ"), "ёжяђіґ");
    // The sign × lies among the Latin capitals in Unicode, 32 below ÷. It has to be left out of
    // the range, or the fold would turn one sign into the other.
    EXPECT_EQ(FoldKeyCase("ÀÖ×ΔΣ"), "àö×δσ");
    EXPECT_EQ(FoldKeyCase("\xB9x\xFF"), "\xB9x\xFF");  // not UTF-8: kept
    EXPECT_EQ(FoldKeyCase("\xC1\x81"), "\xC1\x81");    // an overlong 'A' is no letter: kept
}

// --- Applying --------------------------------------------------------------------------------------

TEST(ApplyProject, AppliesTheKeysInTheLoadersOrderWhateverTheFileOrder) {
    // The file lists its keys backwards with an unknown one among them. The calls must still come
    // in the loader's order, because a scheme can change nw and Mdl and so has to be applied
    // before them; the unknown key causes no call.
    TRecordingControls controls;
    ApplyProject(
        TProjectLines::FromBytes("ZSetModeNew=1\nAssTol=5\nAssembly=0\nZaz=6\nNbh=0\nComAx=0\nZmax=90\n"
                                 "OutZ=0\nInZ=0\nnw=2\nDepth=10\ndi=3\ni=5,5\nMdl=1\nforeign=1\nSch\xB9=2\n"),
        controls);
    const std::vector<std::string> expected{"Sch 2", "Mdl 1", "i 5,5", "di 3", "Depth 10", "nw 2", "InZ 0",
                                            "OutZ 0", "Zmax 90", "ComAx 0", "Nbh 0", "Zaz 6", "Assembly 0",
                                            "AssTol 5", "ZSetModeNew 1",
                                            // missing: their start values
                                            "eta_external 980", "eta_internal 990", "module_mm 1000",
                                            "Exhaustive 0"};
    EXPECT_EQ(controls.calls, expected);
}

// The search mode's line comes after the fifteen others, only when the mode is on; a file without it
// (every file written before the mode existed) means the LPτ run.
TEST(ProjectFile, KeepsTheSearchModeInALineAfterTheOthers) {
    TProjectValues values = StartValuesWithScheme(4);
    const std::string lpTau = FormatProject(values);
    EXPECT_EQ(lpTau.find("Exhaustive"), std::string::npos);
    values.exhaustive = true;
    const std::string exhaustive = FormatProject(values);
    EXPECT_EQ(exhaustive, lpTau + "Exhaustive=1\r\n");
    EXPECT_TRUE(Loaded(exhaustive).Task().exhaustive);
    EXPECT_FALSE(Loaded(lpTau).Task().exhaustive);
    // The value follows the rule of the check boxes: an even number such as 2 means off, an odd
    // one such as -1 means on. The text in front has no such line, so the appended one is the
    // first of its key.
    EXPECT_FALSE(Loaded(lpTau + "exhaustive=2\r\n").Task().exhaustive);
    EXPECT_TRUE(Loaded(lpTau + "EXHAUSTIVE=-1\r\n").Task().exhaustive);
    TTaskControls controls;
    // A missing line is allowed for this key, but a line that is there must hold an integer.
    EXPECT_THROW(ApplyProject(TProjectLines::FromBytes(lpTau + "Exhaustive=yes\r\n"), controls), TrobixError);
}

// A missing integer key is read as empty text, hence the '' in the message. Reading stops at the
// first bad key in the loader's order, and the calls made before it stand: controls may be left
// partly loaded.
TEST(ApplyProject, MissingOrNonIntegerKeyStopsReadingWithTheConversionError) {
    struct TCase {
        std::string file;
        std::string error;
        size_t appliedCalls;
    };
    // Three good keys, so a case that fails at di has made 3 calls and one that fails at Depth has
    // made 4. In "di = 4" the key is "di ", which counts as di missing; "12 " fails because of its
    // trailing blank.
    const std::string head = "Sch\xB9=1\r\nMdl=0\r\ni=4\r\n";
    const std::vector<TCase> cases{
        {"", "'' is not a valid integer value", 0},
        {head + "Depth=12\r\n", "'' is not a valid integer value", 3},
        {head + "di = 4\r\nDepth=12\r\n", "'' is not a valid integer value", 3},
        {head + "di=4\r\nDepth=abc\r\n", "'abc' is not a valid integer value", 4},
        {head + "di=4\r\nDepth=12 \r\n", "'12 ' is not a valid integer value", 4},
        {"Sch\xB9=x\r\n", "'x' is not a valid integer value", 0},
        {"Sch\xB9=2\r\nMdl=1.5\r\n", "'1.5' is not a valid integer value", 1},
    };
    for (const TCase &c : cases) {
        TRecordingControls controls;
        EXPECT_EQ(ErrorText([&] { ApplyProject(TProjectLines::FromBytes(c.file), controls); }), c.error)
            << c.file;
        EXPECT_EQ(controls.calls.size(), c.appliedCalls) << c.file;
    }
}

// Unlike the integer keys, a missing i is no error. The controls start with the ratio "4", so the
// empty text can only come from the loader setting it.
TEST(ApplyProject, MissingRatioKeyEmptiesTheRatioField) {
    TProjectValues values = StartValuesWithScheme(2);
    values.ratioText.clear();
    const TTaskControls controls = Loaded(FormatProject(values));
    EXPECT_EQ(controls.Task().ratioText, "");
    EXPECT_EQ(controls.Task().scheme, 2);
    EXPECT_EQ(controls.Task().zSetModeNew, false);
}

TEST(ApplyProject, FiguresInputsAreReadRoundedAndBroughtIntoTheirRanges) {
    struct TCase {
        std::string lines;
        int32_t etaExternal;
        int32_t etaInternal;
        int32_t moduleMm;
    };
    // Numbers are scaled to thousandths, rounded and limited: 0.01 becomes 10 and is raised to
    // 100, while 7 becomes 7000 and is lowered to 1000. The value 1e300 does not fit an int32_t,
    // so it must be limited before it is converted. Of the ties, 937.5 goes up to 938 and 2062.5
    // down to 2062. A comma serves as the decimal sign too.
    const std::vector<TCase> cases{
        {"eta_external=0.955\r\neta_internal=0,97\r\nmodule_mm=2.5\r\n", 955, 970, 2500},
        {"eta_external=0.5\r\neta_internal=7\r\nmodule_mm=0.01\r\n", 900, 1000, 100},
        {"eta_external=-1\r\neta_internal=1e300\r\nmodule_mm=1e6\r\n", 900, 1000, 100000},
        // rounded to the last decimal place, ties (exact in binary) to the even one
        {"eta_external=0.9375\r\neta_internal=0.9444\r\nmodule_mm=2.0625\r\n", 938, 944, 2062},
        {"ETA_EXTERNAL=0.91\r\n", 910, 990, 1000},
    };
    for (const TCase &c : cases) {
        const TTask task = Loaded(kStartValuesScheme1 + c.lines).Task();
        EXPECT_EQ(task.etaExternal, c.etaExternal) << c.lines;
        EXPECT_EQ(task.etaInternal, c.etaInternal) << c.lines;
        EXPECT_EQ(task.moduleMm, c.moduleMm) << c.lines;
    }
}

TEST(ApplyProject, FiguresInputThatIsNoNumberStopsReadingWithTheConversionError) {
    struct TCase {
        std::string lines;
        std::string error;
        size_t appliedCalls;
    };
    // The counts are the fifteen earlier keys plus the figures' inputs already applied. The second
    // case has no eta_external, which is applied with its start value, giving 16. An empty value
    // is an error although a missing line is not, and a comma and a full stop together make no
    // number.
    const std::vector<TCase> cases{
        {"eta_external=abc\r\n", "'abc' is not a valid floating point value", 15},
        {"eta_internal=\r\n", "'' is not a valid floating point value", 16},
        {"module_mm=1.5 mm\r\n", "'1.5 mm' is not a valid floating point value", 17},
        {"module_mm=1,000.5\r\n", "'1,000.5' is not a valid floating point value", 17},
    };
    for (const TCase &c : cases) {
        TRecordingControls controls;
        EXPECT_EQ(ErrorText([&] {
                      // The bad line stands first in the file, yet fifteen calls come before the
                      // error: the loader's order decides when a line is looked at.
                      ApplyProject(TProjectLines::FromBytes(c.lines + kStartValuesScheme1), controls);
                  }),
                  c.error)
            << c.lines;
        EXPECT_EQ(controls.calls.size(), c.appliedCalls) << c.lines;
    }
}

TEST(ApplyProject, StartValuesOfScheme1ReadBackAsTheyWereWritten) {
    const TTaskControls controls = Loaded(kStartFileScheme1);
    EXPECT_EQ(FormatProject(controls.ProjectValues()), kStartFileScheme1);
    // The wheel count and the pressed button are not in the file; they have to follow from the
    // scheme number when it is applied.
    EXPECT_EQ(controls.Task().wheelCount, 3);
    EXPECT_EQ(controls.DownButton(), 1);
}

TEST(ApplyProject, OtherValuesReadBackThroughBothEncodings) {
    TTaskControls source;
    // The scheme is chosen before the other values are set, since choosing one may change nw and
    // Mdl.
    source.ClickSchemeButton(4);
    source.SetMdl(true);
    source.SetRatioText("Ж12,5");
    source.SetDi(0);
    source.SetDepth(20);
    source.SetNw(5);
    source.SetInZ(false);
    source.SetZmax(400);
    source.SetComAx(false);
    source.SetNbh(false);
    source.SetZaz(20);
    source.SetAssembly(false);
    source.SetAssTol(16);
    source.SetZSetModeNew(true);
    const std::string cp1251 = FormatProject(source.ProjectValues());
    std::string utf8 = cp1251;
    // № and Ж are the two characters of this file outside ASCII, so replacing their bytes gives
    // the same file in UTF-8.
    utf8.replace(utf8.find('\xB9'), 1, "№");
    utf8.replace(utf8.find('\xC6'), 1, "Ж");
    for (const std::string &bytes : {cp1251, utf8}) {
        const TTaskControls controls = Loaded(bytes);
        // Whichever encoding was read, the project is written back in Windows-1251.
        EXPECT_EQ(FormatProject(controls.ProjectValues()), cp1251);
        EXPECT_EQ(controls.Task().ratioText, "Ж12,5");
    }
}

TEST(ApplyProject, CheckBoxesAreCheckedWhenTheValueIsOdd) {
    // Oddness must hold for negative numbers as well. In C++ the remainder of -1 by 2 is -1, so a
    // test for a remainder of 1 would leave InZ=-1 unchecked. The text begins with a line end
    // because it follows the value of Mdl.
    const std::string tail =
        "\r\ni=4\r\ndi=4\r\nDepth=12\r\nnw=3\r\nInZ=-1\r\nOutZ=2\r\nZmax=100\r\nComAx=3\r\n"
        "Nbh=-2\r\nZaz=8\r\nAssembly=0\r\nAssTol=4\r\nZSetModeNew=-3\r\n";
    const TTaskControls minusOne = Loaded("Sch\xB9=4\r\nMdl=-1" + tail);
    EXPECT_TRUE(minusOne.Task().mdl);
    EXPECT_TRUE(minusOne.Task().inZ);
    EXPECT_FALSE(minusOne.Task().outZ);
    EXPECT_TRUE(minusOne.Task().comAx);
    EXPECT_FALSE(minusOne.Task().nbh);
    EXPECT_FALSE(minusOne.Task().assembly);
    EXPECT_FALSE(minusOne.AssTolEnabled());
    EXPECT_TRUE(minusOne.Task().zSetModeNew);
    EXPECT_FALSE(Loaded("Sch\xB9=4\r\nMdl=2" + tail).Task().mdl);
}

TEST(ApplyProject, NumbersOutsideTheRangesAreBroughtIntoThem) {
    struct TCase {
        std::string key;
        std::string value;
        int32_t TTask::*field;
        int32_t expected;
    };
    // Each number is tried just or far outside its range and must land on the nearer end. The two
    // extremes of int32_t are still valid integers, so they are limited and not refused with the
    // conversion error.
    const std::vector<TCase> cases{
        {"di", "101", &TTask::di, 100},
        {"di", "-1", &TTask::di, 0},
        {"Depth", "25", &TTask::depth, 20},
        {"Depth", "0", &TTask::depth, 1},
        {"nw", "9", &TTask::nw, 5},
        {"nw", "0", &TTask::nw, 1},
        {"Zmax", "500", &TTask::zmax, 400},
        {"Zmax", "-3", &TTask::zmax, 1},
        {"Zaz", "2", &TTask::zaz, 3},
        {"Zaz", "21", &TTask::zaz, 20},
        {"AssTol", "1", &TTask::assTol, 2},
        {"AssTol", "2147483647", &TTask::assTol, 16},
        {"Sch\xB9", "99", &TTask::scheme, 13},
        {"Sch\xB9", "-2147483648", &TTask::scheme, -1},
    };
    for (const TCase &c : cases) {
        // The tested line goes in front of a complete set of keys: it wins over the later line of
        // the same key, and the remaining keys keep the reading from stopping.
        TProjectLines lines = TProjectLines::FromBytes(c.key + "=" + c.value + "\r\n" + kStartValuesScheme1);
        TTaskControls controls;
        ApplyProject(lines, controls);
        EXPECT_EQ(controls.Task().*c.field, c.expected) << c.key << "=" << c.value;
    }
}

TEST(ApplyProject, DepthTwentyFiveGivesTwentyAndThePointCountFollows) {
    const TTaskControls controls = Loaded("Depth=25\r\n" + kStartValuesScheme1);
    EXPECT_EQ(controls.Task().depth, 20);
    // 2 to the power of 20. The count must come from the limited depth; 25 would give 33554432
    // points.
    EXPECT_EQ(controls.PointCount(), 1048576);
}

TEST(ApplyProject, SchemeNinetyNineChecksItemThirteen) {
    const TTaskControls controls = Loaded("Sch\xB9=99\r\n" + kStartValuesScheme1);
    EXPECT_EQ(controls.Task().scheme, 13);
    // The wheel count and the button belong to scheme 13, the limited number, and not to the 99 of
    // the file.
    EXPECT_EQ(controls.Task().wheelCount, 4);
    EXPECT_EQ(controls.DownButton(), 13);
}

TEST(ApplyProject, SchemeZeroOrNegativeKeepsTheSchemeWhoseButtonIsDown) {
    for (const std::string value : {"0", "-1", "-40"}) {
        TTaskControls controls;
        // A button must be down beforehand: with none, the same file leaves no scheme, as the next
        // test shows. Here the scheme and its five wheels stay, though the file's other keys are
        // applied.
        controls.ClickSchemeButton(12);
        ApplyProject(TProjectLines::FromBytes("Sch\xB9=" + value + "\r\n" + kStartValuesScheme1), controls);
        EXPECT_EQ(controls.Task().scheme, 12) << value;
        EXPECT_EQ(controls.Task().wheelCount, 5) << value;
    }
}

TEST(ApplyProject, SchemeZeroOrNegativeAtStartLeavesNoScheme) {
    // Without a button to keep, 0 stays 0, while lower numbers are limited to -1.
    EXPECT_EQ(Loaded("Sch\xB9=0\r\n" + kStartValuesScheme1).Task().scheme, 0);
    const TTaskControls none = Loaded("Sch\xB9=-5\r\n" + kStartValuesScheme1);
    EXPECT_EQ(none.Task().scheme, -1);
    EXPECT_EQ(none.Task().wheelCount, 0);
    EXPECT_EQ(none.DownButton(), 0);
}

TEST(ApplyProject, TheFileSetsNwAndMdlAfterTheSchemeRules) {
    // Scheme 7 forces one satellite and clears the module mode; the later keys set both again.
    const TTaskControls controls = Loaded(
        "Sch\xB9=7\r\nMdl=1\r\ni=40\r\ndi=4\r\nDepth=12\r\nnw=4\r\nInZ=1\r\nOutZ=1\r\nZmax=100\r\n"
        "ComAx=1\r\nNbh=1\r\nZaz=8\r\nAssembly=1\r\nAssTol=4\r\nZSetModeNew=0\r\n");
    // The value of nw comes from the file, but the field remains disabled as the scheme demands.
    // Applying nw before the scheme would lose the 4.
    EXPECT_EQ(controls.Task().nw, 4);
    EXPECT_FALSE(controls.NwEnabled());
    EXPECT_EQ(controls.SavedNw(), 4);
    EXPECT_TRUE(controls.Task().mdl);
}

// --- Files -----------------------------------------------------------------------------------------

TEST(ProjectFiles, SaveThenLoadGivesTheSameTask) {
    TTemporaryFolder folder;
    const std::string path = folder.File("task.trbx");
    TTaskControls source;
    source.ClickSchemeButton(9);
    source.SetRatioText("2,5");
    SaveProject(path, source.ProjectValues());
    EXPECT_EQ(ReadTestFile(path), FormatProject(source.ProjectValues()));
    TTaskControls controls;
    LoadProject(path, controls);
    EXPECT_EQ(controls.ProjectValues().scheme, 9);
    EXPECT_EQ(controls.Task().ratioText, "2,5");
}

TEST(ProjectFiles, SaveReplacesTheWholeEarlierContent) {
    TTemporaryFolder folder;
    const std::string path = folder.File("task.trbx");
    // The old content is longer than a project, so writing over it without cutting the file would
    // leave a tail of x behind the last line.
    WriteTestFile(path, std::string(5000, 'x'));
    SaveProject(path, StartValuesWithScheme(1));
    EXPECT_EQ(ReadTestFile(path), kStartFileScheme1);
}

TEST(ProjectFiles, AFileThatCannotBeReadNamesThePathAndAppliesNothing) {
    TTemporaryFolder folder;
    const std::string path = folder.File("missing.trbx");
    TRecordingControls controls;
    const std::string error = ErrorText([&] { LoadProject(path, controls); });
    EXPECT_NE(error.find(path), std::string::npos) << error;
    // The file is read before the first control is touched, so a failed load leaves the current
    // task as it was.
    EXPECT_TRUE(controls.calls.empty());
}

TEST(ProjectFiles, AFileThatCannotBeCreatedNamesThePath) {
    TTemporaryFolder folder;
    // The missing folder makes the creation fail; saving does not create folders.
    const std::string path = folder.File("no-such-folder/task.trbx");
    const std::string error = ErrorText([&] { SaveProject(path, TProjectValues{}); });
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(path));
}

// What is not an ordinary file is refused at once, without waiting for a writer or reading on.
TEST(ProjectFiles, AFifoIsRefusedWithoutWaiting) {
    TTemporaryFolder folder;
    const std::string path = folder.File("task.trbx");
    // Opening a FIFO for reading normally blocks until a writer opens it, and none does here. A
    // loader that waited would hang this test instead of failing it.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    TRecordingControls controls;
    EXPECT_EQ(ErrorText([&] { LoadProject(path, controls); }),
              "Cannot open file \"" + path + "\". Not a regular file");
    EXPECT_TRUE(controls.calls.empty());
}

TEST(ProjectFiles, AnEndlessDeviceIsRefused) {
    TRecordingControls controls;
    // /dev/zero can be opened and never reaches an end, so a loader that read until the end would
    // not return. The kind of file has to be checked before reading.
    EXPECT_EQ(ErrorText([&] { LoadProject("/dev/zero", controls); }),
              "Cannot open file \"/dev/zero\". Not a regular file");
    EXPECT_TRUE(controls.calls.empty());
}

TEST(ProjectFiles, AFileAboveTheLimitIsRefusedUnread) {
    TTemporaryFolder folder;
    const std::string path = folder.File("task.trbx");
    WriteTestFile(path, kStartValuesScheme1);
    std::filesystem::resize_file(path, std::uintmax_t{1} << 30);  // a gigabyte of holes after the lines
    TRecordingControls controls;
    EXPECT_EQ(ErrorText([&] { LoadProject(path, controls); }),
              "Cannot open file \"" + path + "\". File too large");
    EXPECT_TRUE(controls.calls.empty());
    // At the limit the file is still read: its lines, then blanks that no key reads.
    std::filesystem::resize_file(path, kLargestProjectFile);
    // The refused load made no calls, so the recorder is still empty and the count below is that
    // of this load alone.
    LoadProject(path, controls);
    EXPECT_EQ(controls.calls.size(), 19u);  // the fifteen keys, the engineering inputs and the search mode
}
