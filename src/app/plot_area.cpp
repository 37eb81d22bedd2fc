#include "app/plot_area.h"

#include "app/points_layer.h"
#include "ui/label.h"
#include "ui/look.h"

#include <QLabel>

using namespace kurvo::plot;
using kurvo::ui::makeLabel;
using kurvo::ui::setTextColor;
namespace ui = kurvo::ui;

namespace {

// Its font and colour come from the inner area (see PlotArea's constructor).
QLabel *makeAxisLabel(QWidget *canvas, const QString &name, const QPoint &place)
{
    QLabel *label = makeLabel(canvas, name, QStringLiteral("10"), QRect(place, QSize(17, 17)));
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setWordWrap(false);
    // A label that does not track the pointer swallows its moves; one that tracks them passes
    // them on to the plot, whose read-out follows. Not transparent for the mouse: its tooltip
    // shows a caption cut off at the label's edge in whole.
    label->setMouseTracking(true);
    return label;
}

std::size_t at(AxisArray array)
{
    return static_cast<std::size_t>(array);
}

} // namespace

PlotArea::PlotArea(QWidget *parent) : ui::PlotSurface(parent)
{
    setObjectName(QStringLiteral("Picture1"));
    resize(577, 577);
    setBackColor(kPlotBackColor);
    setAccessibleName(QStringLiteral("Plot area"));
    setAccessibleDescription(
        QStringLiteral("The graphs of the ticked expressions, on axes from minus to plus the scale"));

    QWidget *inner = canvas();
    // The axis labels' look, set once for the 44 of them; the busy label has its own.
    inner->setFont(ui::tahoma(8.25, true));
    setTextColor(inner, QColor(0x80, 0x00, 0x00));

    label7_ = makeLabel(inner, QStringLiteral("Label7"),
                        QStringLiteral("Rendering and Drawing Graph(s). Please wait...."), QRect(56, 360, 465, 89));
    label7_->setFont(ui::tahoma(26.25, true));
    label7_->setAlignment(Qt::AlignCenter);
    label7_->setWordWrap(true);
    setTextColor(label7_, Qt::black);
    label7_->setAttribute(Qt::WA_TranslucentBackground);
    label7_->hide();

    // Laid out on the reference labels' places; start-up moves them beside their ticks.
    struct Array {
        AxisArray array;
        const char *name;
        const char *reference;
        QPoint place;
    };
    const Array arrays[] = {
        {AxisArray::lblMxp, "lblMxp", "dumXp", {576, 288}},
        {AxisArray::lblMxn, "lblMxn", "dumXn", {8, 272}},
        {AxisArray::lblMyp, "lblMyp", "dumYp", {292, 7}},
        {AxisArray::lblMyn, "lblMyn", "dumYn", {268, 552}},
    };
    for (int k = 1; k <= kAxisLabelCount; ++k) {
        for (const Array &a : arrays)
            axisLabels_[at(a.array)][static_cast<std::size_t>(k - 1)] = makeAxisLabel(
                inner, QStringLiteral("%1(%2)").arg(QLatin1String(a.name)).arg(k), a.place);
    }
    for (const Array &a : arrays) {
        QLabel *reference = makeAxisLabel(inner, QLatin1String(a.reference), a.place);
        reference->hide();
        referenceLabels_[at(a.array)] = reference;
    }
}

QLabel *PlotArea::axisLabel(AxisArray array, int k) const
{
    return axisLabels_[at(array)][static_cast<std::size_t>(k - 1)];
}

QLabel *PlotArea::referenceLabel(AxisArray array) const
{
    return referenceLabels_[at(array)];
}

void PlotArea::Draw_Frame(PlotState &state, FrameForm form)
{
    paintFrame(kurvo::plot::Draw_Frame(state, form, ui::userDecimalSeparatorUtf8()));
}

void PlotArea::paintFrame(const FrameDrawing &frame)
{
    drawnRows_.clear();
    auto line = [&](const FrameLine &l) { Line(l.x1, l.y1, l.x2, l.y2); };
    Cls();
    setForeColor(kAxisColor);
    Scale(frame.left, frame.top, frame.right, frame.bottom);
    gridLines_ = gridLines(frame);
    if (grid_)
        recolorGrid(raster(), gridLines_, kPlotBackColor.rgb(), kGridColor.rgb());
    line(frame.yAxis);
    line(frame.xAxis);
    setForeColor(kTickColor);
    for (const FrameLine &tick : frame.xTicks)
        line(tick);
    for (const FrameLine &tick : frame.yTicks)
        line(tick);

    for (AxisArray array : kAxisArrays) {
        QLabel *reference = referenceLabel(array);
        for (int k = 1; k <= kAxisLabelCount; ++k) {
            QLabel *label = axisLabel(array, k);
            const AxisLabelFrame &place = frame.label(array, k);
            if (frame.form == FrameForm::StartUp) {
                if (isXArray(array)) {
                    setLabelLeft(label, place.place);
                    setLabelTop(label, labelTop(reference));
                } else {
                    setLabelTop(label, place.place);
                    setLabelLeft(label, labelLeft(reference));
                }
            }
            if (place.caption) {
                label->setText(*place.caption);
                label->setToolTip(label->text());
            }
        }
    }
}

void PlotArea::setGrid(bool on)
{
    if (on == grid_)
        return;
    grid_ = on;
    // Before the first frame there are no tick places yet.
    if (gridLines_.xPlaces.empty() && gridLines_.yPlaces.empty())
        return;
    const QRgb white = kPlotBackColor.rgb();
    const QRgb grey = kGridColor.rgb();
    recolorGrid(raster(), gridLines_, on ? white : grey, on ? grey : white);
    refresh();
}

Raster PlotArea::raster()
{
    return rasterOf(writableImage(), mapping());
}

// Copies are of the drawing alone, as the command line's export makes it and as the shapes of
// a vector image draw it: the window's marks of points and areas are a reading aid, as the
// values beside the pointer are, and stay out.
QImage PlotArea::plotImage()
{
    PointsLayer *marks = canvas()->findChild<PointsLayer *>(QString(), Qt::FindDirectChildrenOnly);
    const bool shown = marks && marks->isVisible();
    if (shown)
        marks->hide();
    QImage image = grab().toImage();
    if (shown)
        marks->show();
    return image;
}

void PlotArea::noteDrawing(const kurvo::RowSet &rows, const kurvo::plot::RowColours &colours,
                           const kurvo::plot::DrawingReport &report)
{
    const int failedRow = report.failure ? report.failure->rowNumber - 1 : -1;
    for (const int row : report.drawnRows) {
        const auto i = static_cast<std::size_t>(row);
        if (kurvo::showsValues(rows.rows[i]))
            drawnRows_.push_back({row + 1, colours[i], QString::fromStdString(rows.rows[i].text), row == failedRow});
    }
}
