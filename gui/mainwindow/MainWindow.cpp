// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/MainWindow.h"
#include "gui/widgets/Application.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>

#include "core/text/NumberText.h"
#include "gui/sidewindows/AboutW.h"
#include "gui/sidewindows/DebW.h"
#include "gui/sidewindows/Viewport.h"
#include "gui/sidewindows/ZInp.h"
#include "gui/widgets/FlatButton.h"
#include "gui/widgets/FlatToolBar.h"
#include "gui/widgets/PageControl.h"
#include "gui/widgets/SidePlacement.h"
#include "gui/widgets/StatusBar.h"
#include "gui/widgets/TextFit.h"
#include "gui/widgets/ToolImages.h"

namespace {

// Builds the main window, arranges its parts by hand and answers its own events. Construction has
// a fixed order: menus, menu bar, pages, command bar and status bar, then the signal connections,
// the first layout and the start-up state. Later resizing, painting and font changes come back to
// the same layout methods, which derive the command bar's place from the width of the page tabs.
// Menu commands such as Save1 reach their handlers through a guarded slot, and the handlers for
// the check windows place a window before showing it.
constexpr int kMenuBarHeight = 23;
constexpr QSize kMenuButtonSize(67, 21);
constexpr QSize kCommandButtonSize(25, 22);
constexpr int kTimer1Interval = 100;
constexpr int kToolBar1Gap = TVintorMF::kToolBar1Margin - TVintorMF::kToolBar1Left;

// The values are image indices handed to ToolButtonIcon and MenuItemIcon, so they must keep
// matching the order of the images. The save and exit images serve both a menu item and a command
// button.
enum ToolImage { kSaveReportImage = 0, kExitImage = 3, kStartImage = 5, kStopImage = 6, kViewImage = 7 };
enum CheckImage { kCheckByNumberImage = 8, kCheckByTeethImage = 9 };

// The owner becomes the action's Qt parent and deletes it, which is why the menu members are plain
// pointers.
QAction *MenuAction(QWidget *owner, const char *name, const QString &caption) {
    auto *action = new QAction(caption, owner);
    action->setObjectName(QString::fromUtf8(name));
    return action;
}

QMenu *NamedMenu(QWidget *owner, const char *name, const QString &caption) {
    auto *menu = new QMenu(caption, owner);
    menu->setObjectName(QString::fromUtf8(name));
    return menu;
}

// A side window shown (not modally), in front and active.
void ShowInFront(QWidget *window) {
    // Null is accepted because the side windows stay null until they have been handed over.
    if (window == nullptr) return;
    // Shown first, because activateWindow has no effect on a window that is not visible.
    window->show();
    window->raise();
    window->activateWindow();
}

QAction *CheckAction(QWidget *owner, const char *name, const QString &caption, bool checked) {
    QAction *action = MenuAction(owner, name, caption);
    action->setCheckable(true);
    // The first state is set before ConnectHandlers runs, so it does not set off the handler
    // connected there.
    action->setChecked(checked);
    return action;
}

}  // namespace

TVintorMF::TVintorMF(QWidget *parent)
    : QWidget(parent),
      Timer1(new QTimer(this)),
      decimalSeparator_(DecimalSeparatorFromEnvironment()),
      fileCommands_(std::make_unique<TFileCommands>(*this, this)) {
    setObjectName(QStringLiteral("VintorMF"));
    // The window is still hidden, so Qt delivers the resize event only before the first show. An
    // immediate one would run LayOutClientArea while the bars and pages do not exist yet.
    resize(kClientWidth, kClientHeight);
    BuildMenus();
    BuildMenuBar();
    BuildPages();
    BuildCommandBar();
    StBar = new TStatusBar(this);
    StBar->setObjectName(QStringLiteral("StBar"));
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kTimer1Interval);
    // Needs every control it connects, so it comes after the building steps; changes made from
    // here on, those in FormCreate included, reach the connected handlers.
    ConnectHandlers();
    LayOutClientArea();
    FormCreate();
    SetMinimumToTheBars();
}

TVintorMF::~TVintorMF() = default;

void TVintorMF::BuildMenus() {
    File1 = NamedMenu(this, "File1", tr("&Файл"));
    OpenP = MenuAction(this, "OpenP", tr("&Открыть проект..."));
    OpenP->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    SaveP = MenuAction(this, "SaveP", tr("&Сохранить проект"));
    SaveP->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    SaveAsP = MenuAction(this, "SaveAsP", tr("Сохранить проект &как..."));
    Save1 = MenuAction(this, "Save1", tr("Сохранить о&тчёт"));
    // Ctrl+S belongs to the project, so the report takes Ctrl+Alt+S; the tooltip of ToolButton1
    // repeats this shortcut and has to change with it.
    Save1->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    Save1->setIcon(MenuItemIcon(kSaveReportImage));
    SaveAs1 = MenuAction(this, "SaveAs1", tr("Сохранить отчёт к&ак..."));
    Exit1 = MenuAction(this, "Exit1", tr("&Выход"));
    Exit1->setIcon(MenuItemIcon(kExitImage));
    RecentP = NamedMenu(this, "RecentP", tr(kRecentProjectsText));
    Print1 = MenuAction(this, "Print1", tr("&Печать..."));
    Print1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    PrintPdf1 = MenuAction(this, "PrintPdf1", tr("Печать в &PDF..."));
    File1->addAction(OpenP);
    File1->addMenu(RecentP);
    File1->addActions({SaveP, SaveAsP, Save1, SaveAs1});
    N2 = File1->addSeparator();
    File1->addActions({Print1, PrintPdf1});
    N1 = File1->addSeparator();
    File1->addAction(Exit1);

    Setings = NamedMenu(this, "Setings", tr("&Настройки"));
    StatShow = CheckAction(this, "StatShow", tr("&Окно хода расчёта"), kStatShowAtStart);
    N4 = NamedMenu(this, "N4", tr("&Таблица результатов"));
    TableFont = MenuAction(this, "TableFont", tr("&Шрифт..."));
    TableCol = MenuAction(this, "TableCol", tr("&Цвет фона..."));
    TableFixCol = MenuAction(this, "TableFixCol", tr("Цвет &заголовков..."));
    N4->addActions({TableFont, TableCol, TableFixCol});
    // Unlike its neighbours, this item starts from the stored program settings. A key that was
    // never written yields an invalid value, which toBool reads as false, so the item is unchecked
    // on a first run.
    EngineeringFigures =
        CheckAction(this, "EngineeringFigures", tr("&Инженерные показатели"),
                    ProgramSettings().value(QString::fromUtf8(kEngineeringFiguresKey)).toBool());
    AutoShow = CheckAction(this, "AutoShow", tr("&Показывать результаты по окончании"), kAutoShowAtStart);
    Beeping = CheckAction(this, "Beeping", tr("&Звуковой сигнал по окончании"), kBeepingAtStart);
    ZSetModeNew =
        CheckAction(this, "ZSetModeNew", tr("&Обратный порядок чисел зубьев"), kZSetModeNewInput.startValue);
    Setings->addAction(StatShow);
    N3 = Setings->addSeparator();
    Setings->addMenu(N4);
    Setings->addActions({EngineeringFigures, AutoShow, Beeping});
    N5 = Setings->addSeparator();
    Setings->addAction(ZSetModeNew);
    N7 = Setings->addSeparator();
    BuildLanguageMenu();
    Setings->addMenu(LanguageMenu);

    N6 = NamedMenu(this, "N6", tr("&Справка"));
    N8 = MenuAction(this, "N8", tr("&О программе..."));
    N6->addAction(N8);
    BuildAnalysisMenu();

    // Without a classic menu bar the shortcuts belong to the window itself.
    addActions({OpenP, SaveP, Save1, Print1});
}

void TVintorMF::BuildMenuBar() {
    ToolBar2 = new TFlatToolBar(kMenuButtonSize, this);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    // The analysis menu after the help, so that the first three keep their places.
    for (QMenu *menu : {File1, Setings, N6, Analysis}) {
        // The button's object name is derived from its menu's: File1 gives File1Button.
        TFlatButton *button = ToolBar2->AddButton(menu->objectName() + QStringLiteral("Button"));
        button->setText(menu->title());
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setMenu(menu);
        // InstantPopup opens the menu on the press itself, so the button needs no click handler of
        // its own.
        button->setPopupMode(QToolButton::InstantPopup);
    }
}

void TVintorMF::BuildCommandBar() {
    ToolBar1 = new TFlatToolBar(kCommandButtonSize, this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    // The name passed here becomes the button's object name; the image is an index from the enums
    // above, and the hint is the only text the user sees, as the button shows just its icon.
    const auto add = [this](const char *name, int image, const QString &hint) {
        TFlatButton *button = ToolBar1->AddButton(QString::fromUtf8(name));
        button->setIcon(ToolButtonIcon(image));
        button->setToolTip(hint);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        return button;
    };
    ToolButton1 = add("ToolButton1", kSaveReportImage, tr("Сохранить отчёт (Ctrl+Alt+S)"));
    ToolBar1->AddSeparator(QStringLiteral("ToolButton2"));
    StartBtn = add("StartBtn", kStartImage, tr("Начать поиск"));
    StopBtn = add("StopBtn", kStopImage, tr("Остановить поиск"));
    StopBtn->hide();
    ToolButton7 = add("ToolButton7", kCheckByNumberImage, tr("Проверка варианта по номеру"));
    ToolButton8 = add("ToolButton8", kCheckByTeethImage, tr("Проверка варианта по числам зубьев"));
    ToolBar1->AddSeparator(QStringLiteral("ToolButton4"));
    View = add("View", kViewImage, tr("Вид передачи"));
    View->setCheckable(true);
    ToolBar1->AddSeparator(QStringLiteral("ToolButton5"));
    ToolButton3 = add("ToolButton3", kExitImage, tr("Выход"));
}

void TVintorMF::BuildPages() {
    PageControl1 = new TPageControl(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    const auto page = [this](const char *name, const QString &caption) {
        auto *sheet = new QWidget;
        sheet->setObjectName(QString::fromUtf8(name));
        PageControl1->addTab(sheet, caption);
        return sheet;
    };
    // The order of these calls fixes the page indices: TabSheet4 gets 0 and TabSheet1 gets 1, the
    // value of kTaskPageIndex that FormCreate selects. Moving a page means changing that constant
    // as well.
    TabSheet4 = page("TabSheet4", tr("Схемы"));
    TabSheet1 = page("TabSheet1", tr("Задача"));
    TabSheet2 = page("TabSheet2", tr("Результаты"));
    // The second argument is a disambiguation for translators, so this caption can be translated
    // apart from the same word used elsewhere.
    TabSheet3 = page("TabSheet3", tr("Ограничения", "page"));
    // The results page cannot be chosen at start-up, when no table has been computed yet.
    PageControl1->setTabEnabled(PageControl1->indexOf(TabSheet2), false);
    BuildSchemesPage();
    BuildTaskPage();
    BuildConstraintsPage();
    BuildResultsPage();
}

void TVintorMF::ConnectHandlers() {
    connect(OpenP, &QAction::triggered, this, Guarded([this] { fileCommands_->OpenPClick(); }));
    connect(SaveP, &QAction::triggered, this, Guarded([this] { fileCommands_->SavePClick(); }));
    connect(SaveAsP, &QAction::triggered, this, Guarded([this] { fileCommands_->SaveAsPClick(); }));
    connect(Save1, &QAction::triggered, this, Guarded([this] { fileCommands_->Save1Click(); }));
    connect(SaveAs1, &QAction::triggered, this, Guarded([this] { fileCommands_->SaveAs1Click(); }));
    // Filled as the menu opens rather than once in BuildMenus, so that projects remembered since
    // start-up can appear.
    connect(RecentP, &QMenu::aboutToShow, this, &TVintorMF::FillRecentProjects);
    connect(Print1, &QAction::triggered, this, Guarded([this] { fileCommands_->PrintClick(); }));
    connect(PrintPdf1, &QAction::triggered, this, Guarded([this] { fileCommands_->PrintToPdfClick(); }));
    connect(Exit1, &QAction::triggered, this, Guarded([this] { Exit1Click(); }));
    connect(N8, &QAction::triggered, this, Guarded([this] { N8Click(); }));
    // The button triggers the menu action instead of calling the handler, so menu, shortcut and
    // button share one guarded path; ToolButton3 does the same with Exit1.
    connect(ToolButton1, &QToolButton::clicked, Save1, &QAction::trigger);
    connect(ToolButton3, &QToolButton::clicked, Exit1, &QAction::trigger);
    connect(ToolButton7, &QToolButton::clicked, this, Guarded([this] { ToolButton7Click(); }));
    connect(ToolButton8, &QToolButton::clicked, this, Guarded([this] { ToolButton8Click(); }));
    ConnectPageHandlers();
    ConnectSchemeHandlers();
    ConnectTaskInputs();
    ConnectRunHandlers();
    ConnectResultsHandlers();
    ConnectAnalysisHandlers();
}

// The window's client area is laid out by hand, as it was designed: the command bar lies over the
// strip beside the page tabs.
void TVintorMF::LayOutClientArea() {
    const int clientWidth = width();
    // The lower bound of 0 keeps the pages from getting a negative height when the window is lower
    // than the two bars together.
    const int pagesHeight = std::max(0, height() - kMenuBarHeight - TStatusBar::kHeight);
    ToolBar2->setGeometry(0, 0, clientWidth, kMenuBarHeight);
    PageControl1->setGeometry(0, kMenuBarHeight, clientWidth, pagesHeight);
    StBar->setGeometry(0, height() - TStatusBar::kHeight, clientWidth, TStatusBar::kHeight);
    ToolBar1->move(ToolBar1Left(), kToolBar1Top);
    // The pages and the command bar both begin 23 pixels down, so they overlap; without the raise
    // the pages could cover the buttons.
    ToolBar1->raise();
    FormPaint();
}

int TVintorMF::ToolBar1Left() const {
    const int tabsWidth = PageControl1->Tabs().sizeHint().width();
    // With the pages at x 0, tabs 250 wide give max(284, 254) = 284, while tabs 300 wide push the
    // bar to 304.
    return std::max(kToolBar1Left, PageControl1->x() + tabsWidth + kToolBar1Gap);
}

void TVintorMF::SetMinimumToTheBars() {
    // With the bar at 284 and a size hint of 200 this gives 284 + 200 + 4 = 488; the menu bar
    // decides the minimum only when it is wider than that.
    const int toolBarRight = ToolBar1Left() + ToolBar1->sizeHint().width() + kToolBar1Gap;
    const int menuBarRight = ToolBar2->sizeHint().width();
    // Counts the bars and the tab row only, so at the smallest height nothing is reserved for the
    // content of a page.
    const int barsHeight = kMenuBarHeight + TFlatTabBar::kTabHeight + TStatusBar::kHeight;
    setMinimumSize(std::max(toolBarRight, menuBarRight), barsHeight);
}

void TVintorMF::FormCreate() {
    Label5->setText(QString::fromUtf8(kLimitHaText) + QLatin1Char('\n') + QString::fromUtf8(kLimitZminText) +
                    QLatin1Char('\n') + QString::fromUtf8(kLimitZmaxText));
    GrowToText(*Label5);
    setWindowTitle(QCoreApplication::applicationName());
    // Guarded on its own, so that a failure to load the catalogue goes to the error report and the
    // start-up steps below still run.
    RunGuarded([this] { LoadSchemeCatalogue(); });
    PageControl1->setCurrentIndex(kTaskPageIndex);
    StatShow->setChecked(true);
    CreateProgressDlg();
    // Comes last, so that the widgets end up showing the model's state whatever the steps above
    // did to them.
    ShowTaskModel();
}

// The command bar reaches to 4 pixels from the right edge of the client area.
void TVintorMF::FormPaint() {
    // At the designed width of 540 with the bar at 284 this is 540 - 284 - 4 = 252; the lower
    // bound of 0 covers a window that ends before the bar does.
    const int minimumWidth = std::max(0, width() - ToolBar1Left() - kToolBar1Gap);
    // Both sizes are compared before they are set because this also runs from paintEvent: a
    // repaint that needs no change leaves the bar's geometry alone.
    if (ToolBar1->minimumWidth() != minimumWidth) ToolBar1->setMinimumWidth(minimumWidth);
    const QSize fitted(ToolBar1->FittedWidth(), ToolBar1->height());
    if (ToolBar1->size() != fitted) ToolBar1->resize(fitted);
}

void TVintorMF::SchBtowseClick() { PageControl1->setCurrentWidget(TabSheet4); }

void TVintorMF::ToolButton7Click() {
    // Placed before it is shown, since the placement is meant for the first show. Both calls
    // accept null, so the button does nothing while there is no such window.
    PlaceSideWindow(sideWindows_.debW);
    ShowInFront(sideWindows_.debW);
}

void TVintorMF::ToolButton8Click() {
    PlaceSideWindow(sideWindows_.zInp);
    ShowInFront(sideWindows_.zInp);
}

namespace {

int TallestHeight(const QWidget *window) {
    if (window == nullptr) return 0;
    // A check window can grow, so it reports the tallest height it may reach; for another kind of
    // window the cast gives null and the current height counts.
    const auto *check = qobject_cast<const TCheckWindow *>(window);
    return check != nullptr ? check->TallestClientHeight() : window->height();
}

}  // namespace

int TVintorMF::BarsBottom() const {
    // QRect::bottom is the last row inside the rectangle, not the one below it: a command bar 24
    // high at y 23 gives 46. The value is in this window's own coordinates.
    return std::max(ToolBar1->geometry().bottom(), ToolBar2->geometry().bottom());
}

std::vector<TSideWindow> TVintorMF::SideWindowsAtTheirTallest() const {
    std::vector<TSideWindow> windows;
    // A window that is still null keeps its entry, with height 0, so users of the list must expect
    // null. The about window is not listed; N8Click runs it modally.
    for (const QWidget *window :
         {static_cast<const QWidget *>(sideWindows_.viewport),
          static_cast<const QWidget *>(sideWindows_.debW), static_cast<const QWidget *>(sideWindows_.zInp)})
        windows.push_back({window, TallestHeight(window)});
    return windows;
}

// Beside this window and clear of its bars, so that later clicks on Start or on the rows reach them.
void TVintorMF::PlaceSideWindow(QWidget *side) const {
    if (side == nullptr) return;
    PlaceBesideOnFirstShow(*side, TallestHeight(side), *this, BarsBottom(), SideWindowsAtTheirTallest());
}

void TVintorMF::KeepSideWindowPlaced(QWidget *side) const {
    if (side == nullptr) return;
    KeepSideWindowWholeAndClear(*side, *this, BarsBottom(), SideWindowsAtTheirTallest());
}

void TVintorMF::N8Click() {
    // exec returns only when the box has been closed.
    if (sideWindows_.aboutW != nullptr) sideWindows_.aboutW->exec();
}

// Going through close makes this command take the same way as the window's own close button,
// FormClose included.
void TVintorMF::Exit1Click() { close(); }

void TVintorMF::closeEvent(QCloseEvent *event) {
    // FormClose does its work before the event is accepted, and the close is never refused here.
    FormClose();
    event->accept();
}

// Another font gives the tabs other widths: the command bar and the smallest size follow them.
void TVintorMF::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::FontChange) return;
    // The minimum comes first, because raising it can enlarge the window, and the layout should
    // then work from the final size.
    SetMinimumToTheBars();
    LayOutClientArea();
}

void TVintorMF::paintEvent(QPaintEvent *event) {
    QWidget::paintEvent(event);
    FormPaint();
}

void TVintorMF::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    LayOutClientArea();
}

// Panel2 and the picture on it act as a button that leads to the scheme catalogue.
bool TVintorMF::eventFilter(QObject *watched, QEvent *event) {
    // The release goes to whichever of the two lies under the pointer, so both are watched. The
    // type is tested before the cast, which is valid only for a mouse event.
    if ((watched == Panel2 || watched == SchDisp) && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        RunGuarded([this] { SchBtowseClick(); });
        // Consuming the event stops a release on the picture from passing on to Panel2, where this
        // filter would handle the same click a second time.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
