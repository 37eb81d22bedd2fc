// What the window shows of points of interest and areas: the texts, the marked points, the
// marker under the pointer, the list's lines and notes, the area's text and shaded columns.
#include "plot/area_shade.h"
#include "plot/point_list_model.h"
#include "plot/point_marks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace kurvo::plot;
using Kind = PointOfInterest::Kind;

namespace {

const std::vector<PointOfInterest> kPoints = {
    {Kind::Root, 1, std::nullopt, 0, 0, false},    {Kind::Maximum, 1, std::nullopt, 1.5, 1, true},
    {Kind::Intersection, 1, 2, -2.5, 0.25, false}, {Kind::Coincide, 2, 3, -1, 1, false},
    {Kind::Root, 3, std::nullopt, 12, 0, false},   // right of the plot
    {Kind::Maximum, 3, std::nullopt, 1, 20, true}, // above it
};

// x from -10 to 10 and y from 10 to -10 on 200 pixels square.
const kurvo::PixelMapping kMapping{-10, 10, 10, -10};

TEST(PointMarks, TextsNameTheKindTheRowsAndThePlace)
{
    // With the digits that are right and no more.
    const PointOfInterest root2{Kind::Root, 1, std::nullopt, 1.4142135623730951, 4e-16, false, 1.5e-9, 3e-9};
    EXPECT_EQ(pointText(root2), "Root of row 1 at x = 1.414213562, y = 0");
    EXPECT_EQ(pointXText(root2), "1.414213562");
    EXPECT_EQ(pointText(kPoints[0]), "Root of row 1 at x = 0, y = 0");
    EXPECT_EQ(pointText(kPoints[1]), "Maximum of row 1 at x = 1.5, y = 1");
    EXPECT_EQ(pointText(kPoints[2]), "Intersection of rows 1 and 2 at x = -2.5, y = 0.25");
    EXPECT_EQ(pointText(kPoints[3]), "Rows 2 and 3 coincide from x = -1 to x = 1");
}

TEST(PointMarks, OnlyPointsInsideThePlotAreMarkedAndNoInterval)
{
    EXPECT_EQ(markedPoints(kPoints, {-10, 10, 10, -10}), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(markedPoints(kPoints, {-30, 30, 30, -30}), (std::vector<std::size_t>{0, 1, 2, 4, 5}));
    EXPECT_TRUE(markedPoints(kPoints, {3, 10, 10, -10}).empty());
}

TEST(PointMarks, ThePointerPointsAtTheNearestMarkerWithinTheRadius)
{
    const std::vector<std::size_t> marked = {0, 1, 2};
    // The root at (0, 0) has its centre at pixel (100, 100)'s middle.
    EXPECT_EQ(pointNear(kPoints, marked, kMapping, 100.5, 100.5, 6), 0u);
    EXPECT_EQ(pointNear(kPoints, marked, kMapping, 104.5, 103.5, 6), 0u);
    EXPECT_EQ(pointNear(kPoints, marked, kMapping, 106.5, 104.5, 6), std::nullopt);
    // Between the root and the maximum at (115, 90), the nearer wins.
    EXPECT_EQ(pointNear(kPoints, marked, kMapping, 110.5, 93.5, 6), 1u);
    // A point not marked is never pointed at.
    EXPECT_EQ(pointNear(kPoints, {1, 2}, kMapping, 100.5, 100.5, 6), std::nullopt);
}

TEST(PointMarks, LinesForAFileAndForTheClipboard)
{
    const std::vector<PointOfInterest> points(kPoints.begin(), kPoints.begin() + 4);
    EXPECT_EQ(pointLines(points, ','),
              "kind,row,with,x,y\n"
              "root,1,,0,0\n"
              "maximum,1,,1.5,1\n"
              "intersection,1,2,-2.5,0.25\n"
              "coincide,2,3,-1,1\n");
    EXPECT_EQ(pointLines({}, '\t'), "kind\trow\twith\tx\ty\n");
    EXPECT_EQ(pointLines({kPoints[2]}, '\t'), "kind\trow\twith\tx\ty\nintersection\t1\t2\t-2.5\t0.25\n");
}

TEST(PointMarks, NotesSayWhatWasLeftOutAndTheResolution)
{
    PointSearch search;
    search.randomRows = {4};
    search.leftOut = {{Kind::Root, 2, std::nullopt, 35}, {Kind::Intersection, 1, 2, 7}};
    search.step = 0.01;
    const std::vector<std::string> notes = searchNotes(search);
    ASSERT_EQ(notes.size(), 5u);
    EXPECT_EQ(notes[0], "Row 4 is left out: it uses Rnd, so its values change at each x.");
    EXPECT_EQ(notes[1], "Row 2: 35 more roots than the 100 listed.");
    EXPECT_EQ(notes[2], "Row 1 with row 2: 7 more intersections than the 100 listed.");
    EXPECT_NE(notes[3].find("1e-6"), std::string::npos);
    EXPECT_EQ(notes[4],
              "Points between two samples 0.01 apart that show no sign change and no extremum are not found.");
}

TEST(PointMarks, TheListModelShowsEachPointsFields)
{
    PointListModel model;
    std::vector<QColor> colours(8, Qt::black);
    colours[1] = Qt::red;
    model.setPoints(kPoints, colours);
    ASSERT_EQ(model.rowCount(), 6);
    ASSERT_EQ(model.columnCount(), 5);
    const auto text = [&](int row, int column) { return model.index(row, column).data().toString(); };
    EXPECT_EQ(text(2, 0), "intersection");
    EXPECT_EQ(text(2, 1), "1");
    EXPECT_EQ(text(2, 2), "2");
    EXPECT_EQ(text(2, 3), "-2.5");
    EXPECT_EQ(text(2, 4), "0.25");
    EXPECT_EQ(text(0, 2), "");
    EXPECT_EQ(model.index(2, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(model.index(3, 0).data(Qt::ToolTipRole).toString(), "Rows 2 and 3 coincide from x = -1 to x = 1");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Other row");
}

// The area and its error as the command line writes them; the failing x instead.
TEST(AreaShade, TheAreaWithItsErrorOrTheFailingX)
{
    EXPECT_EQ(areaText({2.0000000000000004, 2.2e-14, {}}, false), "2 \u00b1 3e-14");
    EXPECT_EQ(areaText({-12.345678912, 2e-8, {}}, true), "-12.34567891 \u00b1 2e-08");
    EXPECT_EQ(areaText({0, 0, 0.5}, false), "No area: the row fails or gives no number at x = 0.5");
    EXPECT_EQ(areaText({0, 0, -1}, true), "No area: a row fails or gives no number at x = -1");
}

TEST(AreaShade, BoundsAreNumbersWithAPoint)
{
    EXPECT_EQ(readAreaBound("3.5"), 3.5);
    EXPECT_EQ(readAreaBound(" -1e2 "), -100);
    EXPECT_EQ(readAreaBound("0"), 0);
    EXPECT_EQ(readAreaBound("3.14159265358979"), 3.14159265358979);
    EXPECT_EQ(readAreaBound("1e-99999"), 0);
    for (const char *text : {"", "abc", "3,5", "1e999", "1e99999", "--1"})
        EXPECT_EQ(readAreaBound(text), std::nullopt) << text;
}

TEST(AreaShade, ColumnsRunFromTheRowToTheAxisOrTheOtherRow)
{
    // A constant 1 from x = 2 to 4: pixel columns 120 to 140, rows 90 (y = 1) to 100 (y = 0).
    const std::vector<ShadeColumn> one = shadeColumns({"1"}, 2, 4, kMapping, 200, 200);
    ASSERT_EQ(one.size(), 21u);
    EXPECT_EQ(one.front().x, 120);
    EXPECT_EQ(one.back().x, 140);
    for (const ShadeColumn &c : one) {
        EXPECT_EQ(c.top, 90);
        EXPECT_EQ(c.bottom, 100);
    }
    // Between -1 and 2: from y = 2 down to y = -1, whichever is above; the order of the
    // bounds does not matter.
    const std::vector<ShadeColumn> between = shadeColumns({"-1", "2"}, 4, 2, kMapping, 200, 200);
    ASSERT_EQ(between.size(), 21u);
    EXPECT_EQ(between[0].top, 80);
    EXPECT_EQ(between[0].bottom, 110);
    // Clipped to the plot, and nothing where the row is undefined.
    const std::vector<ShadeColumn> steep = shadeColumns({"100"}, -1, 1, kMapping, 200, 200);
    ASSERT_FALSE(steep.empty());
    EXPECT_EQ(steep[0].top, 0);
    const std::vector<ShadeColumn> root = shadeColumns({"Sqr(x)"}, -5, 5, kMapping, 200, 200);
    ASSERT_FALSE(root.empty());
    EXPECT_EQ(root.front().x, 100);
    EXPECT_TRUE(shadeColumns({"1"}, 30, 40, kMapping, 200, 200).empty());
    EXPECT_TRUE(shadeColumns({"1"}, 2, 2, kMapping, 200, 200).empty());
}

} // namespace
