// The plot's retained image as a drawing leaves it, pixel for pixel: points at the four
// edges of the plot and just beyond them, and a whole drawing without text against a
// committed baseline (no font enters the retained image: the axis labels are widgets).
//
// The baseline is plot_drawing_baseline.png beside this file. After a deliberate change of
// what a drawing looks like, run this test: on a mismatch it writes the image it got as
// plot_drawing_actual.png in its working folder and prints the copy command that makes it
// the new baseline. Check the new image by eye before copying it.
#include "eval/script_control.h"
#include "plot/expression_rows.h"
#include "plot/frame.h"
#include "plot/graph_drawing.h"
#include "plot/point_writer.h"
#include "plot/scale_box.h"
#include "ui/plot_surface.h"

#include <QDir>
#include <QTest>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>

using namespace kurvo::plot;
using kurvo::FixedPoint;
using kurvo::ui::PlotSurface;

namespace {

// The first pixel, row by row, where two images of the same size differ.
std::optional<QPoint> firstDifference(const QImage &actual, const QImage &expected)
{
    const QImage a = actual.convertToFormat(QImage::Format_RGB32);
    const QImage e = expected.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < e.height(); ++y)
        for (int x = 0; x < e.width(); ++x)
            if (a.pixel(x, y) != e.pixel(x, y))
                return QPoint(x, y);
    return std::nullopt;
}

QString describeDifference(const QImage &actual, const QImage &expected, QPoint at)
{
    return QStringLiteral("first differing device pixel (%1, %2): %3 where %4 belongs")
        .arg(at.x())
        .arg(at.y())
        .arg(actual.pixelColor(at).name(), expected.pixelColor(at).name());
}

// The frame's lines without their labels, on the plot's retained image.
void drawFrameLines(PlotSurface &surface, PlotState &state)
{
    const FrameDrawing frame = kurvo::plot::Draw_Frame(state, FrameForm::Ordinary, ".");
    auto line = [&](const FrameLine &l) { surface.Line(l.x1, l.y1, l.x2, l.y2); };
    surface.Cls();
    surface.setForeColor(kAxisColor);
    surface.Scale(frame.left, frame.top, frame.right, frame.bottom);
    line(frame.yAxis);
    line(frame.xAxis);
    surface.setForeColor(kTickColor);
    for (const FrameLine &tick : frame.xTicks)
        line(tick);
    for (const FrameLine &tick : frame.yTicks)
        line(tick);
}

// A drawing with nothing but the plot's retained image: the frame's lines, the rows in their
// colours (row 0 in black), no status line or events.
DrawingReport drawImage(PlotSurface &surface, PlotState &state, const std::map<int, std::string> &rows)
{
    kurvo::RowSet rowSet;
    for (const auto &[row, text] : rows)
        rowSet.rows.at(static_cast<std::size_t>(row)) = {text, true};
    ScriptControl evaluator;
    DrawingRun run(rowSet, rowColours(Qt::black), state, evaluator, false);
    drawFrameLines(surface, state);
    while (run.next(rasterOf(surface.writableImage(), surface.mapping()))) {
    }
    return run.report();
}

} // namespace

class PlotImageTest : public QObject {
    Q_OBJECT

private slots:
    // The plot at scale 10 has 28.65 pixels to a unit: the places below are the last x and y
    // (to the fourth decimal, as the drawing's x is) that still fall on the first or last
    // pixel of a side, and the next ones, which fall just beyond it. Each point has a colour
    // of its own, so a point on the wrong pixel shows too. Runs again on a dense screen
    // (plot_image_test_ratio_2), where a point is a block of device pixels.
    void pointsAtTheEdgesAndJustBeyond()
    {
        constexpr double nan = std::numeric_limits<double>::quiet_NaN();
        struct Case {
            double x, y;
            std::optional<QPoint> pixel; // none: the point is dropped
        };
        const Case cases[] = {
            {-10.0174, 0.01, QPoint(0, 286)}, // left side
            {-10.0175, 0.01, std::nullopt},
            {9.9825, 0.01, QPoint(572, 286)}, // right side
            {9.9826, 0.01, std::nullopt},
            {10, 0.01, std::nullopt},        // the right bound itself, where every row starts
            {0.01, 10.0174, QPoint(287, 0)}, // top side
            {0.01, 10.0175, std::nullopt},
            {0.01, -9.9825, QPoint(287, 572)}, // bottom side
            {0.01, -9.9826, std::nullopt},
            {0.01, -10, std::nullopt},           // the bottom bound itself
            {-10, 10, QPoint(0, 0)},             // upper-left corner
            {9.9825, -9.9825, QPoint(572, 572)}, // lower-right corner
            {0.01, nan, std::nullopt},
            {0.01, 1e300, std::nullopt}, // beyond Single
            {0.01, -1e300, std::nullopt},
        };

        PlotSurface surface;
        surface.resize(577, 577);
        surface.Scale(-10, 10, 10, -10);
        surface.Cls();
        const int s = surface.deviceScale();
        QImage expected(QSize(573, 573) * s, QImage::Format_RGB32);
        expected.fill(Qt::white);
        int i = 0;
        for (const Case &c : cases) {
            const QColor color(0, ++i, 0x80);
            const PointWriter points{rasterOf(surface.writableImage(), surface.mapping()), color.rgb()};
            points.point(FixedPoint::fromDouble(c.x), c.y);
            if (c.pixel) {
                for (int dy = 0; dy < s; ++dy)
                    for (int dx = 0; dx < s; ++dx)
                        expected.setPixelColor(c.pixel->x() * s + dx, c.pixel->y() * s + dy, color);
            }
        }
        const QImage &image = surface.image();
        QCOMPARE(image.size(), expected.size());
        const std::optional<QPoint> differ = firstDifference(image, expected);
        QVERIFY2(!differ, differ ? qPrintable(describeDifference(image, expected, *differ)) : "");
    }

    // Eight rows' worth of a drawing at scale 10 by 0.01 in its real size: the frame, curves
    // that leave the plot at every side, 1 / x across 0, and a last row that fails half way.
    void fixedDrawingMatchesItsBaseline()
    {
        PlotSurface surface;
        surface.resize(577, 577);
        QCOMPARE(surface.deviceScale(), 1);
        PlotState state;
        setStartScale(state);
        state.StepSize = FixedPoint::fromDouble(0.01);
        const DrawingReport report = drawImage(surface, state,
                                               {{0, "Sin(x) * 5"},
                                                {1, "x * x / 4 - 9"},
                                                {2, "1 / x"},
                                                {3, "x"},
                                                {4, "-x * 1.5"},
                                                {5, "Exp(x / 3) - 10"},
                                                {6, "Cos(x * 3) * 9.99"},
                                                {7, "Sqr(x) * 3"}});
        QVERIFY(report.failure);
        QCOMPARE(report.failure->rowNumber, 8);

        const QImage &image = surface.image();
        const QString baselineFile = QStringLiteral(KURVO_PLOT_BASELINE);
        const QImage baseline(baselineFile);
        QString mismatch;
        if (baseline.isNull())
            mismatch = QStringLiteral("no baseline image in ") + baselineFile;
        else if (baseline.size() != image.size())
            mismatch = QStringLiteral("the baseline image is %1 x %2").arg(baseline.width()).arg(baseline.height());
        else if (const std::optional<QPoint> differ = firstDifference(image, baseline))
            mismatch = describeDifference(image, baseline, *differ);
        if (!mismatch.isEmpty()) {
            const QString actual = QDir::current().absoluteFilePath(QStringLiteral("plot_drawing_actual.png"));
            image.save(actual);
            QFAIL(qPrintable(
                mismatch
                + QStringLiteral("; the image drawn is %1; once it looks right: cp %1 %2").arg(actual, baselineFile)));
        }
    }
};

QTEST_MAIN(PlotImageTest)
#include "plot_image_test.moc"
