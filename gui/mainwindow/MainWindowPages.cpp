// SPDX-License-Identifier: GPL-3.0-or-later
// The task page and the constraints page of the main window, and the handlers that keep their
// labels in step with their inputs.
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyleOptionGroupBox>

#include "core/text/NumberText.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/widgets/Application.h"
#include "gui/widgets/FlatButton.h"
#include "gui/widgets/RadioGroup.h"
#include "gui/widgets/SpinEditFlat.h"
#include "gui/widgets/TrackBar.h"

namespace {

constexpr int kFieldHeight = TSpinEditFlat::kDefaultHeight;
// The right column ends at 280 + 252 = 532, the same edge that the sections of the constraints
// page reach, with 276 + 256 and 8 + 524.
constexpr int kRightColumnLeft = 280;
constexpr int kRightColumnWidth = 252;
constexpr int kGroupHeight = 66;
constexpr int kGroupGap = 8;
constexpr int kFieldTop = 26;
// The constraints page: two columns of sections, their check boxes indented.
constexpr int kSectionColumnWidth = 256;
constexpr int kSectionIndent = 16;

// The label is sized to its text before it is returned, because callers read its width and height
// to place what stands beside it. No layout does this for them.
QLabel *NewLabel(QWidget *parent, const char *name, const QString &text, int left, int top) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromUtf8(name));
    label->adjustSize();
    label->move(left, top);
    return label;
}

// A field of the task or constraints page with the range, start value and text length of its input.
TSpinEditFlat *NewField(QWidget *parent, const char *name, QRect geometry, const TNumberInput &input) {
    auto *field = new TSpinEditFlat(parent);
    field->setObjectName(QString::fromUtf8(name));
    MakeFlatField(*field, input.minimum, input.maximum, input.startValue, input.textLength);
    field->setGeometry(geometry);
    return field;
}

// The index counts the groups from the top of the right column. With a height of 66 and a gap of 8
// their tops are 8, 82 and 156, so a change of either constant moves the lower groups as well.
QGroupBox *NewGroup(QWidget *parent, const char *name, const QString &title, int index) {
    auto *group = new QGroupBox(title, parent);
    group->setObjectName(QString::fromUtf8(name));
    group->setGeometry(kRightColumnLeft, kGroupGap + index * (kGroupHeight + kGroupGap), kRightColumnWidth,
                       kGroupHeight);
    return group;
}

// The box is fitted to its caption here; the place of Exhaustive is worked out from that width and
// height.
QCheckBox *NewCheck(QWidget *parent, const char *name, const QString &caption, const TCheckInput &input,
                    int left, int top) {
    auto *check = new QCheckBox(caption, parent);
    check->setObjectName(QString::fromUtf8(name));
    check->setChecked(input.startValue);
    check->adjustSize();
    check->move(left, top);
    return check;
}

// Where the style draws a group's title, in the group's coordinates.
QRect GroupTitleRect(const QGroupBox &group) {
    // QGroupBox fills such an option in a protected method, so the parts the style needs are set
    // by hand: the title and its alignment decide where the label rectangle lies.
    QStyleOptionGroupBox option;
    option.initFrom(&group);
    option.text = group.title();
    option.textAlignment = group.alignment();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    return group.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &group);
}

// A section heading with an etched line from its end to the column's right edge.
QLabel *NewSection(QWidget *page, const char *name, const QString &caption, int left, int top, int width) {
    auto *label = new QLabel(caption, page);
    label->setObjectName(QString::fromUtf8(name));
    // The bold font must be set before adjustSize(), since bold text is wider and would otherwise
    // be cut off.
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->adjustSize();
    label->move(left, top);
    auto *line = new QFrame(page);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    // With left 8, width 256 and a caption 140 pixels wide, the line starts at 8 + 140 + 6 = 154
    // and is 264 - 154 = 110 long, ending at the column's edge. The caption therefore has to be
    // more than 6 pixels narrower than the column, or no line is left.
    const int lineLeft = left + label->width() + 6;
    line->setGeometry(lineLeft, top + label->height() / 2 - 1, left + width - lineLeft, 2);
    return label;
}

// A decimal input of the table of inputs: its range, its decimals and its start value, in the number
// format of the locale.
QDoubleSpinBox *NewDecimalField(QWidget *parent, const char *name, QRect geometry, const TDecimalInput &input,
                                double step) {
    auto *field = new QDoubleSpinBox(parent);
    field->setObjectName(QString::fromUtf8(name));
    // The locale decides whether the field shows and reads a decimal comma or a point, so that it
    // agrees with the separator used in the rest of the program.
    field->setLocale(DecimalSeparatorFromEnvironment() == ',' ? QLocale(QLocale::Russian) : QLocale::c());
    // The decimals come first because QDoubleSpinBox rounds its limits and its value to the
    // decimals in force, two by default, which would lose a third decimal. The range comes before
    // the value because setValue() clamps to it.
    field->setDecimals(input.decimals);
    field->setRange(static_cast<double>(input.Value(input.minimum)),
                    static_cast<double>(input.Value(input.maximum)));
    field->setSingleStep(step);
    field->setValue(static_cast<double>(input.Value(input.startValue)));
    field->setGeometry(geometry);
    return field;
}

// A label's text centred on a field of the same top.
int TextTopBeside(int fieldTop, const QLabel &label) {
    // The division drops a half pixel: a label 7 pixels lower than the field is moved down by 3.
    // The label must have its final height by then, so callers create it with a top of 0 and move
    // it afterwards.
    return fieldTop + (kFieldHeight - label.height()) / 2;
}

}  // namespace

QString PointWord(int32_t pointCount) {
    switch (pointCount % 10) {
        case 1:
            return TVintorMF::tr("точка");
        case 2:
        case 3:
        case 4:
            return TVintorMF::tr("точки");
        default:
            return TVintorMF::tr("точек");
    }
}

QString DepthLabelText(int32_t pointCount) {
    return QStringLiteral("= ") + QString::number(pointCount) + QLatin1Char(' ') + PointWord(pointCount) +
           QLatin1Char('.');
}

void TVintorMF::BuildTaskPage() {
    Panel2 = new QFrame(TabSheet1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::Box | QFrame::Plain);
    // The panel is 3 pixels larger than the glyph and SchDisp 1 pixel larger, which leaves one
    // pixel for the frame on each side. Change the three sizes together.
    Panel2->setGeometry(8, 8, kGlyphSize + 3, kGlyphSize + 3);
    Panel2->setCursor(Qt::PointingHandCursor);
    Panel2->setToolTip(tr("Выбранная схема. Щелчок открывает каталог схем"));
    // A QFrame has no clicked signal, so the main window watches its events through a filter.
    // SchDisp covers the inside of the frame and gets the same filter and tooltip.
    Panel2->installEventFilter(this);
    SchDisp = new QLabel(Panel2);
    SchDisp->setObjectName(QStringLiteral("SchDisp"));
    SchDisp->setGeometry(1, 1, kGlyphSize + 1, kGlyphSize + 1);
    SchDisp->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SchDisp->setAutoFillBackground(true);
    SchDisp->setToolTip(Panel2->toolTip());
    SchDisp->installEventFilter(this);

    // Item 0 stands for no scheme, which makes the index of an item equal to its scheme number.
    // Anything inserted before the numbers would break that match.
    QStringList items{tr("нет")};
    for (int scheme = 1; scheme <= kSchemeCount; ++scheme) items << QString::number(scheme);
    SchN = new TRadioGroup(tr("Схема"), items, 4, TabSheet1);
    SchN->setObjectName(QStringLiteral("SchN"));
    SchN->setGeometry(8, 124, 236, 106);
    SchN->setAutoFillBackground(true);
    SchN->setToolTip(tr("Номер схемы передачи"));
    SchN->SetItemIndex(0);
    NotCh = new QRadioButton(TabSheet1);
    NotCh->setObjectName(QStringLiteral("NotCh"));
    NotCh->setEnabled(false);
    NotCh->setAutoFillBackground(true);
    PlaceNotCh();
    // Puts the button beneath its siblings on the page, so that where it overlaps SchN the filled
    // background of the group covers it.
    NotCh->lower();

    Panel1 = new QFrame(TabSheet1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setGeometry(250, 142, 26, 24);
    SchBtowse = new TFlatButton(Panel1);
    SchBtowse->setObjectName(QStringLiteral("SchBtowse"));
    SchBtowse->setGeometry(1, 1, 24, 22);
    SchBtowse->setText(QStringLiteral("..."));
    QFont bold = SchBtowse->font();
    bold.setBold(true);
    SchBtowse->setFont(bold);
    SchBtowse->setToolTip(tr("Каталог схем"));

    // This box is hidden and disabled, so the user can neither see nor change it; it still carries
    // the start value of its input.
    mdl = new QCheckBox(QStringLiteral("mdl"), TabSheet1);
    mdl->setObjectName(QStringLiteral("mdl"));
    mdl->move(124, 8);
    mdl->setChecked(kMdlInput.startValue);
    mdl->setEnabled(false);
    mdl->setVisible(false);

    BuildTaskInputs();
}

void TVintorMF::BuildTaskInputs() {
    uBox = NewGroup(TabSheet1, "uBox", tr("Передаточное отношение"), 0);
    u = new QLineEdit(QString::fromUtf8(kRatioInput.startValue), uBox);
    u->setObjectName(QStringLiteral("u"));
    u->setGeometry(38, kFieldTop, 86, kFieldHeight);
    u->setToolTip(tr("Требуемое передаточное отношение"));
    // The same flat border as the spin edits beside it.
    u->setStyleSheet(
        QStringLiteral("QLineEdit { border: 1px solid palette(dark); background: palette(base); "
                       "padding-left: 1px; }"));
    // The top of 0 is provisional: the label's height is known once it exists, and the next line
    // then centres it on the field. The labels below are placed in the same two steps.
    Label1 = NewLabel(uBox, "Label1", QStringLiteral("i ="), 12, 0);
    Label1->move(12, TextTopBeside(kFieldTop, *Label1));
    di = NewField(uBox, "di", QRect(148, kFieldTop, 50, kFieldHeight), kDiInput);
    di->setToolTip(tr("Допустимое отклонение передаточного отношения"));
    Label2 = NewLabel(uBox, "Label2", QStringLiteral("±"), 134, 0);
    Label2->move(134, TextTopBeside(kFieldTop, *Label2));
    Label3 = NewLabel(uBox, "Label3", QStringLiteral("%"), 204, 0);
    Label3->move(204, TextTopBeside(kFieldTop, *Label3));

    GroupBox1 = NewGroup(TabSheet1, "GroupBox1", tr("Глубина поиска"), 1);
    Label7 = NewLabel(GroupBox1, "Label7", QStringLiteral("2^"), 12, 0);
    Label7->move(12, TextTopBeside(kFieldTop, *Label7));
    Depth = NewField(GroupBox1, "Depth", QRect(30, kFieldTop, 50, kFieldHeight), kDepthInput);
    Depth->SetTypingDisabled(true);
    Depth->setToolTip(tr("Показатель степени числа точек поиска"));
    // No change handler is connected while the page is built, so the first text is computed here
    // from the start depth.
    DepthLbl =
        NewLabel(GroupBox1, "DepthLbl", DepthLabelText(PointCountOfDepth(kDepthInput.startValue)), 88, 0);
    // The label has just been fitted to its start text and does not grow by itself without a
    // layout. The extra width keeps a longer point count from being cut off.
    DepthLbl->setMinimumWidth(140);
    DepthLbl->move(88, TextTopBeside(kFieldTop, *DepthLbl));
    // On the line of the group's title, at its right end: the depth means nothing while it is checked.
    Exhaustive = NewCheck(TabSheet1, "Exhaustive", tr("Полный перебор"), kExhaustiveInput, 0, 0);
    Exhaustive->setToolTip(tr("Перебрать все сочетания чисел зубьев от 17 до Zmax вместо точек ЛПτ"));
    // The box is a child of the page, not of the group, so the title's position is shifted by the
    // group's own. The group's right() is 280 + 252 - 1 = 531, which puts a box 120 pixels wide at
    // 411. With the title's centre 8 pixels below the group's top of 82, a box 18 pixels high gets
    // the top 82 + 8 - 9 = 81. Being created after the group, it is drawn above the frame.
    Exhaustive->move(GroupBox1->geometry().right() - Exhaustive->width(),
                     GroupBox1->y() + GroupTitleRect(*GroupBox1).center().y() - Exhaustive->height() / 2);

    GroupBox2 = NewGroup(TabSheet1, "GroupBox2", tr("Число сателлитов"), 2);
    nwBasis = new QFrame(GroupBox2);
    nwBasis->setObjectName(QStringLiteral("nwBasis"));
    nwBasis->setFrameStyle(QFrame::NoFrame);
    nwBasis->setGeometry(12, kFieldTop, 50, kFieldHeight);
    // The field's position is relative to nwBasis, which has exactly its size; to move the field,
    // move nwBasis.
    nw = NewField(nwBasis, "nw", QRect(0, 0, 50, kFieldHeight), kNwInput);
    nw->setToolTip(tr("Число сателлитов"));
}

void TVintorMF::BuildConstraintsPage() {
    constexpr int left = 8;
    Label4 = NewSection(TabSheet3, "Label4", tr("Внутреннее зацепление"), left, 8, kSectionColumnWidth);
    InZ =
        NewCheck(TabSheet3, "InZ", tr("Ограничения по числам зубьев"), kInZInput, left + kSectionIndent, 30);
    Label6 = NewSection(TabSheet3, "Label6", tr("Внешнее зацепление"), left, 62, kSectionColumnWidth);
    // The second argument of tr() is a context for translators. It belongs to the key of the
    // translation, so the same Russian word can be translated differently elsewhere.
    OutZ = NewCheck(TabSheet3, "OutZ", tr("Ограничения", "external gearing"), kOutZInput,
                    left + kSectionIndent, 84);
    OutZ->setEnabled(false);
    Label5 = NewLabel(TabSheet3, "Label5", QString(), 132, 86);
    // Plain text is set explicitly because a QLabel otherwise guesses the format, and a text with
    // "<" in it could be taken for markup.
    Label5->setTextFormat(Qt::PlainText);
    Label5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QFontMetrics metrics = Label5->fontMetrics();
    const int lineHeight = metrics.lineSpacing();
    // Zmax starts where the measured text ends, so its place follows the font: a text 60 pixels
    // wide puts it at 132 + 60 = 192.
    const int zmaxLeft = Label5->x() + metrics.horizontalAdvance(QString::fromUtf8(kLimitZmaxText));
    // The field starts at the third line's top: one pixel higher and its border cuts the second line's
    // digits.
    Zmax = NewField(TabSheet3, "Zmax", QRect(zmaxLeft, Label5->y() + 2 * lineHeight, 52, kFieldHeight),
                    kZmaxInput);
    // The label takes the width of that text plus 60 pixels, which reaches 8 pixels beyond the
    // field's 52, and is three lines high. It thus lies under Zmax, and lower() keeps it from
    // covering the field or taking its clicks.
    Label5->resize(zmaxLeft - Label5->x() + 60, 3 * lineHeight);
    Label5->lower();
    BuildConstraintSections();
}

void TVintorMF::BuildConstraintSections() {
    constexpr int left = 276;
    Label8 = NewSection(TabSheet3, "Label8", tr("Соосность"), left, 8, kSectionColumnWidth);
    ComAx = NewCheck(TabSheet3, "ComAx", tr("Условие соосности"), kComAxInput, left + kSectionIndent, 30);
    Label9 = NewSection(TabSheet3, "Label9", tr("Соседство сателлитов"), left, 62, kSectionColumnWidth);
    Nbh = NewCheck(TabSheet3, "Nbh", tr("Условие соседства"), kNbhInput, left + kSectionIndent, 84);
    Label13 = NewLabel(TabSheet3, "Label13", tr("Зазор между вершинами"), left + kSectionIndent, 0);
    // The field follows the measured end of its label, because the caption's width changes with
    // language and font. A label 150 pixels wide at 292 puts the field at 292 + 150 + 6 = 448, and
    // Label14 then starts at 448 + 44 + 6 = 498.
    Zaz = NewField(TabSheet3, "Zaz", QRect(Label13->x() + Label13->width() + 6, 108, 44, kFieldHeight),
                   kZazInput);
    Label13->move(Label13->x(), TextTopBeside(Zaz->y(), *Label13));
    Label14 = NewLabel(TabSheet3, "Label14", tr("× 0,5 m"), Zaz->x() + Zaz->width() + 6, 0);
    Label14->move(Label14->x(), TextTopBeside(Zaz->y(), *Label14));

    Label10 = NewSection(TabSheet3, "Label10", tr("Условие сборки"), 8, 150, 524);
    Assembly = NewCheck(TabSheet3, "Assembly", tr("Проверять условие сборки"), kAssemblyInput, 24, 172);
    Label11 = NewLabel(TabSheet3, "Label11", tr("Точность проверки:"), 24, 208);
    AssTol = new TTrackBar(TabSheet3);
    AssTol->setObjectName(QStringLiteral("AssTol"));
    AssTol->setGeometry(Label11->x() + Label11->width() + 8, 198, 260, 34);
    // The range has to precede the value, because a slider clamps its value to the range in force,
    // 0 to 99 by default.
    AssTol->setRange(kAssTolInput.minimum, kAssTolInput.maximum);
    // The default page step of a slider is 10; with 1, a click beside the handle or a page key
    // moves it by a single setting.
    AssTol->setPageStep(1);
    AssTol->setSingleStep(1);
    AssTol->setValue(kAssTolInput.startValue);
    AssTol->SetSelStart(kAssTolInput.minimum);
    AssTol->SetSelEnd(kAssTolInput.startValue);
    AssTolDisp =
        NewLabel(TabSheet3, "AssTolDisp", QString::number(kAssTolInput.startValue) + tr(kAssTolUnitText),
                 AssTol->x() + AssTol->width() + 10, 208);
    // As with DepthLbl, the room is reserved for texts longer than the first one.
    AssTolDisp->setMinimumWidth(80);
    BuildFiguresSection();
}

// The inputs of the figures that the results table, the checks and the files show for each train.
void TVintorMF::BuildFiguresSection() {
    Label15 = NewSection(TabSheet3, "Label15", tr("Инженерные показатели"), 8, 246, 524);
    Label16 = NewLabel(TabSheet3, "Label16", tr("к.п.д. внешнего зацепления"), 24, 0);
    // The fields of this section stand at fixed places, unlike Zaz, so a translated caption has to
    // fit into the 208 - 24 = 184 pixels before this one and the 400 - 292 = 108 before ModuleMm.
    // The arrows change an efficiency by 0.001 and the module by 0.25 mm.
    EtaExternal = NewDecimalField(TabSheet3, "EtaExternal", QRect(208, 268, 64, kFieldHeight),
                                  kEtaExternalInput, 0.001);
    Label16->move(Label16->x(), TextTopBeside(EtaExternal->y(), *Label16));
    Label17 = NewLabel(TabSheet3, "Label17", tr("к.п.д. внутреннего зацепления"), 24, 0);
    EtaInternal = NewDecimalField(TabSheet3, "EtaInternal", QRect(208, 296, 64, kFieldHeight),
                                  kEtaInternalInput, 0.001);
    Label17->move(Label17->x(), TextTopBeside(EtaInternal->y(), *Label17));
    Label18 = NewLabel(TabSheet3, "Label18", tr("Модуль m, мм"), 292, 0);
    ModuleMm = NewDecimalField(TabSheet3, "ModuleMm", QRect(400, 268, 76, kFieldHeight), kModuleInput, 0.25);
    Label18->move(Label18->x(), TextTopBeside(ModuleMm->y(), *Label18));
}

// Must run after the pages are built, since it needs their widgets. The start values set during
// building therefore trigger none of these handlers.
void TVintorMF::ConnectPageHandlers() {
    connect(Depth, &QSpinBox::valueChanged, this, Guarded([this] { DepthOChange(); }));
    connect(AssTol, &QSlider::valueChanged, this, Guarded([this] { AssTolChange(); }));
    // Unlike clicked, toggled is also emitted when code changes the box, so the task model follows
    // such a change too.
    connect(Assembly, &QCheckBox::toggled, this, Guarded([this] { AssemblyClick(); }));
    connect(SchBtowse, &QToolButton::clicked, this, Guarded([this] { SchBtowseClick(); }));
}

// The control's value goes into the task model, and the display is then brought up to date from
// the model; the two handlers below work alike. Setting a Qt control to the value it already has
// emits no change signal, so showing the same value again does not call the handler a second time.
void TVintorMF::DepthOChange() {
    taskModel_.SetDepth(Depth->value());
    ShowTaskModel();
}

void TVintorMF::AssTolChange() {
    taskModel_.SetAssTol(AssTol->value());
    ShowTaskModel();
}

void TVintorMF::AssemblyClick() {
    taskModel_.SetAssembly(Assembly->isChecked());
    ShowTaskModel();
}
