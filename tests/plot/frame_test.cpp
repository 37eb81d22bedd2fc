#include "plot/expression_rows.h"
#include "plot/frame.h"
#include "plot/grid.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <string>

using namespace kurvo::plot;
using kurvo::FixedPoint;

namespace {

PlotState stateAtScale(int scale)
{
    PlotState state;
    state.OldScale = static_cast<std::int16_t>(scale);
    state.CurrentX = FixedPoint::fromRaw(123);
    applyBoundsRule(state);
    return state;
}

// k x s / 10 in tenths, written as the labels write it: no trailing ".0".
QString tenths(int value, const char *separator)
{
    const int whole = std::abs(value) / 10;
    const int tenth = std::abs(value) % 10;
    QString text = QString::number(whole);
    if (tenth != 0)
        text += QString::fromLatin1(separator) + QString::number(tenth);
    return value < 0 ? "-" + text : text;
}

} // namespace

TEST(Frame, BoundsComeFromTheAcceptedScale)
{
    const PlotState state = stateAtScale(37);
    EXPECT_EQ(state.XMax, FixedPoint::fromRaw(370000));
    EXPECT_EQ(state.YMax, FixedPoint::fromRaw(370000));
    EXPECT_EQ(state.XMin, FixedPoint::fromRaw(-370000));
    EXPECT_EQ(state.YMin, FixedPoint::fromRaw(-370000));
}

// At every scale the scale box allows: 21 ticks an axis, k tenths of the way from the origin
// for k = 10 down to -10, the last one exactly on the left (bottom) edge; ticks a hundredth
// of the plot long; captions k x s / 10 with at most one decimal.
TEST(Frame, EveryScaleHasTwentyOneTicksAnAxisAndExactCaptions)
{
    for (int s = 1; s <= 100; ++s) {
        SCOPED_TRACE(s);
        PlotState state = stateAtScale(s);
        const FrameDrawing frame = Draw_Frame(state, FrameForm::Ordinary, ".");
        EXPECT_EQ(state.CurrentX, FixedPoint());
        EXPECT_EQ(state.Divisions, 10);
        EXPECT_EQ(frame.left, -s);
        EXPECT_EQ(frame.top, s);
        EXPECT_EQ(frame.right, s);
        EXPECT_EQ(frame.bottom, -s);
        EXPECT_EQ(frame.yAxis.y1, -s);
        EXPECT_EQ(frame.yAxis.y2, s);
        EXPECT_EQ(frame.xAxis.x1, -s);
        EXPECT_EQ(frame.xAxis.x2, s);

        ASSERT_EQ(frame.xTicks.size(), 21u);
        ASSERT_EQ(frame.yTicks.size(), 21u);
        const auto half = static_cast<float>(s / 100.0);
        for (int i = 0; i <= 20; ++i) {
            const auto place = static_cast<float>((10 - i) * s / 10.0);
            const FrameLine &x = frame.xTicks[static_cast<std::size_t>(i)];
            const FrameLine &y = frame.yTicks[static_cast<std::size_t>(i)];
            EXPECT_EQ(x.x1, place);
            EXPECT_EQ(x.x2, place);
            EXPECT_EQ(x.y1, half);
            EXPECT_EQ(x.y2, -half);
            EXPECT_EQ(y.y1, place);
            EXPECT_EQ(y.x1, half);
            EXPECT_EQ(y.x2, -half);
        }
        EXPECT_EQ(frame.xTicks.back().x1, -s);

        for (int k = 1; k <= kAxisLabelCount; ++k) {
            EXPECT_EQ(frame.label(AxisArray::lblMxp, k).caption, tenths(k * s, "."));
            EXPECT_EQ(frame.label(AxisArray::lblMyp, k).caption, tenths(k * s, "."));
            EXPECT_EQ(frame.label(AxisArray::lblMxn, k).caption, tenths(-k * s, "."));
            EXPECT_EQ(frame.label(AxisArray::lblMyn, k).caption, tenths(-k * s, "."));
        }
    }
}

TEST(Frame, CaptionsUseTheDecimalSeparator)
{
    PlotState state = stateAtScale(25);
    const FrameDrawing frame = Draw_Frame(state, FrameForm::Ordinary, ",");
    EXPECT_EQ(frame.label(AxisArray::lblMxp, 1).caption, QStringLiteral("2,5"));
    EXPECT_EQ(frame.label(AxisArray::lblMyn, 3).caption, QStringLiteral("-7,5"));
}

// Start-up draws at scale 10 and places label k at the tick of k, captioned with k itself.
TEST(Frame, StartUpFormPlacesTheLabelsBesideTheirTicks)
{
    PlotState state = stateAtScale(10);
    const FrameDrawing frame = Draw_Frame(state, FrameForm::StartUp, ",");
    EXPECT_EQ(frame.form, FrameForm::StartUp);
    for (int k = 1; k <= kAxisLabelCount; ++k) {
        for (AxisArray array : kAxisArrays) {
            const int v = (array == AxisArray::lblMxp || array == AxisArray::lblMyp) ? k : -k;
            EXPECT_EQ(frame.label(array, k).place, v);
            EXPECT_EQ(frame.label(array, k).caption, QString::number(v));
        }
    }
}

// The grid's colour is seen on white, and is no colour a row's points, the axes or the
// ticks can have: a row 0 text colour as light as the grid's draws black.
TEST(Grid, ItsColourIsNoOtherColourOfThePlot)
{
    EXPECT_GT(contrastRatio(kGridColor, kPlotBackColor), 1.4);
    for (const QColor &other : {kPlotBackColor, kAxisColor, kTickColor})
        EXPECT_NE(kGridColor, other);
    for (int row = 1; row < kurvo::kRowCount; ++row)
        EXPECT_NE(pointColor(row, rowColor(row)), kGridColor) << row;
    EXPECT_EQ(pointColor(0, kGridColor), QColor(Qt::black));
}
