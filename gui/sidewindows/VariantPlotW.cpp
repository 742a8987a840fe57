// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/sidewindows/VariantPlotW.h"

#include <qcustomplot.h>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>

#include "core/text/NumberText.h"
#include "gui/sidewindows/PictureFile.h"
#include "gui/sidewindows/TaskNote.h"
#include "gui/widgets/AtomicFileDevice.h"
#include "gui/widgets/GuiErrorReport.h"
#include "gui/widgets/TextFit.h"

namespace {

// Plots the distinct tooth sets of a results table over two selectable measures, with their Pareto
// front and the optima marked. ShowTable keeps a pointer to the table, reduces it to sets and
// indexes them; ShowSets then derives the front, draws points or a density map and refits the
// axes, and it runs again when an axis changes. Drawing, hovering and clicking share SetPoint, so
// they agree on where a set lies. The methods that read the table need ShowTable to have run
// first, and the table must live as long as it is shown.
constexpr int kWidth = 820;
constexpr int kHeight = 520;
// The density map's cells along the horizontal and the vertical axis; each cell sums the points of
// the sets that fall into it.
constexpr int kDensityColumns = 240;
constexpr int kDensityRows = 160;
// In pixels; SetAt passes over a set that lies this far from the cursor or farther.
constexpr double kHoverRadius = 6.0;
constexpr int kSetRole = Qt::UserRole;
// Size and pen width of the ring around the named optimum. PlaceLegend derives the legend's icon
// height from both, so a change here reaches the legend too.
constexpr double kNamedOptimumSize = 20;
constexpr double kNamedOptimumPen = 3;
constexpr int kLegendMargin = 5;

QString Text(const std::string &text) { return QString::fromStdString(text); }

// The order matters: MeasureChoice fills its box in this order but selects the start entry by the
// enumerator's number, so each measure must stand at the position equal to its value.
constexpr TParetoMeasure kMeasures[] = {TParetoMeasure::Deviation, TParetoMeasure::Diameter,
                                        TParetoMeasure::Efficiency, TParetoMeasure::LargestTooth};

// A free function has no translation context of its own, so it borrows the window's tr.
QString MeasureLabel(TParetoMeasure measure) {
    switch (measure) {
        case TParetoMeasure::Deviation:
            return QStringLiteral("ΔI, %");
        case TParetoMeasure::Diameter:
            return TVariantPlotW::tr("Наружный диаметр D, модулей");
        case TParetoMeasure::Efficiency:
            return TVariantPlotW::tr("К.п.д. η");
        case TParetoMeasure::LargestTooth:
            return TVariantPlotW::tr("Наибольшее число зубьев");
    }
    // Reached only by a value outside the enumerators above. The switch has no default, which lets
    // a compiler warn when a new measure has no label.
    return {};
}

QComboBox *MeasureChoice(QWidget *parent, const char *name, TParetoMeasure start) {
    auto *choice = new QComboBox(parent);
    choice->setObjectName(QString::fromUtf8(name));
    for (const TParetoMeasure measure : kMeasures)
        choice->addItem(MeasureLabel(measure), static_cast<int>(measure));
    choice->setCurrentIndex(static_cast<int>(start));
    return choice;
}

}  // namespace

TVariantPlotW::TVariantPlotW(QWidget *parent) : QWidget(parent, Qt::Window) {
    setObjectName("VariantPlotW");
    setWindowTitle(tr("График вариантов"));
    resize(kWidth, kHeight);
    Plot = new QCustomPlot(this);
    Plot->setObjectName("Plot");
    XAxisChoice = MeasureChoice(this, "XAxisChoice", TParetoMeasure::LargestTooth);
    YAxisChoice = MeasureChoice(this, "YAxisChoice", TParetoMeasure::Deviation);
    Plot->xAxis->setLabel(MeasureLabel(TParetoMeasure::LargestTooth));
    Plot->yAxis->setLabel(MeasureLabel(TParetoMeasure::Deviation));
    Plot->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    points_ = Plot->addGraph();
    points_->setName(tr("Варианты"));
    points_->setLineStyle(QCPGraph::lsNone);
    // The disc's colour is partly transparent, so places where points overlap look darker.
    points_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, QColor(40, 90, 200, 160), 4));
    density_ = new QCPColorMap(Plot->xAxis, Plot->yAxis);
    density_->setName(tr("Плотность"));
    QCPColorGradient gradient(QCPColorGradient::gpThermal);
    // ShowDensity marks empty cells with NaN, which this setting leaves unpainted.
    gradient.setNanHandling(QCPColorGradient::nhTransparent);
    density_->setGradient(gradient);
    // Without interpolation each cell is a block of its own, and counts are not blended into
    // neighbouring cells.
    density_->setInterpolate(false);
    // Most points crowd a few cells: a logarithmic scale keeps the sparse ones visible, and the
    // empty ones (no data on that scale) stay white.
    density_->setDataScaleType(QCPAxis::stLogarithmic);
    density_->setVisible(false);
    // Plottables on one layer are drawn in the order they were created. The front and the optimum
    // marks come after the points and the map so that they stay visible on top of either.
    frontLine_ = Plot->addGraph();
    frontLine_->setName(tr("Фронт Парето"));
    // Between two front points the line keeps the left point's value and jumps at the right
    // point's position.
    frontLine_->setLineStyle(QCPGraph::lsStepLeft);
    frontLine_->setPen(QPen(QColor(200, 30, 30), 2));
    frontLine_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, QColor(200, 30, 30), 7));
    optimumMarks_ = Plot->addGraph();
    optimumMarks_->setName(tr("Оптимумы"));
    optimumMarks_->setLineStyle(QCPGraph::lsNone);
    optimumMarks_->setScatterStyle(
        QCPScatterStyle(QCPScatterStyle::ssStar, QPen(QColor(0, 140, 0), 2), Qt::NoBrush, 14));
    namedOptimumMark_ = Plot->addGraph();
    namedOptimumMark_->setName(tr("Оптимум строки состояния"));
    namedOptimumMark_->setLineStyle(QCPGraph::lsNone);
    namedOptimumMark_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle,
                                                       QPen(QColor(230, 120, 0), kNamedOptimumPen),
                                                       Qt::NoBrush, kNamedOptimumSize));
    PlaceLegend();
    // Hover needs moves that arrive with no button held, which mouse tracking delivers.
    Plot->setMouseTracking(true);
    connect(Plot, &QCustomPlot::mouseMove, this, &TVariantPlotW::Hover);
    connect(Plot, &QCustomPlot::mousePress, this, &TVariantPlotW::Click);

    FrontList = new QListWidget(this);
    FrontList->setObjectName("FrontList");
    // A set's text is wider than the column beside the plot: it wraps after its commas rather than
    // running on behind the list's edge.
    FrontList->setWordWrap(true);
    FrontList->setTextElideMode(Qt::ElideNone);
    FrontList->setResizeMode(QListView::Adjust);
    FrontList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FrontList->setSpacing(1);
    HoverText = new QLabel(this);
    HoverText->setObjectName("HoverText");
    SavePng = new QPushButton(tr("Сохранить PNG..."), this);
    SaveSvg = new QPushButton(tr("Сохранить SVG..."), this);
    connect(SavePng, &QPushButton::clicked, this, [this] { Export(false); });
    connect(SaveSvg, &QPushButton::clicked, this, [this] { Export(true); });
    connect(FrontList, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // The item carries an index into front_, not a table row. It stays valid because ShowSets
        // rebuilds front_ and the list together.
        emit rowChosen(front_[static_cast<size_t>(item->data(kSetRole).toInt())].row);
    });

    // Connected after MeasureChoice has set the start entries, so building the window does not
    // trigger a redraw.
    connect(XAxisChoice, &QComboBox::currentIndexChanged, this, [this] { AxesChosen(); });
    connect(YAxisChoice, &QComboBox::currentIndexChanged, this, [this] { AxesChosen(); });
    auto *side = new QVBoxLayout;
    side->addWidget(new QLabel(tr("По вертикали:"), this));
    side->addWidget(YAxisChoice);
    side->addWidget(new QLabel(tr("По горизонтали:"), this));
    side->addWidget(XAxisChoice);
    side->addWidget(new QLabel(tr("Фронт Парето:"), this));
    side->addWidget(FrontList, 1);
    side->addWidget(SavePng);
    side->addWidget(SaveSvg);
    auto *top = new QHBoxLayout;
    top->addWidget(Plot, 3);
    top->addLayout(side, 1);
    auto *layout = new QVBoxLayout(this);
    // The note starts hidden, and a hidden widget takes no room in the layout, so the plot reaches
    // the top until a note is shown.
    TaskNote = MakeTaskNote(this);
    layout->addWidget(TaskNote);
    layout->addLayout(top, 1);
    layout->addWidget(HoverText);
}

// The legend stands in a row of its own below the axes, where it can hide no point. Its frame is
// drawn one pixel past its rectangle on the right and at the bottom, so a margin keeps those lines
// inside the widget; its icons are as high as the largest mark, which they would cut otherwise.
void TVariantPlotW::PlaceLegend() {
    Plot->legend->setVisible(true);
    // With the columns filled first the entries stand side by side in one row, which keeps the
    // legend low.
    Plot->legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    // The ring reaches half a pen width past its size on either side: 20 + 3 gives icons at least
    // 23 pixels high.
    const int markHeight = static_cast<int>(std::ceil(kNamedOptimumSize + kNamedOptimumPen));
    Plot->legend->setIconSize(Plot->legend->iconSize().width(),
                              std::max(Plot->legend->iconSize().height(), markHeight));
    auto *legendRow = new QCPLayoutGrid;
    Plot->plotLayout()->addElement(1, 0, legendRow);
    // The tiny stretch factor leaves nearly all the height to the axes; the legend's row gets
    // little more than it needs.
    Plot->plotLayout()->setRowStretchFactor(1, 0.001);
    legendRow->setMargins(QMargins(kLegendMargin, 0, kLegendMargin, kLegendMargin));
    legendRow->addElement(0, 0, Plot->legend);
}

// The table keeps hundredths of a per cent, so 125 becomes 1.25. The value is read through
// set.row, which must therefore be a row of the current table.
double TVariantPlotW::Percent(const TToothSet &set) const {
    return table_->Row(set.row).deviationHundredths / 100.0;
}

// The pair is vertical first, horizontal second. SetPoint swaps it, since a point takes its
// horizontal coordinate first.
TParetoMeasures TVariantPlotW::Measures() const {
    return {static_cast<TParetoMeasure>(YAxisChoice->currentData().toInt()),
            static_cast<TParetoMeasure>(XAxisChoice->currentData().toInt())};
}

// The deviation is shown in per cent as the table shows it; the other measures as they are.
double TVariantPlotW::AxisValue(const TToothSet &set, TParetoMeasure measure) const {
    return measure == TParetoMeasure::Deviation ? Percent(set)
                                                : static_cast<double>(MeasureValue(set, measure));
}

QPointF TVariantPlotW::SetPoint(const TToothSet &set) const {
    const TParetoMeasures measures = Measures();
    return QPointF(AxisValue(set, measures.second), AxisValue(set, measures.first));
}

// The labels change even before a table is there; the sets are redrawn only once there is one.
void TVariantPlotW::AxesChosen() {
    Plot->xAxis->setLabel(MeasureLabel(Measures().second));
    Plot->yAxis->setLabel(MeasureLabel(Measures().first));
    if (table_ == nullptr) return;
    ShowSets();
}

QString TVariantPlotW::SetText(const TToothSet &set) const {
    QString teeth;
    for (int k = 0; k < table_->WheelCount(); ++k) {
        teeth += (k == 0 ? "" : ", ") + QString::number(set.z[static_cast<size_t>(k)]);
    }
    // The ratio and the deviation are read from the two columns after the wheels: 4 and 5 for a
    // train of three wheels. Taking the table's own cell text keeps the figures here as the table
    // shows them.
    const std::string ratio = table_->CellText(table_->WheelCount() + 1, set.row, decimalSeparator_);
    const std::string percent = table_->CellText(table_->WheelCount() + 2, set.row, decimalSeparator_);
    // The number fills %1 first, then the three strings fill %2 to %4 in one step, so a per cent
    // sign inside a string cannot be taken for a placeholder. The last % has no digit after it and
    // stays as it is.
    QString text = QStringLiteral("№ %1: Z = %2, I = %3, ΔI = %4 %")
                       .arg(set.number)
                       .arg(teeth, Text(ratio).trimmed(), Text(percent).trimmed());
    if (set.points > 1) text += tr(" (точек: %1)").arg(set.points);
    return text;
}

void TVariantPlotW::ShowTable(const TResultsTable &table, long double u, const std::vector<int32_t> &optima,
                              int32_t namedOptimum, char decimalSeparator) {
    // Only the address is kept, so the table must stay alive until another one is shown here; the
    // optima are copied.
    table_ = &table;
    u_ = u;
    optima_ = optima;
    namedOptimum_ = namedOptimum;
    decimalSeparator_ = decimalSeparator;
    sets_ = DistinctToothSets(table, u);
    // The index holds positions in sets_, so it must be rebuilt whenever sets_ is, and before
    // ShowSets, whose optimum marks are looked up through it.
    IndexSetsByTeeth();
    ShowSets();
}

// Two measures that are the same give no front worth the name: the one best set.
void TVariantPlotW::ShowSets() {
    const TParetoMeasures measures = Measures();
    // With the same measure on both axes a second one breaks the tie: diameter twice is paired
    // with deviation, deviation twice with the largest tooth. The points themselves still use the
    // chosen axes and so lie on the diagonal.
    front_ = measures.first == measures.second
                 ? ParetoFront(sets_, {measures.first, measures.first == TParetoMeasure::Deviation
                                                           ? TParetoMeasure::LargestTooth
                                                           : TParetoMeasure::Deviation})
                 : ParetoFront(sets_, measures);
    // Exactly 20000 sets are still drawn as points; 20001 switch to the map.
    if (sets_.size() > kDensityThreshold) {
        ShowDensity();
    } else {
        ShowPoints();
    }
    ShowFront();
    ShowOptima();
    ListFront();
    // Must come after the data and the visibility are set, since the fit reads both. It also
    // discards the user's dragging and zooming of the previous picture.
    FitAxes();
    HoverText->setText(tr("Вариантов: %1, различных наборов чисел зубьев: %2, на фронте: %3.")
                           .arg(table_->DataRowCount())
                           .arg(sets_.size())
                           .arg(front_.size()));
    Replot();
}

// The axes span the variants with a small margin: a hidden map or an empty graph has a range of
// its own that would pull them to 0.
void TVariantPlotW::FitAxes() {
    Plot->rescaleAxes(true);
    // Scaling about the centre adds the margin on both sides: 40 to 140 has its centre at 90 and
    // becomes 37.5 to 142.5.
    Plot->xAxis->scaleRange(1.05, Plot->xAxis->range().center());
    Plot->yAxis->scaleRange(1.1, Plot->yAxis->range().center());
}

void TVariantPlotW::SetTaskNote(const QString &note) { ShowTaskNote(*TaskNote, note); }

void TVariantPlotW::ShowPoints() {
    QVector<double> x, y;
    x.reserve(static_cast<qsizetype>(sets_.size()));
    y.reserve(static_cast<qsizetype>(sets_.size()));
    for (const TToothSet &set : sets_) {
        const QPointF point = SetPoint(set);
        x.push_back(point.x());
        y.push_back(point.y());
    }
    // The graph sorts its data by the horizontal value, so a position in it is no index into
    // sets_; SetAt therefore searches the sets themselves.
    points_->setData(x, y);
    points_->setVisible(true);
    density_->setVisible(false);
    points_->addToLegend();
    density_->removeFromLegend();
}

// Every row counts, so that a set many points gave weighs as much as they do.
void TVariantPlotW::ShowDensity() {
    // The start values lie beyond real coordinates, so the first set replaces them all. The sets
    // are never empty here, as ShowSets calls this only above the threshold.
    double xMin = 1e300, xMax = -1e300, yMin = 1e300, yMax = -1e300;
    for (const TToothSet &set : sets_) {
        const QPointF point = SetPoint(set);
        xMin = std::min(xMin, point.x());
        xMax = std::max(xMax, point.x());
        yMin = std::min(yMin, point.y());
        yMax = std::max(yMax, point.y());
    }
    QCPColorMapData *data = density_->data();
    data->setSize(kDensityColumns, kDensityRows);
    // The lower bounds on the width keep the range from collapsing when the sets share a
    // coordinate: if all stand at 57 horizontally, the map spans 57 to 58.
    data->setRange(QCPRange(xMin, std::max(xMax, xMin + 1)), QCPRange(yMin, std::max(yMax, yMin + 0.01)));
    data->fill(std::numeric_limits<double>::quiet_NaN());
    for (const TToothSet &set : sets_) {
        int column = 0, row = 0;
        const QPointF point = SetPoint(set);
        data->coordToCell(point.x(), point.y(), &column, &row);
        const double count = data->cell(column, row);
        // The first set in a cell turns NaN into a count: 3 points in an empty cell give 3, and 2
        // more give 5. Adding to NaN directly would leave it NaN.
        data->setCell(column, row, (std::isnan(count) ? 0.0 : count) + set.points);
    }
    // Asks for the bounds to be computed from the cells again, since those tracked while filling
    // began at NaN.
    density_->rescaleDataRange(true);
    // The map's legend icon is a picture of the map, made only when asked for.
    density_->updateLegendIcon();
    density_->setVisible(true);
    points_->data()->clear();
    points_->setVisible(false);
    points_->removeFromLegend();
    density_->addToLegend();
}

void TVariantPlotW::ShowFront() {
    QVector<double> x, y;
    for (const TToothSet &set : front_) {
        const QPointF point = SetPoint(set);
        x.push_back(point.x());
        y.push_back(point.y());
    }
    // The front is listed from the best horizontal measure on; the line is drawn from left to right.
    frontLine_->setData(x, y, false);
}

// Sorts indices instead of the sets, so sets_ keeps the order it was made in. The comparison is
// lexicographic over the tooth numbers and must match the one in VariantPoint, or the binary
// search fails.
void TVariantPlotW::IndexSetsByTeeth() {
    setsByTeeth_.resize(sets_.size());
    std::iota(setsByTeeth_.begin(), setsByTeeth_.end(), 0U);
    std::sort(setsByTeeth_.begin(), setsByTeeth_.end(),
              [this](uint32_t a, uint32_t b) { return sets_[a].z < sets_[b].z; });
}

// A set holds the scheme's tooth numbers and zeros after them.
std::optional<QPointF> TVariantPlotW::VariantPoint(int32_t number) const {
    const int row = table_->RowOfVariant(number);
    if (row < 1) return std::nullopt;
    // Starting from zeros gives the same form as a set's: three wheels 20, 60, 20 become 20, 60,
    // 20, 0, 0 and compare equal.
    std::array<int32_t, 5> teeth{};
    std::copy_n(table_->Row(row).z.begin(), std::min<size_t>(table_->WheelCount(), teeth.size()),
                teeth.begin());
    const auto found = std::lower_bound(
        setsByTeeth_.begin(), setsByTeeth_.end(), teeth,
        [this](uint32_t index, const std::array<int32_t, 5> &wanted) { return sets_[index].z < wanted; });
    // The search yields the first set not less than the wanted one, which may be a different set,
    // so equality is checked as well.
    if (found == setsByTeeth_.end() || sets_[*found].z != teeth) return std::nullopt;
    TToothSet own = sets_[*found];
    own.row = row;  // its own deviation, which equals the set's
    return SetPoint(own);
}

// Reads the table through VariantPoint, so callers make sure there is one. A number without a
// matching row or set gets no mark.
void TVariantPlotW::ShowOptima() {
    optimumMarks_->data()->clear();
    for (const int32_t number : optima_) {
        if (const std::optional<QPointF> point = VariantPoint(number))
            optimumMarks_->addData(point->x(), point->y());
    }
    namedOptimumMark_->data()->clear();
    if (const std::optional<QPointF> point = VariantPoint(namedOptimum_))
        namedOptimumMark_->addData(point->x(), point->y());
}

void TVariantPlotW::SetNamedOptimum(int32_t number) {
    namedOptimum_ = number;
    // Without a table the number is merely remembered, until the next ShowTable replaces it. With
    // one only the marks are renewed, and the axes keep the range the user has set.
    if (table_ == nullptr) return;
    ShowOptima();
    Replot();
}

// The graph keeps its data sorted by the horizontal value, so the points come in that order and
// not in that of optima_.
std::vector<QPointF> TVariantPlotW::OptimumPoints() const {
    std::vector<QPointF> points;
    for (auto mark = optimumMarks_->data()->constBegin(); mark != optimumMarks_->data()->constEnd(); ++mark)
        points.emplace_back(mark->key, mark->value);
    return points;
}

std::optional<QPointF> TVariantPlotW::NamedOptimumPoint() const {
    // ShowOptima clears this graph before adding at most one point, so the first entry is the
    // whole content.
    if (namedOptimumMark_->data()->isEmpty()) return std::nullopt;
    const auto mark = namedOptimumMark_->data()->constBegin();
    return QPointF(mark->key, mark->value);
}

void TVariantPlotW::ListFront() {
    FrontList->clear();
    for (size_t k = 0; k < front_.size(); ++k) {
        // Passing the list as parent inserts the item and hands it over; clear above deletes the
        // items of the previous front.
        auto *item = new QListWidgetItem(KeptFiguresTogether(SetText(front_[k])), FrontList);
        item->setData(kSetRole, static_cast<int>(k));
    }
}

// Repaints at once instead of queueing the refresh, so the call's duration includes the painting.
void TVariantPlotW::Replot() { Plot->replot(QCustomPlot::rpImmediateRefresh); }

bool TVariantPlotW::DensityShown() const { return density_->visible(); }

// Measures in pixels, so the reach stays the same at any zoom. A set 3 pixels across and 4 down is
// 5 away and counts; at equal distance the earlier one wins. The result indexes front_ when the
// map is shown and sets_ otherwise, and Hover and Click must choose the same way.
int TVariantPlotW::SetAt(const QPoint &pixel) const {
    int nearest = -1;
    double best = kHoverRadius;
    // In a density map only the front's points are told apart.
    const std::vector<TToothSet> &candidates = DensityShown() ? front_ : sets_;
    for (size_t k = 0; k < candidates.size(); ++k) {
        const QPointF point = SetPoint(candidates[k]);
        const double dx = Plot->xAxis->coordToPixel(point.x()) - pixel.x();
        const double dy = Plot->yAxis->coordToPixel(point.y()) - pixel.y();
        const double distance = std::hypot(dx, dy);
        if (distance < best) {
            best = distance;
            nearest = static_cast<int>(k);
        }
    }
    return nearest;
}

void TVariantPlotW::Hover(QMouseEvent *event) {
    if (table_ == nullptr) return;
    const int set = SetAt(event->pos());
    if (set < 0) {
        // Only the tooltip is cleared; the line below the plot keeps the last text.
        Plot->setToolTip(QString());
        return;
    }
    const TToothSet &chosen =
        DensityShown() ? front_[static_cast<size_t>(set)] : sets_[static_cast<size_t>(set)];
    HoverText->setText(SetText(chosen));
    Plot->setToolTip(SetText(chosen));
}

void TVariantPlotW::Click(QMouseEvent *event) {
    if (table_ == nullptr || event->button() != Qt::LeftButton) return;
    const int set = SetAt(event->pos());
    if (set < 0) return;
    emit rowChosen(DensityShown() ? front_[static_cast<size_t>(set)].row
                                  : sets_[static_cast<size_t>(set)].row);
}

// As the plot's own PNG export draws it: at the plot's size and 96 dots per inch.
bool TVariantPlotW::ExportPng(const QString &path) {
    constexpr double kDotsPerMeter = 96 / 0.0254;
    // The pixmap has as many pixels as the plot measures; the density set below (3780 dots per
    // metre after rounding) is a mark in the image and changes no pixel.
    QImage image = Plot->toPixmap(Plot->width(), Plot->height()).toImage();
    image.setDotsPerMeterX(qRound(kDotsPerMeter));
    image.setDotsPerMeterY(qRound(kDotsPerMeter));
    WriteImageFile(path, image, "png");
    return true;
}

bool TVariantPlotW::ExportSvg(const QString &path) {
    WriteSvgFile(path, Plot->size(), windowTitle(), [this](QSvgGenerator &generator) {
        QCPPainter painter;
        if (!painter.begin(&generator)) return false;
        Plot->toPainter(&painter, Plot->width(), Plot->height());
        // Ending the painter explicitly finishes the drawing inside the callback, and its result
        // tells the writer whether that worked.
        return painter.end();
    });
    return true;
}

void TVariantPlotW::Export(bool svg) {
    const QString path = ChoosePictureFile(this, windowTitle(), svg ? TPictureType::Svg : TPictureType::Png);
    // An empty path means that no file was chosen, and nothing is written.
    if (path.isEmpty()) return;
    RunGuarded([&] { svg ? ExportSvg(path) : ExportPng(path); });
}
