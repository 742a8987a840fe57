// SPDX-License-Identifier: GPL-3.0-or-later
// The File menu's project and report commands over Qt's own file dialogs, driven as a user drives
// them: the dialog runs modally, a timer types the name, switches the type and confirms.
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "core/files/OutputFormats.h"
#include "core/files/ReportFile.h"
#include "core/task/TaskControls.h"
#include "core/text/TrobixError.h"
#include "gui/dialogs/FileCommands.h"
#include "gui/dialogs/ProgressDlg.h"
#include "gui/widgets/Language.h"

namespace {

// Runs the file commands against a fake host and checks the files they leave in a temporary
// folder. The host hands out project values and a results table that a test can change between
// commands, and its controls record what an opened project applies. Before each command a dialog
// runner is installed that answers every dialog from a list of actions and notes what the dialog
// showed. The written bytes are then compared with fixed project lines or with the output of the
// core formatters. Folder, owner window, host and commands are made anew for each test.
class TRecordingControls : public IProjectControls {
  public:
    // The key is recorded in UTF-8, while the project file holds its last sign as the single byte
    // B9.
    void ApplyScheme(int32_t n) override { Record("Sch№", n); }
    void ApplyMdl(bool checked) override { Record("Mdl", checked); }
    // The ratio stays a text, so a decimal comma such as "3,25" is recorded exactly as it was
    // read.
    void ApplyRatioText(const std::string &text) override { calls.push_back("i=" + text); }
    void ApplyDi(int32_t value) override { Record("di", value); }
    void ApplyDepth(int32_t value) override { Record("Depth", value); }
    void ApplyNw(int32_t value) override { Record("nw", value); }
    void ApplyInZ(bool checked) override { Record("InZ", checked); }
    void ApplyOutZ(bool checked) override { Record("OutZ", checked); }
    void ApplyZmax(int32_t value) override { Record("Zmax", value); }
    void ApplyComAx(bool checked) override { Record("ComAx", checked); }
    void ApplyNbh(bool checked) override { Record("Nbh", checked); }
    void ApplyZaz(int32_t value) override { Record("Zaz", value); }
    void ApplyAssembly(bool checked) override { Record("Assembly", checked); }
    void ApplyAssTol(int32_t position) override { Record("AssTol", position); }
    void ApplyZSetModeNew(bool checked) override { Record("ZSetModeNew", checked); }
    // The file's decimal value arrives here as an integer: 0.980 is recorded as 980.
    void ApplyEtaExternal(int32_t thousandths) override { Record("eta_external", thousandths); }
    void ApplyEtaInternal(int32_t thousandths) override { Record("eta_internal", thousandths); }
    void ApplyModule(int32_t thousandths) override { Record("module_mm", thousandths); }
    void ApplyExhaustive(bool checked) override { Record("Exhaustive", checked); }

    // Calls are kept in the order they came, so a test can compare the order as well as the
    // values.
    std::vector<std::string> calls;

  private:
    // A checkbox state converts to 0 or 1 here, so an unchecked Mdl is recorded as "Mdl=0".
    void Record(const std::string &key, int32_t value) { calls.push_back(key + "=" + std::to_string(value)); }
};

// Hands the commands plain public fields. The table and the controls go out by reference, so a row
// added by a test is seen by the next command and a recorded call is seen by the test.
class TFakeFileHost : public IFileCommandsHost {
  public:
    TProjectValues ProjectValuesFromControls() const override { return values; }
    IProjectControls &ProjectControls() override { return controls; }
    const TResultsTable &ResultsTableForReport() const override { return table; }
    int WheelCount() const override { return wheelCount; }
    char DecimalSeparator() const override { return separator; }

    TProjectValues values;
    TRecordingControls controls;
    TResultsTable table;
    // Kept apart from the count the table was prepared with, so a test can let the shown scheme
    // and the computed results disagree.
    int wheelCount = 3;
    char separator = '.';
};

// What the user does in a dialog: optionally picks another file type, types a name, confirms or
// cancels. What the dialog showed when it opened is kept for the checks.
struct TUserAction {
    // May lack an extension; the dialog then adds its current default suffix.
    QString typedName;
    // An index into the dialog's list of types; in the save dialog 0 is the report and 1 the
    // project. Empty leaves the type the command preselected.
    std::optional<int> pickedType;
    bool confirm = true;
};

// The first two fields are read before the action touches the dialog. The last is read after the
// pick, and equals the first when no type was picked.
struct TDialogSeen {
    QString defaultSuffix;
    QString selectedFilter;
    QString suffixAfterPick;
};

// Qt's own dialog gives its child widgets these object names; a native dialog would have no such
// child and the result would be null.
QComboBox *TypeCombo(QFileDialog &dialog) { return dialog.findChild<QComboBox *>("fileTypeCombo"); }

// Setting the index from code does not send the signals that Qt keeps for a choice made by the
// user. Both are sent by hand, so that whatever follows a user's pick runs here too.
void PickType(QFileDialog &dialog, int index) {
    QComboBox *combo = TypeCombo(dialog);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    emit combo->textActivated(combo->itemText(index));
}

// The exact bytes of a saved project: 18 lines ended by CR LF, the first key ending in the single
// byte B9. There is no Exhaustive line, although opening such a file still applies Exhaustive=0.
const std::string kStartProjectScheme1 =
    "Sch\xB9=1\r\nMdl=0\r\ni=4\r\ndi=4\r\nDepth=12\r\nnw=3\r\nInZ=1\r\nOutZ=1\r\nZmax=100\r\nComAx=1\r\n"
    "Nbh=1\r\nZaz=8\r\nAssembly=1\r\nAssTol=4\r\nZSetModeNew=0\r\n"
    "eta_external=0.980\r\neta_internal=0.990\r\nmodule_mm=1.000\r\n";

// Reads without text translation, so CR LF endings stay visible. A file that cannot be opened
// gives a marker text, which makes a comparison fail with a readable reason.
std::string FileBytes(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return "<missing>";
    }
    return file.readAll().toStdString();
}

// The other fields keep their defaults, which have to match the remaining lines of the start
// project above.
TProjectValues StartValuesWithScheme1() {
    TProjectValues values;
    values.scheme = 1;
    values.ratioText = "4";
    return values;
}

}  // namespace

// Qt Test runs each private slot as a test, with init before it and cleanup after it, also for
// each data row. A slot ending in _data supplies the rows for the test of the same name.
class FileCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void DialogsAreSetUp();
    void DialogColumnsHoldTheirTexts();
    void SaveProjectAsWritesTheStartLines();
    void SaveReportAsSwitchedToProjectWritesAProject();
    void SaveProjectAsSwitchedToReportWritesAReport();
    void PreselectedTypeSetsTheDefaultSuffix();
    void SaveReportAsTableTypesWritesThatFormat();
    void SaveWithANameWritesWithoutADialog();
    void SaveWithoutANameAsksAsSaveAs();
    void CancelDoesNothing();
    void OpenAppliesTheProjectInOrder();
    void OpenMissingFileNamesThePathAndAppliesNothing();
    void OpenProjectAtStartReadsTheNamedFile();
    void OpenRefusesWhatIsNoProjectFileAtOnce();
    void TheSystemsReasonIsInTheLocalesLanguage();
    void FailedSaveNamesThePathAndKeepsTheName();
    void AFifoWithoutAReaderIsRefusedAtOnce();
    void AFifoWithAReaderGetsTheReport();
    void FilesOfTheResultsHoldTheTaskTheyWereComputedFor();
    void APdfShowsItsPagesAndCancelKeepsTheEarlierFile_data();
    void APdfShowsItsPagesAndCancelKeepsTheEarlierFile();
    void ASavedPdfNumbersItsPagesInTheWindowsLanguage();

  private:
    // Runs the command; every dialog it opens is answered by the next of the actions.
    void Run(void (TFileCommands::*command)(), const std::vector<TUserAction> &actions);

    QString Path(const QString &name) const { return QDir(dir_->path()).filePath(name); }

    // Members are destroyed in reverse order, so the commands go before the host and the owner
    // window they were given, and the folder goes after them.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QWidget> owner_;
    std::unique_ptr<TFakeFileHost> host_;
    std::unique_ptr<TFileCommands> commands_;
    std::vector<TDialogSeen> seen_;
};

void FileCommandsTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    owner_ = std::make_unique<QWidget>();
    host_ = std::make_unique<TFakeFileHost>();
    host_->values = StartValuesWithScheme1();
    host_->table.Prepare(3);
    // The table is prepared for three wheels, so the last two of the five tooth cells stay 0.
    host_->table.AppendRow(TResultRow{17, {20, 58, 19, 0, 0}, 3.9f, 250});
    commands_ = std::make_unique<TFileCommands>(*host_, owner_.get());
    // Both dialogs start in the temporary folder, so a bare typed name ends up at the path that
    // Path gives for it.
    commands_->ODlg().setDirectory(dir_->path());
    commands_->SDlg().setDirectory(dir_->path());
    seen_.clear();
}

void FileCommandsTest::cleanup() {
    // The commands go before the owner window, because their dialogs have that window as parent.
    commands_.reset();
    owner_.reset();
}

// The runner refers to the locals of this call and stays installed after it returns. A later
// command that may open a dialog therefore has to go through Run again, which replaces the runner.
void FileCommandsTest::Run(void (TFileCommands::*command)(), const std::vector<TUserAction> &actions) {
    size_t next = 0;
    commands_->SetDialogRunner([&](QFileDialog &dialog) {
        // A dialog beyond the listed actions is cancelled but still counted, so an unexpected
        // dialog ends in a failed count below and not in a test that hangs.
        const TUserAction action = next < actions.size() ? actions[next] : TUserAction{"", {}, false};
        ++next;
        // The call is queued before exec and delivered by the dialog's own event loop, so the
        // dialog is already running when the action works on it. Without it exec would wait for a
        // user.
        QTimer::singleShot(0, &dialog, [&dialog, action, this] {
            // Taken before the pick, so it shows what the command itself had set up.
            TDialogSeen seen{dialog.defaultSuffix(), dialog.selectedNameFilter(), {}};
            if (action.pickedType) {
                PickType(dialog, *action.pickedType);
            }
            seen.suffixAfterPick = dialog.defaultSuffix();
            seen_.push_back(seen);
            dialog.findChild<QLineEdit *>("fileNameEdit")->setText(action.typedName);
            if (action.confirm) {
                // QFileDialog declares accept as protected, while QDialog has it public. The call
                // is virtual, so the file dialog's own handling of the typed name still runs.
                static_cast<QDialog &>(dialog).accept();
            } else {
                dialog.reject();
            }
        });
        return dialog.exec() == QDialog::Accepted;
    });
    (commands_.get()->*command)();
    // Catches missing dialogs as well as extra ones; an empty list states that the command must
    // open none. It is not reached when the command throws.
    QCOMPARE(next, actions.size());
}

void FileCommandsTest::DialogsAreSetUp() {
    QFileDialog &open = commands_->ODlg();
    QCOMPARE(open.nameFilters(), QStringList{"Trobix Project (*.trbx)"});
    QCOMPARE(open.defaultSuffix(), QString("trbx"));
    QCOMPARE(open.acceptMode(), QFileDialog::AcceptOpen);
    // AnyFile lets a name that does not exist through the dialog, so the error for a missing file
    // comes from the command.
    QCOMPARE(open.fileMode(), QFileDialog::AnyFile);
    // The widgets looked up by name in this test exist only in Qt's own dialog.
    QVERIFY(open.testOption(QFileDialog::DontUseNativeDialog));
    QCOMPARE(open.parentWidget(), owner_.get());

    QFileDialog &save = commands_->SDlg();
    // The order matters to the tests that pick a type by number: 0 for the report, 1 for the
    // project.
    QCOMPARE(save.nameFilters(), (QStringList{"Report (*.txt)", "Project (*.trbx)", "CSV (*.csv)",
                                              "JSON (*.json)", "PDF (*.pdf)"}));
    QCOMPARE(save.defaultSuffix(), QString("txt"));
    QCOMPARE(save.acceptMode(), QFileDialog::AcceptSave);
    // With Qt's overwrite question on, saving over an existing file would open a second modal box
    // that the runner does not answer.
    QVERIFY(save.testOption(QFileDialog::DontConfirmOverwrite));
    QVERIFY(save.testOption(QFileDialog::DontUseNativeDialog));
    QVERIFY(TypeCombo(save) != nullptr);
    QVERIFY(commands_->ProjectFileName().isEmpty());
    QVERIFY(commands_->ReportFileName().isEmpty());
}

// The size and date columns hold the widest texts that the dialogs' file model writes in this locale.
void FileCommandsTest::DialogColumnsHoldTheirTexts() {
    // Day, month, hour, minute and second all have two digits here.
    const QDateTime widestDate(QDate(2000, 12, 28), QTime(23, 59, 59));
    for (QFileDialog *dialog : {&commands_->ODlg(), &commands_->SDlg()}) {
        const auto *view = dialog->findChild<QTreeView *>("treeView");
        QVERIFY(view != nullptr);
        const QFontMetrics metrics(view->font());
        const QLocale locale = QLocale::system();
        const QHeaderView *header = view->header();
        // Section 1 is the size. 1023 is the last size written in plain bytes, since 1024 moves to
        // the next unit, so it gives four digits beside the longer unit word.
        QVERIFY(header->sectionSize(1) > metrics.horizontalAdvance(locale.formattedDataSize(1023)));
        // Section 3 is the date; the comparison is strict because the cell needs some room around
        // the text.
        QVERIFY(header->sectionSize(3) >
                metrics.horizontalAdvance(locale.toString(widestDate, QLocale::ShortFormat)));
        QVERIFY(header->sectionSize(0) >= header->sectionSize(3));
        QVERIFY(dialog->width() >= 700);
    }
}

void FileCommandsTest::SaveProjectAsWritesTheStartLines() {
    Run(&TFileCommands::SaveAsPClick, {{"task.trbx", {}, true}});
    QCOMPARE(seen_.at(0).selectedFilter, QString(ProjectFormat().filter));
    QCOMPARE(commands_->ProjectFileName(), Path("task.trbx"));
    QVERIFY(commands_->ReportFileName().isEmpty());
    QCOMPARE(FileBytes(Path("task.trbx")), kStartProjectScheme1);

    // Without the ratio text the file has 17 lines.
    host_->values.ratioText.clear();
    Run(&TFileCommands::SaveAsPClick, {{"empty-ratio.trbx", {}, true}});
    const std::string bytes = FileBytes(Path("empty-ratio.trbx"));
    QCOMPARE(std::count(bytes.begin(), bytes.end(), '\n'), 17);
    QVERIFY(bytes.find("\r\ni=") == std::string::npos);
}

void FileCommandsTest::SaveReportAsSwitchedToProjectWritesAProject() {
    Run(&TFileCommands::SaveAs1Click, {{"first.txt", {}, true}});
    QCOMPARE(commands_->ReportFileName(), Path("first.txt"));
    QCOMPARE(FileBytes(Path("first.txt")), FormatReport(host_->table, 3, '.'));

    // The command preselects the report, but type 1 is picked, so the bare name gets the project
    // suffix and the project is written.
    Run(&TFileCommands::SaveAs1Click, {{"switched", 1, true}});
    QCOMPARE(seen_.at(1).selectedFilter, QString(ReportFormat().filter));
    QCOMPARE(seen_.at(1).defaultSuffix, QString("txt"));
    QCOMPARE(seen_.at(1).suffixAfterPick, QString("trbx"));
    QCOMPARE(commands_->ProjectFileName(), Path("switched.trbx"));
    // A project written through the report command leaves the remembered report name alone.
    QCOMPARE(commands_->ReportFileName(), Path("first.txt"));
    QCOMPARE(FileBytes(Path("switched.trbx")), kStartProjectScheme1);
}

void FileCommandsTest::SaveProjectAsSwitchedToReportWritesAReport() {
    // The opposite switch: type 0 turns a project save into a report, and only the report name is
    // remembered.
    Run(&TFileCommands::SaveAsPClick, {{"switched", 0, true}});
    QCOMPARE(seen_.at(0).selectedFilter, QString(ProjectFormat().filter));
    QCOMPARE(seen_.at(0).suffixAfterPick, QString("txt"));
    QVERIFY(commands_->ProjectFileName().isEmpty());
    QCOMPARE(commands_->ReportFileName(), Path("switched.txt"));
    QCOMPARE(FileBytes(Path("switched.txt")), FormatReport(host_->table, 3, '.'));
}

// CSV and JSON are offered beside the report; the type picked decides the writer, and Save report
// writes that type again.
void FileCommandsTest::SaveReportAsTableTypesWritesThatFormat() {
    const QStringList filters = commands_->SDlg().nameFilters();
    for (const char *name : {"csv", "json", "pdf"}) {
        const TOutputFormat &format = *OutputFormatNamed(name);
        // The index is looked up by filter text, so this test does not depend on the order of the
        // types.
        const int index = static_cast<int>(filters.indexOf(QString(format.filter)));
        QVERIFY2(index >= 0, name);
        seen_.clear();
        Run(&TFileCommands::SaveAs1Click, {{"table", index, true}});
        const QString path = Path(QString("table.") + format.extension);
        QCOMPARE(seen_.at(0).suffixAfterPick, QString(format.extension));
        QCOMPARE(commands_->ReportFileName(), path);
        std::string expected;
        // The expected bytes come from the same writer, with its parts joined in memory. The table
        // has no computed task here, so the values shown in the controls are expected.
        format.write({host_->values, host_->table, 3, '.'}, [&](std::string_view part) { expected += part; });
        // A PDF is not compared whole; the next check still compares its first four bytes with
        // those of the expected output.
        if (std::string(name) != "pdf") QCOMPARE(FileBytes(path), expected);
        QVERIFY(FileBytes(path).starts_with(expected.substr(0, 4)));
        // The file is removed first, so its presence after the next save proves that the save
        // wrote it again.
        QVERIFY(QFile::remove(path));
        // Called without Run, as the report name is already known and no dialog should open.
        commands_->Save1Click();
        QVERIFY2(QFile::exists(path), name);
    }
}

// The default suffix follows the type a command preselects as well as the one the user picks: a bare
// name saved as a project gets ".trbx", which the open dialog lists, and saved as a report ".txt".
void FileCommandsTest::PreselectedTypeSetsTheDefaultSuffix() {
    Run(&TFileCommands::SaveAsPClick, {{"plain", {}, true}});
    QCOMPARE(seen_.at(0).defaultSuffix, QString("trbx"));
    QCOMPARE(commands_->ProjectFileName(), Path("plain.trbx"));
    QCOMPARE(FileBytes(Path("plain.trbx")), kStartProjectScheme1);

    Run(&TFileCommands::SaveAs1Click, {{"report", {}, true}});
    QCOMPARE(seen_.at(1).selectedFilter, QString(ReportFormat().filter));
    QCOMPARE(seen_.at(1).defaultSuffix, QString("txt"));
    QCOMPARE(commands_->ReportFileName(), Path("report.txt"));
    QCOMPARE(FileBytes(Path("report.txt")), FormatReport(host_->table, 3, '.'));

    // The save dialog was last used for a report; this third save shows that its "txt" suffix does
    // not linger.
    Run(&TFileCommands::SaveAsPClick, {{"again", {}, true}});
    QCOMPARE(seen_.at(2).defaultSuffix, QString("trbx"));
    QCOMPARE(commands_->ProjectFileName(), Path("again.trbx"));
}

void FileCommandsTest::SaveWithANameWritesWithoutADialog() {
    Run(&TFileCommands::SaveAsPClick, {{"task.trbx", {}, true}});
    Run(&TFileCommands::SaveAs1Click, {{"report.txt", {}, true}});
    // Scheme and table change after the first saves, so files left as they were would fail the
    // comparisons below.
    host_->values.scheme = 4;
    host_->table.AppendRow(TResultRow{33, {21, 60, 19, 0, 0}, 3.857f, -357});
    // The empty list makes Run fail if the command opens a dialog.
    Run(&TFileCommands::SavePClick, {});
    Run(&TFileCommands::Save1Click, {});
    // The first six bytes are "Sch", B9, "=" and "1", so the text from index 6 on is everything
    // after the old scheme number.
    QCOMPARE(FileBytes(Path("task.trbx")), "Sch\xB9=4" + kStartProjectScheme1.substr(6));
    QCOMPARE(FileBytes(Path("report.txt")), FormatReport(host_->table, 3, '.'));
    QCOMPARE(seen_.size(), size_t{2});
}

void FileCommandsTest::SaveWithoutANameAsksAsSaveAs() {
    // Neither name is set after init, so both plain saves have to ask.
    Run(&TFileCommands::SavePClick, {{"asked.trbx", {}, true}});
    QCOMPARE(seen_.at(0).selectedFilter, QString(ProjectFormat().filter));
    QCOMPARE(commands_->ProjectFileName(), Path("asked.trbx"));
    Run(&TFileCommands::Save1Click, {{"asked.txt", {}, true}});
    QCOMPARE(seen_.at(1).selectedFilter, QString(ReportFormat().filter));
    QCOMPARE(commands_->ReportFileName(), Path("asked.txt"));
    QCOMPARE(FileBytes(Path("asked.txt")), FormatReport(host_->table, 3, '.'));
}

void FileCommandsTest::CancelDoesNothing() {
    Run(&TFileCommands::SaveAsPClick, {{"never.trbx", {}, false}});
    Run(&TFileCommands::SaveAs1Click, {{"never.txt", {}, false}});
    Run(&TFileCommands::OpenPClick, {{"never.trbx", {}, false}});
    QVERIFY(commands_->ProjectFileName().isEmpty());
    QVERIFY(commands_->ReportFileName().isEmpty());
    // Cancelling an open must not reach the controls at all, not even with the values they already
    // have.
    QVERIFY(host_->controls.calls.empty());
    QVERIFY(QDir(dir_->path()).entryList(QDir::Files).isEmpty());
}

void FileCommandsTest::OpenAppliesTheProjectInOrder() {
    // These values differ from the start project, so the recorded calls show that they went
    // through the file and back.
    host_->values.scheme = 5;
    host_->values.nw = 4;
    host_->values.ratioText = "3,25";
    host_->values.zSetModeNew = true;
    Run(&TFileCommands::SaveAsPClick, {{"saved.trbx", {}, true}});
    // The bare name is completed by the open dialog's own default suffix, "trbx".
    Run(&TFileCommands::OpenPClick, {{"saved", {}, true}});
    QCOMPARE(commands_->ProjectFileName(), Path("saved.trbx"));
    // The order is that of the file's lines, with the scheme first. The file's 0.980 comes back as
    // 980, and Exhaustive=0 is applied last.
    const std::vector<std::string> expected = {
        "Sch№=5",           "Mdl=0",          "i=3,25",        "di=4",
        "Depth=12",         "nw=4",           "InZ=1",         "OutZ=1",
        "Zmax=100",         "ComAx=1",        "Nbh=1",         "Zaz=8",
        "Assembly=1",       "AssTol=4",       "ZSetModeNew=1", "eta_external=980",
        "eta_internal=990", "module_mm=1000", "Exhaustive=0"};
    QCOMPARE(host_->controls.calls, expected);
}

void FileCommandsTest::OpenMissingFileNamesThePathAndAppliesNothing() {
    // Gives the commands an earlier project name, so the last check can tell whether the failed
    // open replaced it.
    Run(&TFileCommands::SaveAsPClick, {{"earlier.trbx", {}, true}});
    const QString missing = Path("missing.trbx");
    try {
        Run(&TFileCommands::OpenPClick, {{"missing.trbx", {}, true}});
        QFAIL("opening a missing file did not fail");
    } catch (const TrobixError &error) {
        const QString text = QString::fromUtf8(error.what());
        QVERIFY2(text.contains(missing), qPrintable(text));
        QVERIFY2(text.contains("No such file or directory"), qPrintable(text));
    }
    QVERIFY(host_->controls.calls.empty());
    // The name typed is remembered even though the open failed and nothing was applied.
    QCOMPARE(commands_->ProjectFileName(), missing);
}

// A FIFO and a file far larger than any project: refused without waiting or reading them whole.
void FileCommandsTest::OpenRefusesWhatIsNoProjectFileAtOnce() {
    // An ordinary blocking open of a FIFO for reading waits until someone opens it for writing,
    // which nobody does here.
    QVERIFY(mkfifo(Path("fifo.trbx").toLocal8Bit().constData(), 0600) == 0);
    QFile large(Path("large.trbx"));
    QVERIFY(large.open(QIODevice::WriteOnly));
    // The file starts with valid project lines, so it is its size that has to be refused and not
    // its first bytes.
    large.write(kStartProjectScheme1.c_str());
    // 1 << 30 is 1,073,741,824 bytes; the file is extended without writing that many.
    QVERIFY(large.resize(qint64{1} << 30));
    large.close();
    const std::vector<std::pair<QString, QString>> cases = {{"fifo.trbx", "Not a regular file"},
                                                            {"large.trbx", "File too large"}};
    for (const auto &[name, reason] : cases) {
        try {
            Run(&TFileCommands::OpenPClick, {{name, {}, true}});
            QFAIL("opening it did not fail");
        } catch (const TrobixError &error) {
            QCOMPARE(QString::fromUtf8(error.what()), "Cannot open file \"" + Path(name) + "\". " + reason);
        }
    }
    QVERIFY(host_->controls.calls.empty());
}

void FileCommandsTest::OpenProjectAtStartReadsTheNamedFile() {
    QFile file(Path("start.trbx"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(kStartProjectScheme1.data(), qint64(kStartProjectScheme1.size())),
             qint64(kStartProjectScheme1.size()));
    QVERIFY(file.flush());
    file.close();
    // The name is given relative to the current folder, and the remembered name must still be the
    // full path.
    QVERIFY(QDir::setCurrent(dir_->path()));
    commands_->OpenProjectAtStart("start.trbx");
    QCOMPARE(commands_->ProjectFileName(), Path("start.trbx"));
    QCOMPARE(host_->controls.calls.front(), std::string("Sch№=1"));
    QCOMPARE(host_->controls.calls.size(), size_t{19});  // the fifteen keys, the engineering inputs, the mode

    // Cleared so that the failing open below can be shown to apply nothing.
    host_->controls.calls.clear();
    QVERIFY_THROWS_EXCEPTION(TrobixError, commands_->OpenProjectAtStart(Path("none.trbx")));
    QVERIFY(host_->controls.calls.empty());
}

// The inputs shown have become a scheme-10 task since the scheme-1 run: the report keeps the table's
// three tooth columns and its ratio, the JSON names the run's task, and a project the inputs shown.
void FileCommandsTest::FilesOfTheResultsHoldTheTaskTheyWereComputedFor() {
    TTask computed;
    computed.scheme = 1;
    computed.wheelCount = 3;
    computed.ratioText = "4";
    host_->table.SetComputedTask(computed);
    host_->values.scheme = 10;
    host_->values.nw = 5;
    // Taking the count from the host would give four tooth columns, while the expected output
    // below is built with three.
    host_->wheelCount = 4;
    const TProjectValues run = ProjectValuesOfTask(computed);
    const QStringList filters = commands_->SDlg().nameFilters();
    for (const char *name : {"report", "csv", "json"}) {
        const TOutputFormat &format = *OutputFormatNamed(name);
        // The same bare name is used each time; the picked type's extension keeps the three files
        // apart.
        Run(&TFileCommands::SaveAs1Click,
            {{"old", static_cast<int>(filters.indexOf(QString(format.filter))), true}});
        std::string expected;
        format.write({run, host_->table, 3, '.'}, [&](std::string_view part) { expected += part; });
        QCOMPARE(FileBytes(Path(QString("old.") + format.extension)), expected);
    }
    // A project is a record of the inputs, so it gets scheme 10 and nw 5 and not the task of the
    // run.
    Run(&TFileCommands::SaveAsPClick, {{"shown.trbx", {}, true}});
    QCOMPARE(FileBytes(Path("shown.trbx")), FormatProject(host_->values));
}

// The system's reason as the system gives it under the user's locale; the program's words stay.
void FileCommandsTest::TheSystemsReasonIsInTheLocalesLanguage() {
    // Made just to find out whether the locale is installed; a null result skips the test.
    const locale_t russian = newlocale(LC_MESSAGES_MASK, "ru_RU.UTF-8", static_cast<locale_t>(nullptr));
    if (russian == static_cast<locale_t>(nullptr)) {
        QSKIP("the locale ru_RU.UTF-8 is not installed (tools/InstallDependencies.sh generates it)");
    }
    freelocale(russian);
    const QByteArray earlier = qgetenv("LC_ALL");
    // Just the environment changes here, so the command has to take the language of the system's
    // reason from it.
    qputenv("LC_ALL", "ru_RU.UTF-8");
    QString text;
    try {
        commands_->OpenProjectAtStart(Path("missing.trbx"));
    } catch (const TrobixError &error) {
        text = QString::fromUtf8(error.what());
    }
    // Put back before the comparison, because a failed QCOMPARE returns at once and would leave
    // the Russian locale to the tests that follow.
    qputenv("LC_ALL", earlier);
    QCOMPARE(text, "Cannot open file \"" + Path("missing.trbx") +
                       QString::fromUtf8("\". Нет такого файла или каталога"));
}

void FileCommandsTest::FailedSaveNamesThePathAndKeepsTheName() {
    const QString blocked = Path("no-such-folder/task.trbx");
    commands_->SDlg().setDirectory(Path("."));
    try {
        // The typed name leads into a folder that does not exist, so the dialog accepts it and
        // creating the file fails.
        Run(&TFileCommands::SaveAsPClick, {{"no-such-folder/task.trbx", {}, true}});
        QFAIL("saving into a missing folder did not fail");
    } catch (const TrobixError &error) {
        const QString text = QString::fromUtf8(error.what());
        QVERIFY2(text.contains("task.trbx"), qPrintable(text));
    }
    // The name is kept although nothing was written, as with a failed open.
    QVERIFY(commands_->ProjectFileName().endsWith("no-such-folder/task.trbx"));
    QVERIFY(!QFile::exists(blocked));
}

// The window never waits for a reader: a FIFO that nobody reads is refused with its name, for the
// report as for the project, and stays a FIFO.
void FileCommandsTest::AFifoWithoutAReaderIsRefusedAtOnce() {
    const QString fifo = Path("listener.fifo");
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Both save commands go to the same FIFO, which has to survive the first refusal for the
    // second to give the same text.
    for (void (TFileCommands::*command)() : {&TFileCommands::SaveAs1Click, &TFileCommands::SaveAsPClick}) {
        // Stays as it is when nothing is thrown, so the comparison then fails with a readable
        // text.
        QString text = "no error";
        try {
            Run(command, {{"listener.fifo", {}, true}});
        } catch (const TrobixError &error) {
            text = QString::fromUtf8(error.what());
        }
        QCOMPARE(text, "Cannot create file \"" + fifo + "\". Nothing reads from it");
        // A save that replaced the FIFO would leave a regular file at this path.
        QVERIFY(QFileInfo(fifo).isFile() == false && QFileInfo(fifo).exists());
    }
}

void FileCommandsTest::AFifoWithAReaderGetsTheReport() {
    const QString fifo = Path("listener.fifo");
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Open before the save, so that the window finds a reader; the report fits the pipe's buffer.
    const int reader = open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    Run(&TFileCommands::SaveAs1Click, {{"listener.fifo", {}, true}});
    // 65,536 bytes, the usual capacity of a Linux pipe, so a single read can take all that the
    // save left in it.
    std::string received(1 << 16, '\0');
    const ssize_t count = read(reader, received.data(), received.size());
    close(reader);
    // 0 would mean that the pipe closed without data and -1 that the read failed; the cast below
    // needs a positive count.
    QVERIFY(count > 0);
    received.resize(static_cast<size_t>(count));
    QCOMPARE(received, FormatReport(host_->table, 3, '.'));
}

// Print to PDF, and Save report as with the PDF type, show the pages written of all in the progress
// window, the main window taking no input meanwhile; Cancel there stops the file and leaves the
// earlier one as it was, with nothing beside it.
void FileCommandsTest::APdfShowsItsPagesAndCancelKeepsTheEarlierFile_data() {
    QTest::addColumn<bool>("saveAs");      // Save report as, not Print to PDF
    // The number of the page at which the watcher presses Cancel.
    QTest::addColumn<int>("cancelAfter");  // 0: never
    QTest::newRow("printed to the end") << false << 0;
    QTest::newRow("print cancelled after page 5") << false << 5;
    QTest::newRow("saved to the end") << true << 0;
    QTest::newRow("save cancelled after page 5") << true << 5;
}

void FileCommandsTest::APdfShowsItsPagesAndCancelKeepsTheEarlierFile() {
    QFETCH(bool, saveAs);
    QFETCH(int, cancelAfter);
    host_->table.Prepare(3);
    for (int i = 0; i < 1000; ++i)
        host_->table.AppendRow({1000 + i, {20 + i % 50, 80, 30, 0, 0}, 4.25f, 125.0});
    const QString path = Path("report.pdf");
    {
        // The block closes the file, so its text is on disk before the command runs.
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("the earlier PDF");
    }
    commands_->PdfDlg().setDirectory(dir_->path());

    // Called between the pages, as the print lets the events through.
    std::vector<int> pagesSeen;
    QString lastMessage;
    bool windowTookInput = false;
    QTimer watch;
    // A zero interval fires whenever the event loop has nothing else to do, so the watcher gets a
    // turn each time the print lets events through.
    watch.setInterval(0);
    connect(&watch, &QTimer::timeout, [&] {
        // The commands create the progress window themselves, so the test finds it among the
        // application's top-level windows.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *progress = qobject_cast<TProgressDlg *>(widget);
            if (progress == nullptr || !progress->isVisible() || progress->ProgressBar->value() <= 0)
                continue;
            const int page = progress->ProgressBar->value();
            // The timer can fire several times during one page; recording a page once keeps the
            // list comparable with 1, 2, 3 and so on.
            if (!pagesSeen.empty() && pagesSeen.back() == page) continue;
            pagesSeen.push_back(page);
            QCOMPARE(progress->ProgressBar->maximum(), 18);
            lastMessage = progress->Message->text();
            // Once true it stays true, so a single page with the owner window enabled is enough to
            // fail the check below.
            windowTookInput = windowTookInput || owner_->isEnabled();
            // With cancelAfter 0 this never matches, because values of 0 and below were skipped
            // above.
            if (page == cancelAfter) progress->CancelBtn->click();
        }
    });
    watch.start();
    if (saveAs) {
        const auto pdfType =
            static_cast<int>(commands_->SDlg().nameFilters().indexOf(OutputFormatNamed("pdf")->filter));
        Run(&TFileCommands::SaveAs1Click, {{"report.pdf", pdfType, true}});
    } else {
        Run(&TFileCommands::PrintToPdfClick, {{"report.pdf", {}, true}});
    }
    watch.stop();

    // For cancelAfter 5 the expected pages are 1 to 5, and for 0 they are 1 to 18. A page skipped,
    // or one shown after the cancel, breaks the comparison.
    const int lastPage = cancelAfter == 0 ? 18 : cancelAfter;
    std::vector<int> expected(static_cast<size_t>(lastPage));
    std::iota(expected.begin(), expected.end(), 1);
    QCOMPARE(pagesSeen, expected);
    QCOMPARE(lastMessage, QString("Печать: страница %1 из 18").arg(lastPage));
    QVERIFY(!windowTookInput);
    // The owner window has to take input again after a cancelled file as well as after a finished
    // one.
    QVERIFY(owner_->isEnabled());
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<TProgressDlg *>(widget)) QVERIFY(!widget->isVisible());
    }
    // Hidden entries are listed too, so a temporary file left beside the PDF would be found.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"report.pdf"});
    const std::string bytes = FileBytes(path);
    if (cancelAfter == 0) {
        QVERIFY(bytes.starts_with("%PDF-"));
    } else {
        QCOMPARE(bytes, std::string("the earlier PDF"));
    }
}

// The PDF saved as the report numbers its pages in the windows' language, as Print to PDF does.
void FileCommandsTest::ASavedPdfNumbersItsPagesInTheWindowsLanguage() {
    TLanguageTranslators translators;
    InstallLanguage(TLanguage::English, translators);
    const auto pdfType =
        static_cast<int>(commands_->SDlg().nameFilters().indexOf(OutputFormatNamed("pdf")->filter));
    Run(&TFileCommands::SaveAs1Click, {{"report.pdf", pdfType, true}});
    // Russian is put back as soon as the file is written and before the checks, so a failure
    // cannot leave English to later tests.
    InstallLanguage(TLanguage::Russian, translators);
    QProcess pdftotext;
    // The dash sends the extracted text to standard output; the test needs the pdftotext program
    // to be installed.
    pdftotext.start("pdftotext", {Path("report.pdf"), "-"});
    // Waits without a time limit, and gives false when the program could not be started.
    QVERIFY(pdftotext.waitForFinished(-1));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // The single row from init fits on one page.
    QVERIFY2(text.contains("Page 1 of 1"), qPrintable(text));
    QVERIFY(!text.contains(QString::fromUtf8("Страница")));
}

// Creates the QApplication that the widgets need and runs the slots. The include after it brings
// in the meta-object code, needed here because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(FileCommandsTest)
#include "FileCommandsTest.moc"
