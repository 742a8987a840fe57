// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/FileCommands.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QSplitter>
#include <QTreeView>
#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "core/files/OutputFormats.h"
#include "core/task/TaskControls.h"
#include "gui/dialogs/ProgressOverWindow.h"
#include "gui/dialogs/ReportPrinter.h"
#include "gui/widgets/WindowFrames.h"

namespace {

std::string LocalPath(const QString &path) { return QFile::encodeName(path).toStdString(); }

bool ExecDialog(QFileDialog &dialog) { return dialog.exec() == QDialog::Accepted; }

constexpr int kDialogWidth = 720;
constexpr int kDialogHeight = 440;
constexpr int kSideListWidth = 130;
constexpr int kTypeColumnChars = 18;

// The widest texts of the dialog's size and date columns in this locale, as its file model writes them.
int SizeColumnWidth(const QFontMetrics &metrics) {
    const QLocale locale = QLocale::system();
    return std::max(metrics.horizontalAdvance(locale.formattedDataSize(1023)),
                    metrics.horizontalAdvance(locale.formattedDataSize(999'900'000)));
}

int DateColumnWidth(const QFontMetrics &metrics) {
    const QDateTime widest(QDate(2000, 12, 28), QTime(23, 59, 59));
    return metrics.horizontalAdvance(QLocale::system().toString(widest, QLocale::ShortFormat));
}

// Qt's dialog sizes itself, its side list and its columns for short English texts; the Russian
// captions, the sizes and the dates need more room, the name column takes what is left.
void FitToItsTexts(QFileDialog &dialog) {
    dialog.resize(kDialogWidth, kDialogHeight);
    if (auto *splitter = dialog.findChild<QSplitter *>("splitter")) {
        splitter->setSizes({kSideListWidth, kDialogWidth - kSideListWidth});
    }
    auto *view = dialog.findChild<QTreeView *>("treeView");
    if (view == nullptr) return;
    const QFontMetrics metrics(view->font());
    const int padding = 3 * metrics.averageCharWidth();
    QHeaderView *header = view->header();
    header->resizeSection(1, SizeColumnWidth(metrics) + padding);
    header->resizeSection(2, kTypeColumnChars * metrics.averageCharWidth());
    header->resizeSection(3, DateColumnWidth(metrics) + padding);
    const int others = header->sectionSize(1) + header->sectionSize(2) + header->sectionSize(3);
    header->resizeSection(0, std::max(header->sectionSize(0), kDialogWidth - kSideListWidth - others - 40));
}

// The dialog types of the formats that can be opened, or of every format.
QStringList DialogFilters(bool openable) {
    QStringList filters;
    for (const TOutputFormat &format : OutputFormats()) {
        if (!openable) {
            filters << QString::fromUtf8(format.filter);
        } else if (format.openFilter != nullptr) {
            filters << QString::fromUtf8(format.openFilter);
        }
    }
    return filters;
}

// Qt's own dialog rather than the desktop's, so that the save dialog's type-change event exists on
// every desktop. It does not insist that the file to open exists: the reading reports a missing one;
// the commands that save ask nothing before they replace a file.
QFileDialog *MakeFileDialog(QWidget *parent, const char *name, QFileDialog::AcceptMode mode,
                            const QStringList &filters, const char *suffix) {
    auto *dialog = new QFileDialog(parent);
    dialog->setObjectName(name);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    if (mode == QFileDialog::AcceptSave) dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(filters);
    dialog->setDefaultSuffix(suffix);
    KeepAboveSideWindows(*dialog);
    FitToItsTexts(*dialog);
    return dialog;
}

QString ChosenFile(const QFileDialog &dialog) {
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

// The pages printed of all in the print's progress window, whose Cancel stops the print; closing the
// main window stops it too. A thousand steps are enough for the bar and the message, and keep a long
// print from spending its time on showing them.
TPagesPrinted PagesShownIn(const TProgressOverWindow &progress) {
    return [&progress](int done, int total) {
        const int step = std::max(1, total / 1000);
        if (done % step != 0 && done != total) return true;
        progress.Dialog().SetPages(done, total);
        QCoreApplication::processEvents();
        return !progress.StopAsked();
    };
}

}  // namespace

TFileCommands::TFileCommands(IFileCommandsHost &host, QWidget *dialogParent)
    : host_(host), runDialog_(ExecDialog) {
    if (dialogParent == nullptr) {
        throw std::invalid_argument("TFileCommands needs a parent for its dialogs");
    }
    odlg_ = MakeFileDialog(dialogParent, "ODlg", QFileDialog::AcceptOpen, DialogFilters(true),
                           ProjectFormat().extension);
    sdlg_ = MakeFileDialog(dialogParent, "SDlg", QFileDialog::AcceptSave, DialogFilters(false),
                           OutputFormats().front().extension);
    const TOutputFormat &pdf = *OutputFormatNamed("pdf");
    pdfDlg_ = MakeFileDialog(dialogParent, "PdfDlg", QFileDialog::AcceptSave, {QString::fromUtf8(pdf.filter)},
                             pdf.extension);
    connect(sdlg_, &QFileDialog::filterSelected, this, &TFileCommands::SDlgTypeChange);
}

void TFileCommands::SetDialogRunner(TDialogRunner runner) {
    runDialog_ = runner ? std::move(runner) : ExecDialog;
}

void TFileCommands::OpenPClick() {
    if (!runDialog_(*odlg_)) {
        return;
    }
    projectFileName_ = ChosenFile(*odlg_);
    LoadProject();
}

void TFileCommands::SavePClick() {
    if (projectFileName_.isEmpty()) {
        SaveAsPClick();
        return;
    }
    SaveProject();
}

void TFileCommands::SaveAsPClick() {
    PreselectType(QString::fromUtf8(ProjectFormat().filter));
    ExecuteSaveDialog();
}

void TFileCommands::Save1Click() {
    if (reportFileName_.isEmpty()) {
        SaveAs1Click();
        return;
    }
    WriteReport();
}

void TFileCommands::SaveAs1Click() {
    PreselectType(QString::fromUtf8(reportFormat_->filter));
    ExecuteSaveDialog();
}

void TFileCommands::OpenProjectAtStart(const QString &path) {
    projectFileName_ = QFileInfo(path).absoluteFilePath();
    LoadProject();
}

void TFileCommands::OpenRecentProject(const QString &path) {
    projectFileName_ = path;
    LoadProject();
}

void TFileCommands::PrintClick() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, odlg_->parentWidget());
    KeepAboveSideWindows(dialog);
    if (dialog.exec() != QDialog::Accepted) return;
    const TProgressOverWindow progress(*odlg_->parentWidget());
    PrintReport(printer, Source(ValuesFor(OutputKind::Results), OutputKind::Results), PagesShownIn(progress));
}

void TFileCommands::PrintToPdfClick() {
    if (!runDialog_(*pdfDlg_)) {
        return;
    }
    const TProgressOverWindow progress(*odlg_->parentWidget());
    PrintReportToPdf(ChosenFile(*pdfDlg_), Source(ValuesFor(OutputKind::Results), OutputKind::Results),
                     PagesShownIn(progress));
}

// The type selected when the dialog closes decides what is written.
void TFileCommands::ExecuteSaveDialog() {
    if (!runDialog_(*sdlg_)) {
        return;
    }
    const QString path = ChosenFile(*sdlg_);
    const TOutputFormat *format = OutputFormatOfFilter(sdlg_->selectedNameFilter().toStdString());
    if (format == nullptr) format = &OutputFormats().front();
    if (format->kind == OutputKind::Project) {
        projectFileName_ = path;
        SaveProject();
    } else {
        reportFileName_ = path;
        reportFormat_ = format;
        WriteReport();
    }
}

// A type chosen by the command rather than by the user: the dialog does not report it, yet a bare
// name must take that type's extension, or a project saved as NAME.txt would not be listed by Open.
void TFileCommands::PreselectType(const QString &filter) {
    sdlg_->selectNameFilter(filter);
    SDlgTypeChange(filter);
}

// Choosing a type in the save dialog sets the extension added to a name typed without one.
void TFileCommands::SDlgTypeChange(const QString &filter) {
    const TOutputFormat *format = OutputFormatOfFilter(filter.toStdString());
    sdlg_->setDefaultSuffix((format != nullptr ? *format : OutputFormats().front()).extension);
}

void TFileCommands::LoadProject() {
    const TProjectLines lines = TProjectLines::FromBytes(ReadProjectFile(LocalPath(projectFileName_)));
    struct TShowWhatWasApplied {
        IFileCommandsHost &host;
        ~TShowWhatWasApplied() { host.ProjectApplied(); }
    } showWhatWasApplied{host_};
    ApplyProject(lines, host_.ProjectControls());
    recentProjects_.Remember(projectFileName_);
}

void TFileCommands::SaveProject() {
    WriteFile(projectFileName_, ProjectFormat());
    recentProjects_.Remember(projectFileName_);
}

void TFileCommands::WriteReport() { WriteFile(reportFileName_, *reportFormat_); }

// A file of the results holds the task its rows were computed for, with the table's own columns; a
// project holds the inputs shown.
TProjectValues TFileCommands::ValuesFor(OutputKind kind) const {
    const std::optional<TTask> &computed = host_.ResultsTableForReport().ComputedTask();
    return kind == OutputKind::Results && computed ? ProjectValuesOfTask(*computed)
                                                   : host_.ProjectValuesFromControls();
}

TOutputSource TFileCommands::Source(const TProjectValues &project, OutputKind kind) const {
    const TResultsTable &table = host_.ResultsTableForReport();
    const bool tableColumns = kind == OutputKind::Results && table.ComputedTask().has_value();
    return {project, table, tableColumns ? table.WheelCount() : host_.WheelCount(), host_.DecimalSeparator(),
            host_.StatusTexts()};
}

// A PDF is printed as Print to PDF prints it: its pages shown in the print's progress window, whose
// Cancel leaves the earlier file, and numbered in the windows' language.
void TFileCommands::WriteFile(const QString &path, const TOutputFormat &format) {
    const TProjectValues project = ValuesFor(format.kind);
    const TOutputSource source = Source(project, format.kind);
    if (std::string_view(format.name) != "pdf") {
        WriteOutputFile(LocalPath(path), format, source, TSpecialFileWait::Never);
        return;
    }
    const TProgressOverWindow progress(*odlg_->parentWidget());
    try {
        WriteOutputFile(LocalPath(path), format, PrintedSource(source, PagesShownIn(progress)),
                        TSpecialFileWait::Never);
    } catch (const TOutputStopped &) {
    }
}
