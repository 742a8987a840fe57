// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TVintorMF: the main window. From top to bottom: the menu bar ToolBar2 (the main menu shown as flat
// buttons), the pages PageControl1 (schemes, task, results, constraints) with the command bar
// ToolBar1 on the strip beside the page tabs, and the status bar StBar.
//
// The window is the hub of the program: it owns the task model (the inputs with the scheme-choice
// rules, PointCount, WheelCount, SavedNw) and the run state (the settings snapshot, the results table)
// for the program's whole life, and it is what the check windows (ICheckHost) and the file commands
// (IFileCommandsHost) work on. It only mirrors the task model: a widget's change handler calls the
// model's setter and then ShowTaskModel brings every widget to the model's state; the project loader
// applies a file to the model. Its handlers are named after their control and event; each control's
// signal runs its handler through the general error report, while a direct call (from a test) lets
// what the handler raises pass.
//
// The code is split by area: MainWindow.cpp (start-up, layout, the window's own handlers),
// MainWindowPages.cpp (the task and constraints pages), MainWindowSchemes.cpp (the scheme catalogue),
// MainWindowTask.cpp (the mirror of the task model), MainWindowProject.cpp (the interfaces to the
// other windows and the files), MainWindowRun.cpp (Start,
// Stop, the run and the progress window), MainWindowResults.cpp (the results page, the status line,
// the table menu commands and the view toggle).
#include <QImage>
#include <QWidget>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/files/ProjectFile.h"
#include "core/models/RunSettings.h"
#include "core/models/SchemeCatalogue.h"
#include "core/results/ResultsTable.h"
#include "core/search/SearchState.h"
#include "core/task/Task.h"
#include "core/task/TaskControls.h"
#include "gui/dialogs/FileCommands.h"
#include "gui/dialogs/ProgressDlg.h"
#include "gui/mainwindow/SchemeGlyphs.h"
#include "gui/sidewindows/CheckHost.h"
#include "gui/widgets/GuiErrorReport.h"
#include "gui/widgets/Language.h"
#include "gui/widgets/SidePlacement.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTimer;
class TAboutW;
class TDebW;
class TFlatButton;
class TFlatToolBar;
class TPageControl;
class TRadioGroup;
class TResultsGrid;
class QDoubleSpinBox;

// The program setting that remembers whether the results table shows the trains' figures.
inline constexpr const char *kEngineeringFiguresKey = "engineeringFigures";
class TRunInsightW;
class TSchemeCompareW;
class TVariantPlotW;
class TSpinEditFlat;
class TStatusBar;
class TTrackBar;
class TViewport;
class TZInp;

// The label of the fixed limits, three lines; the Zmax field stands at the end of the third.
inline constexpr const char *kLimitHaText = "ha*    =      1";
inline constexpr const char *kLimitZminText = "Zmin  =    17";
inline constexpr const char *kLimitZmaxText = "Zmax = ";
inline constexpr const char *kAssTolUnitText = QT_TRANSLATE_NOOP("TVintorMF", " знаков");
inline constexpr int kTaskPageIndex = 1;

// The word after a number of points: only the number's last decimal digit counts.
QString PointWord(int32_t pointCount);
// DepthLbl's text: "= 4096 точек."
QString DepthLabelText(int32_t pointCount);

class TVintorMF : public QWidget, public ICheckHost, public IFileCommandsHost {
    Q_OBJECT
  public:
    // The other windows, created after this one and held until the program ends.
    struct TSideWindows {
        TViewport *viewport = nullptr;
        TDebW *debW = nullptr;
        TZInp *zInp = nullptr;
        TAboutW *aboutW = nullptr;
    };

    static constexpr int kOuterWidth = 548;
    static constexpr int kOuterHeight = 420;
    // The client size the window was designed for inside its 548 x 420 frame.
    static constexpr int kClientWidth = 540;
    static constexpr int kClientHeight = 393;
    static constexpr int kToolBar1Left = 284;
    static constexpr int kToolBar1Top = 23;
    static constexpr int kToolBar1Margin = 288;

    explicit TVintorMF(QWidget *parent = nullptr);
    ~TVintorMF() override;

    // Also binds the view window's close to the View button.
    void SetSideWindows(const TSideWindows &windows);
    TFileCommands &FileCommands() { return *fileCommands_; }
    TResultsTable &ResultsTable() { return resultsTable_; }
    // The task the results table was computed for; the inputs shown before the first run.
    TTask TableTask() const;
    // Empty while the table belongs to the inputs shown; otherwise the words that say it does not,
    // in full for a window's text and short for a caption.
    QString TableTaskNote() const;
    QString TableTaskCaptionNote() const;

    // ---- The task model (MainWindowTask.cpp) ----
    const TTaskControls &TaskModel() const { return taskModel_; }
    TTaskControls &TaskModel() { return taskModel_; }
    // Brings every widget to the model's state: values, enabled flags, the scheme button that is
    // down, NotCh, the note and picture of the scheme, the labels that follow the values.
    void ShowTaskModel();
    int32_t PointCount() const { return taskModel_.PointCount(); }
    int WheelCount() const override { return taskModel_.Task().wheelCount; }
    int32_t SavedNw() const { return taskModel_.SavedNw(); }
    // The scheme number: the checked item of SchN (-1 none checked, 0 no scheme).
    int SchemeNumber() const { return taskModel_.Task().scheme; }

    // ---- Handlers of the window ----
    void FormCreate();
    void FormPaint();
    // Left of the command bar: beside the page tabs at 284, or further right when the tabs' captions
    // need more room in the font in use, so that neither covers the other.
    int ToolBar1Left() const;
    void DepthOChange();
    void AssTolChange();
    void AssemblyClick();
    void SchBtowseClick();
    void ToolButton7Click();
    void ToolButton8Click();
    // A side window's first place on the screen: beside this window (see SidePlacement).
    void PlaceSideWindow(QWidget *side) const;
    // A shown side window that changed its size: moved when it no longer lies whole on the screen
    // and clear of the others (see SidePlacement).
    void KeepSideWindowPlaced(QWidget *side) const;
    void N8Click();
    void Exit1Click();

    // ---- Language of the windows (MainWindowLanguage.cpp) ----
    // Remembers the user's choice (nullopt: the desktop's language); true when it changes the
    // language, which then takes effect at the next start.
    bool LanguageClick(std::optional<TLanguage> choice);

    // ---- Scheme catalogue ----
    void LoadSchemeCatalogue();
    void SpeedButton1Click();
    void SchNClick();
    void nwOChange();
    // The glyph of scheme k's button (opaque; null while the sheet could not be read).
    QImage SchemeGlyph(int scheme) const { return glyphs_.at(scheme - 1); }
    bool NotChRaised() const;

    // ---- The run (MainWindowRun.cpp) ----
    void StartBtnClick();
    void StopBtnClick();
    void RunSearch();
    // The search over every combination (MainWindowExhaustive.cpp): on worker threads, the window
    // responsive, the progress window counting combinations; Stop and Cancel end it at once.
    void RunEveryCombination();
    // Leaves the window idle when a run ends early, an error included, unless the run said it ended.
    struct TIdleUnlessEnded {
        TVintorMF &window;
        bool ended = false;
        ~TIdleUnlessEnded() {
            if (!ended) window.EnterIdleState();
        }
    };
    // The end of a run that went its whole way or was cancelled: the end steps, or on Cancel the
    // window usable again without them.
    void EndRun(bool cancelled);
    // Every suitable set of the last search over every combination (the table may hold fewer); -1
    // after an LPτ run.
    int64_t EveryCombinationSets() const { return everyCombinationSets_; }
    const std::string &EveryCombinationFigures() const { return everyCombinationFigures_; }
    void StatShowClick();
    void CreateProgressDlg();
    void FormClose();
    // The progress window; null while StatShow is unchecked.
    TProgressDlg *ProgressDlg() const { return progressDlg_.get(); }
    // PointIndex, SuitableCount, StopRequested, Opt and OptSuffix of the last or current run.
    const TSearchState &SearchState() const { return searchState_; }
    bool Running() const { return running_; }
    // Asked before StatShow is turned off: true turns it off. By default a warning box asks.
    void SetStatShowConfirmation(std::function<bool()> confirm) { confirmStatShowOff_ = std::move(confirm); }
    // Called at each of the run's dispatches of pending events, before they go through, so that a
    // test acts at a point of the run rather than at a time that races it.
    void SetRunDispatchObserver(std::function<void()> observer) {
        runDispatchObserver_ = std::move(observer);
    }

    // ---- The results page (MainWindowResults.cpp) ----
    void PrepareTable();
    // A press of any mouse button on the header cell of a column (not one that starts a border drag).
    // The sort's order is computed off the window's thread (MainWindowSort.cpp).
    void tableMouseDown(int headerCol);
    // A sort whose order is not ready after this many milliseconds shows the progress window; 0 shows
    // it at once, so that a test can press its Cancel.
    void SetSortProgressDelay(int milliseconds) { sortProgressDelayMs_ = milliseconds; }
    void tableClick();
    void CheckRowOfEveryCombination();
    void TableFontClick();
    void EngineeringFiguresClick();
    void TableColClick();
    void TableFixColClick();
    void StBarDblClick();
    void Timer1Timer();
    void PageControl1Change();
    void ViewClick();
    void AutoShowClick();
    void BeepingClick();
    void ZSetModeNewClick();
    int32_t OptIndex() const { return optIndex_; }
    bool ViewShown() const { return viewShown_; }
    bool ResultsTabHighlighted() const;
    // The font and colour dialogs: preset with the value, true when the user confirms a new one.
    using TFontChooser = std::function<bool(QFont &font)>;
    using TColorChooser = std::function<bool(QColor &color)>;
    void SetDialogs(TFontChooser fontChooser, TColorChooser colorChooser);

    // ---- The analysis menu (MainWindowInsight.cpp) ----
    // After a run: the figures into their window, which opens by itself when nothing was suitable.
    void RunEnded();
    void InsightClick();
    void ShowRunInsight();
    void PlotClick();
    void CompareClick();
    // A variant number into the check by number, checked at once.
    void CheckVariantNumber(int32_t number);
    // The windows of the menu, created on first use (null before).
    TRunInsightW *RunInsightWindow() const { return runInsightW_; }
    TVariantPlotW *VariantPlotWindow() const { return variantPlotW_; }
    TSchemeCompareW *SchemeCompareWindow() const { return schemeCompareW_; }

    // ---- ICheckHost ----
    TTask CurrentTask() const override;
    TRunSettings &SharedSettings() override { return searchState_.Settings; }
    char DecimalSeparator() const override { return decimalSeparator_; }
    void SketchCheckedVariant(const TTask &task, const TGearVariant &variant) override;

    // ---- IFileCommandsHost ----
    TProjectValues ProjectValuesFromControls() const override;
    IProjectControls &ProjectControls() override { return taskModel_; }
    void ProjectApplied() override;
    const TResultsTable &ResultsTableForReport() const override { return resultsTable_; }
    std::vector<std::string> StatusTexts() const override;

    // ---- Controls: menu ----
    TFlatToolBar *ToolBar2;
    QMenu *File1;
    QAction *OpenP;
    QAction *SaveP;
    QAction *SaveAsP;
    QAction *Save1;
    QAction *SaveAs1;
    QMenu *RecentP;
    QAction *N2;
    QAction *Print1;
    QAction *PrintPdf1;
    QAction *N1;
    QAction *Exit1;
    QMenu *Setings;
    QAction *StatShow;
    QAction *N3;
    QMenu *N4;
    QAction *TableFont;
    QAction *TableCol;
    QAction *TableFixCol;
    QAction *EngineeringFigures;  // the figures' columns of the results table; remembered
    QAction *AutoShow;
    QAction *Beeping;
    QAction *N5;
    QAction *ZSetModeNew;
    QAction *N7;
    QMenu *LanguageMenu;
    QAction *LanguageSystem;
    QAction *LanguageRussian;
    QAction *LanguageEnglish;
    QMenu *N6;
    QAction *N8;
    QMenu *Analysis;
    QAction *InsightItem;
    QAction *PlotItem;
    QAction *CompareItem;

    // ---- Controls: command bar, pages, status bar ----
    TPageControl *PageControl1;
    QWidget *TabSheet4;
    QWidget *TabSheet1;
    QWidget *TabSheet2;
    QWidget *TabSheet3;
    TFlatToolBar *ToolBar1;
    TFlatButton *ToolButton1;
    TFlatButton *StartBtn;
    TFlatButton *StopBtn;
    TFlatButton *ToolButton7;
    TFlatButton *ToolButton8;
    TFlatButton *View;
    TFlatButton *ToolButton3;
    TStatusBar *StBar;
    QTimer *Timer1;
    TResultsGrid *table;  // on TabSheet2; its sort marker is table->SortArL()

    // ---- Controls: schemes page ----
    std::array<TFlatButton *, kSchemeCount> SchemeButtons{};  // SpeedButton1..SpeedButton13
    QButtonGroup *SchemeGroup;
    QLabel *SchInd;

    // ---- Controls: task page ----
    QFrame *Panel2;
    QLabel *SchDisp;
    TRadioGroup *SchN;
    QRadioButton *NotCh;
    QFrame *Panel1;
    TFlatButton *SchBtowse;
    QGroupBox *uBox;
    QLabel *Label1;  // "i ="
    QLineEdit *u;
    QLabel *Label2;  // "±"
    TSpinEditFlat *di;
    QLabel *Label3;  // "%"
    QGroupBox *GroupBox1;
    QLabel *Label7;  // "2^"
    TSpinEditFlat *Depth;
    QLabel *DepthLbl;
    QCheckBox *Exhaustive;  // the search mode: every combination instead of the LPτ points
    QGroupBox *GroupBox2;
    QFrame *nwBasis;
    TSpinEditFlat *nw;
    QCheckBox *mdl;

    // ---- Controls: constraints page ----
    QLabel *Label4;
    QCheckBox *InZ;
    QLabel *Label6;
    QCheckBox *OutZ;
    QLabel *Label5;
    TSpinEditFlat *Zmax;
    QLabel *Label8;
    QCheckBox *ComAx;
    QLabel *Label9;
    QCheckBox *Nbh;
    QLabel *Label13;
    TSpinEditFlat *Zaz;
    QLabel *Label14;
    QLabel *Label10;
    QCheckBox *Assembly;
    QLabel *Label11;
    TTrackBar *AssTol;
    QLabel *AssTolDisp;
    QLabel *Label15;  // the inputs of the trains' figures
    QLabel *Label16;
    QDoubleSpinBox *EtaExternal;
    QLabel *Label17;
    QDoubleSpinBox *EtaInternal;
    QLabel *Label18;
    QDoubleSpinBox *ModuleMm;

  protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    // The order of a sort by the column, computed on worker threads while this thread keeps the
    // windows painted; none when the user cancelled it.
    std::optional<std::vector<uint32_t>> SortOrderOffThisThread(int col);
    friend class TWindowRunHost;
    // The run's progress window while StatShow shows it; null otherwise.
    TProgressDlg *ShownProgressDlg() const;
    // The run in progress is to leave as on Cancel: Cancel pressed in its progress window, or the
    // window closing.
    bool RunCancelRequested() const;

    // A slot that runs the action through the general error report.
    template <class Action>
    static auto Guarded(Action action) {
        return [action] { RunGuarded(action); };
    }

    void BuildMenus();
    // The entries of "Недавние проекты" as the menu opens; none makes one disabled entry.
    void FillRecentProjects();
    void BuildLanguageMenu();
    void BuildMenuBar();
    void BuildCommandBar();
    void BuildPages();
    void BuildSchemesPage();
    void BuildTaskPage();
    void BuildTaskInputs();
    void BuildConstraintsPage();
    void BuildConstraintSections();
    void BuildFiguresSection();
    void ConnectHandlers();
    void ConnectPageHandlers();
    void ConnectSchemeHandlers();
    void ConnectTaskInputs();
    void ConnectRunHandlers();
    void ConnectResultsHandlers();
    void BuildAnalysisMenu();
    void ConnectAnalysisHandlers();
    TRunInsightW &RunInsight();
    // The to-scale sketch of the row's variant in the view window.
    int BarsBottom() const;
    std::vector<TSideWindow> SideWindowsAtTheirTallest() const;
    // The run's figures, the plot and the comparison: on their first show whole on the screen and
    // clear of the others' title bars; then shown in front.
    void ShowOwnWindow(QWidget &window);
    void ShowSchemeSketch(const TTask &task, const TGearVariant &variant, const QString &number);
    void ShowSketch(const TTask &task, const TGearVariant &variant, const QString &caption);
    void BuildResultsPage();
    void EnterRunningState();
    void EnterIdleState();
    void EndRunSteps();
    void ShowResultsPage();
    void LayOutClientArea();
    // The smallest window that still shows the whole command bar beside the page tabs.
    void SetMinimumToTheBars();
    void PlaceNotCh();
    void FlashSchInd();
    void FlashSchemeNote(int scheme);
    void ShowSchemeChoice();
    void ShowSchemeNote(int scheme);
    void ShowSchemeGlyph(int scheme);
    void ShowTaskValues();
    void ShowTaskEnabledFlags();

    TTaskControls taskModel_;
    int shownScheme_ = 0;  // the scheme whose picture SchDisp shows, 0 for none
    // ---- Run state ----
    char decimalSeparator_;
    TSearchState searchState_;  // its Settings is the snapshot that the check windows share
    TResultsTable resultsTable_;
    std::unique_ptr<TProgressDlg> progressDlg_;
    bool running_ = false;
    bool closing_ = false;  // the window closes during a run: the run leaves as on Cancel
    std::function<bool()> confirmStatShowOff_;
    std::function<void()> runDispatchObserver_;
    int sortProgressDelayMs_ = 400;
    int32_t optIndex_ = -1;  // never reset after start
    int64_t everyCombinationSets_ = -1;
    std::string everyCombinationFigures_;  // the figures of the last search over every combination
    std::atomic<bool> everyCombinationStop_{false};
    bool viewShown_ = false;
    bool changingPage_ = false;  // the run changes the page: not a page change of the user
    TFontChooser fontChooser_;
    TColorChooser colorChooser_;
    TSchemeGlyphs glyphs_;
    TSideWindows sideWindows_;
    std::unique_ptr<TFileCommands> fileCommands_;
    TRunInsightW *runInsightW_ = nullptr;
    TVariantPlotW *variantPlotW_ = nullptr;
    TSchemeCompareW *schemeCompareW_ = nullptr;
};
