// Joined points on the drawn image: lines between consecutive samples of smooth rows leave
// no gap, and no line crosses a pole or a jump; blocks and single samples join alike.
#include "eval/script_control.h"
#include "plot/expression_rows.h"
#include "plot/frame.h"
#include "plot/graph_drawing.h"
#include "plot/joined_points.h"
#include "plot_image_drawing.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace kurvo::plot;
using namespace kurvo::testing;

namespace {

struct Drawn {
    QImage image;
    kurvo::PixelMapping mapping;
    std::vector<int> failedRows;
};

// The plot's image alone: cleared to white for the frame (no axes or ticks, so that only the
// rows' pixels have colour), the rows in their colours, row 0 in black.
Drawn drawWith(ScriptControl &evaluator, PlotState &state, const std::map<int, std::string> &rows, bool joined,
               Sampling sampling = Sampling::Blocks, int deviceScale = 1)
{
    Drawn drawn{QImage(kPlotSize * deviceScale, kPlotSize * deviceScale, QImage::Format_RGB32), {}, {}};
    drawn.image.setDevicePixelRatio(deviceScale);
    DrawingRun run(tickedRows(rows), rowColours(Qt::black), state, evaluator, joined, sampling);
    const FrameDrawing frame = Draw_Frame(state, FrameForm::Ordinary, ".");
    drawn.image.fill(kPlotBackColor);
    drawn.mapping = plotImageMapping(frame);
    while (const std::optional<DrawingStep> step = run.next(rasterOf(drawn.image, drawn.mapping)))
        if (step->failure)
            drawn.failedRows.push_back(step->failure->rowNumber);
    return drawn;
}

Drawn draw(const std::map<int, std::string> &rows, int scale, double stepSize, bool joined,
           Sampling sampling = Sampling::Blocks, int deviceScale = 1)
{
    ScriptControl evaluator;
    PlotState state = stateAt(scale, stepSize);
    return drawWith(evaluator, state, rows, joined, sampling, deviceScale);
}

bool lit(const QImage &image, int x, int y)
{
    return image.pixel(x, y) != kPlotBackColor.rgb();
}

// The lit rows of each column of a one-row drawing at device scale 1.
std::vector<std::vector<int>> litRowsByColumn(const QImage &image)
{
    std::vector<std::vector<int>> columns(static_cast<std::size_t>(image.width()));
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (lit(image, x, y))
                columns[static_cast<std::size_t>(x)].push_back(y);
    return columns;
}

std::string where(const std::string &text, int scale, double stepSize)
{
    return text + " at scale " + std::to_string(scale) + " by " + std::to_string(stepSize);
}

const int kScales[] = {1, 10, 100};
const double kSteps[] = {0.001, 0.1};

} // namespace

// The columns where a smooth curve shows form one run, and the lit pixels of each column
// touch those of the next (sides or corners): no gap of two pixels or more.
TEST(JoinedPoints, SmoothRowsShowNoGap)
{
    for (const char *text : {"x * x", "Sin(x)", "Exp(x)", "x ^ 3 / 100", "Sqr(x)"}) {
        for (int scale : kScales) {
            for (double stepSize : kSteps) {
                SCOPED_TRACE(where(text, scale, stepSize));
                const Drawn drawn = draw({{0, text}}, scale, stepSize, true);
                const std::vector<std::vector<int>> columns = litRowsByColumn(drawn.image);
                int first = -1, last = -1;
                for (int x = 0; x < kPlotSize; ++x)
                    if (!columns[static_cast<std::size_t>(x)].empty()) {
                        first = first < 0 ? x : first;
                        last = x;
                    }
                ASSERT_GE(first, 0);
                for (int x = first; x < last; ++x) {
                    const std::vector<int> &here = columns[static_cast<std::size_t>(x)];
                    const std::vector<int> &next = columns[static_cast<std::size_t>(x + 1)];
                    ASSERT_FALSE(here.empty()) << "empty column " << x;
                    ASSERT_FALSE(next.empty()) << "empty column " << x + 1;
                    bool touching = false;
                    for (int a : here)
                        for (int b : next)
                            touching = touching || std::abs(a - b) <= 1;
                    ASSERT_TRUE(touching) << "columns " << x << " and " << x + 1 << " apart";
                }
                // Without joining, the steep parts fall apart: the test can see a gap.
                if (std::string(text) == "x * x" && stepSize == 0.1 && scale < 100) {
                    const std::vector<std::vector<int>> dots = litRowsByColumn(
                        draw({{0, text}}, scale, stepSize, false).image);
                    int empty = 0;
                    for (int x = first; x <= last; ++x)
                        empty += dots[static_cast<std::size_t>(x)].empty();
                    EXPECT_GT(empty, 0);
                }
            }
        }
    }
}

// At each pole or jump, the level halfway between the values on either side is never lit
// near it: a line across would light it, the curve itself does not come there.
TEST(JoinedPoints, NoLineAcrossPolesAndJumps)
{
    const double pi = 4 * std::atan(1.0);
    struct Probe {
        double x, y;
    };
    struct Row {
        const char *text;
        std::vector<Probe> (*probes)(int scale, double pi);
    };
    const Row rows[] = {
        {"1 / x",
         [](int, double) {
             return std::vector<Probe>{{0, 0}};
         }},
        {"1 / (x - 2)",
         [](int, double) {
             return std::vector<Probe>{{2, 0}};
         }},
        {"Tan(x)",
         [](int scale, double pi) {
             std::vector<Probe> probes;
             for (int k = -40; k <= 40; ++k)
                 if (const double x = pi / 2 + k * pi; std::fabs(x) < scale)
                     probes.push_back({x, 0});
             return probes;
         }},
        {"Int(x)",
         [](int scale, double) {
             std::vector<Probe> probes;
             for (int n = -scale + 1; n < scale; ++n)
                 probes.push_back({static_cast<double>(n), n - 0.5});
             return probes;
         }},
        {"Sgn(Sin(x))",
         [](int scale, double pi) {
             std::vector<Probe> probes;
             for (int k = -40; k <= 40; ++k)
                 if (const double x = k * pi; std::fabs(x) < scale)
                     probes.push_back({x, 0});
             return probes;
         }},
    };
    for (const Row &row : rows) {
        for (int scale : kScales) {
            for (double stepSize : kSteps) {
                SCOPED_TRACE(where(row.text, scale, stepSize));
                const Drawn drawn = draw({{0, row.text}}, scale, stepSize, true);
                const kurvo::PixelMapping &m = drawn.mapping;
                // Columns within a step of the pole, and two more.
                const int reach = static_cast<int>(std::ceil(stepSize * m.factorX)) + 2;
                for (const Probe &probe : row.probes(scale, pi)) {
                    const int column = static_cast<int>(std::floor(m.placeX(probe.x)));
                    const int level = static_cast<int>(std::floor(m.placeY(probe.y)));
                    for (int x = std::max(0, column - reach); x <= std::min(kPlotSize - 1, column + reach); ++x)
                        ASSERT_FALSE(lit(drawn.image, x, level))
                            << "lit at (" << x << ", " << level << ") across x = " << probe.x;
                }
            }
        }
    }
}

// A sample above or below the plot breaks the line, even where the curve comes back at the
// same height: Sin(x) * 20 leaves the top of scale 10 at x = 0.52 and comes back at 2.62.
TEST(JoinedPoints, SamplesOutsideThePlotBreakTheLine)
{
    for (double stepSize : kSteps) {
        SCOPED_TRACE(stepSize);
        const Drawn drawn = draw({{0, "Sin(x) * 20"}}, 10, stepSize, true);
        const kurvo::PixelMapping &m = drawn.mapping;
        for (int x = static_cast<int>(m.placeX(0.8)); x < static_cast<int>(m.placeX(2.3)); ++x)
            for (int y = 0; y < 3; ++y)
                ASSERT_FALSE(lit(drawn.image, x, y)) << x << ", " << y;
    }
}

// Blocks and single samples set the same pixels, dots and lines, row for row, errors and
// text values included; on a dense screen too.
TEST(JoinedPoints, BlocksJoinAsSingleSamplesDo)
{
    const std::map<int, std::string> rows = {
        {0, "x * x"},           {1, "Tan(x)"},      {2, "Int(x) / 2"}, {3, "1 / (x - 2)"},
        {4, "(x > 0) * x * 3"}, {5, "Sin(x) * 20"}, {6, "Exp(-x)"},    {7, "Sqr(x)"},
    };
    for (int deviceScale : {1, 2}) {
        for (int scale : {1, 10, 100}) {
            for (double stepSize : {0.01, 0.1}) {
                SCOPED_TRACE(where("eight rows", scale, stepSize) + " on device scale " + std::to_string(deviceScale));
                const Drawn blocks = draw(rows, scale, stepSize, true, Sampling::Blocks, deviceScale);
                const Drawn single = draw(rows, scale, stepSize, true, Sampling::OneSample, deviceScale);
                ASSERT_EQ(blocks.failedRows, std::vector<int>{8});
                EXPECT_EQ(single.failedRows, blocks.failedRows);
                EXPECT_TRUE(blocks.image == single.image);
            }
        }
    }
}

// The dots stay exactly where the dots drawing puts them, in the row's colour; the lines
// only add pixels of that colour.
TEST(JoinedPoints, KeepEveryDotAndAddOnlyTheRowsColour)
{
    for (const char *text : {"Sin(x) * 5", "Tan(x)", "Int(x) + x * x"}) {
        SCOPED_TRACE(text);
        const Drawn dots = draw({{2, text}}, 10, 0.01, false);
        const Drawn joined = draw({{2, text}}, 10, 0.01, true);
        int added = 0;
        for (int y = 0; y < kPlotSize; ++y) {
            for (int x = 0; x < kPlotSize; ++x) {
                const QRgb joinedPixel = joined.image.pixel(x, y);
                if (lit(dots.image, x, y))
                    ASSERT_EQ(joinedPixel, dots.image.pixel(x, y));
                else if (joinedPixel != kPlotBackColor.rgb()) {
                    ASSERT_EQ(joinedPixel, rowColor(2).rgb());
                    ++added;
                }
            }
        }
        EXPECT_GT(added, 0);
    }
}

// A row that draws from Rnd has no curve to bisect: only lines that light no pixel between
// their ends' rows are drawn. The drawing's own random sequence goes on as without joining.
TEST(JoinedPoints, RandomRowsJoinOnlyNeighboursAndKeepTheSequence)
{
    auto nextRandomAfter = [](bool joined, QImage *image) {
        ScriptControl evaluator;
        PlotState state = stateAt(1, 0.1);
        *image = drawWith(evaluator, state, {{0, "1 / x"}, {1, "Rnd * 2 - 1"}}, joined).image;
        return evaluator.EvalValue(std::string_view("Rnd")).toDouble();
    };
    QImage dots, joined;
    EXPECT_EQ(nextRandomAfter(true, &joined), nextRandomAfter(false, &dots));
    // At scale 1 with a step of 0.1 the samples lie 28 pixels apart, mostly many rows apart
    // too: a line between such would light a run of rows in a column.
    for (int x = 0; x < kPlotSize; ++x) {
        int top = kPlotSize, bottom = 0;
        for (int y = 0; y < kPlotSize; ++y)
            if (joined.pixel(x, y) == rowColor(1).rgb()) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                ASSERT_TRUE(dots.pixel(x, y) == rowColor(1).rgb() || lit(joined, x - 1, y) || lit(joined, x + 1, y));
            }
        ASSERT_LE(bottom - top, 1) << "column " << x;
    }
}

// The check itself: a smooth segment, a jump, a midpoint that fails (no error reported:
// the check has no listener), a segment whose change concentrates beyond 8 halvings.
TEST(JoinedPoints, JumpCheckBisects)
{
    JumpCheck check;
    check.setRow("x * x");
    EXPECT_TRUE(check.continuous(1, 1, 2, 4));
    EXPECT_TRUE(check.continuous(-1, 1, 1.1, 1.21));
    check.setRow("Int(x)");
    EXPECT_FALSE(check.continuous(0.95, 0, 1.05, 1));
    check.setRow("Log(x - 0.5)");
    EXPECT_FALSE(check.continuous(0, 0, 1, 1));
    check.setRow("Atn((x - 0.3) * 1E9)");
    EXPECT_FALSE(check.continuous(0, std::atan(-0.3e9), 1, std::atan(0.7e9)));
    check.setRow("Atn((x - 0.3) * 10)");
    EXPECT_TRUE(check.continuous(0, std::atan(-3.0), 1, std::atan(7.0)));
    check.setRow("x & \"\"");
    EXPECT_FALSE(check.continuous(0, 0, 1, 1));
    check.setRow("Rnd + x");
    EXPECT_FALSE(check.continuous(0, 0, 1, 1));
}

// A midpoint that fails in the drawing makes no line and no error box.
TEST(JoinedPoints, FailingMidpointBreaksTheLineSilently)
{
    // Samples at x = 0.1 (20) and x = 0 (-20) are inside the plot; their midpoint divides by 0.
    const Drawn drawn = draw({{0, "1 / (x - 0.05)"}}, 100, 0.1, true);
    EXPECT_TRUE(drawn.failedRows.empty());
    const kurvo::PixelMapping &m = drawn.mapping;
    const int level = static_cast<int>(std::floor(m.placeY(0)));
    const int column = static_cast<int>(std::floor(m.placeX(0.05)));
    for (int x = column - 1; x <= column + 1; ++x)
        EXPECT_FALSE(lit(drawn.image, x, level));
}
