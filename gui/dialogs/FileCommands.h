// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The File menu's project and report commands over the open dialog ODlg and the save dialog SDlg,
// which the project and report commands share: the type chosen in SDlg when it closes decides what
// is written, whichever command opened it. The dialogs' types come from the table of output formats.
// The current file names are set before a file is read or written. The commands throw TrobixError;
// the caller's guard shows it.
//
// Both dialogs are Qt's own (not the desktop's native ones), so that the save dialog's type-change
// event exists on every desktop. They are children of the dialog parent, which must outlive this
// object.
#include <QFileDialog>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "core/files/OutputFormats.h"
#include "core/files/ProjectFile.h"
#include "core/results/ResultsTable.h"
#include "gui/dialogs/RecentProjects.h"

class IFileCommandsHost {
  public:
    virtual ~IFileCommandsHost() = default;
    virtual TProjectValues ProjectValuesFromControls() const = 0;
    // What Open project applies the file to.
    virtual IProjectControls &ProjectControls() = 0;
    // Open project has applied the file, or stopped at a bad key with the keys before it applied.
    virtual void ProjectApplied() {}
    virtual const TResultsTable &ResultsTableForReport() const = 0;
    virtual int WheelCount() const = 0;
    virtual char DecimalSeparator() const = 0;
    // The status line's texts, panel 0 first, for the exports that carry them.
    virtual std::vector<std::string> StatusTexts() const { return {}; }
};

class TFileCommands : public QObject {
    Q_OBJECT
  public:
    // Runs a dialog and tells whether the user confirmed it; exec() by default.
    using TDialogRunner = std::function<bool(QFileDialog &)>;

    TFileCommands(IFileCommandsHost &host, QWidget *dialogParent);

    void OpenPClick();
    void SavePClick();
    void SaveAsPClick();
    void Save1Click();
    void SaveAs1Click();
    // A project named on the command line: opened as Open project opens the chosen file.
    void OpenProjectAtStart(const QString &path);
    // An entry of "Недавние проекты": opened as Open project opens the chosen file.
    void OpenRecentProject(const QString &path);
    // Print...: the printer dialog, then the report's pages on the chosen printer.
    void PrintClick();
    // Print to PDF...: a file name, then the report's pages as a PDF by the printer in PDF mode.
    // Both show the pages printed in a progress window whose Cancel stops the print (the earlier
    // PDF file then stays as it was).
    void PrintToPdfClick();

    // The projects opened or saved last, for the menu.
    const TRecentProjects &RecentProjects() const { return recentProjects_; }

    const QString &ProjectFileName() const { return projectFileName_; }
    const QString &ReportFileName() const { return reportFileName_; }
    QFileDialog &ODlg() { return *odlg_; }
    QFileDialog &SDlg() { return *sdlg_; }
    QFileDialog &PdfDlg() { return *pdfDlg_; }

    void SetDialogRunner(TDialogRunner runner);

  private:
    void PreselectType(const QString &filter);
    void ExecuteSaveDialog();
    void SDlgTypeChange(const QString &filter);
    void LoadProject();
    void SaveProject();
    void WriteReport();
    void WriteFile(const QString &path, const TOutputFormat &format);
    TProjectValues ValuesFor(OutputKind kind) const;
    TOutputSource Source(const TProjectValues &project, OutputKind kind) const;

    IFileCommandsHost &host_;
    QPointer<QFileDialog> odlg_;
    QPointer<QFileDialog> sdlg_;
    QPointer<QFileDialog> pdfDlg_;
    TRecentProjects recentProjects_;
    TDialogRunner runDialog_;
    QString projectFileName_;
    QString reportFileName_;
    const TOutputFormat *reportFormat_ = &ReportFormat();  // the format Save report writes
};
