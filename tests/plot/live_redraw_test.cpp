#include "plot/live_redraw.h"

#include "plot/graph_drawing.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

using namespace kurvo::plot;

namespace {

LiveInput typed(const char *text)
{
    LiveInput input;
    input.rows.rows[0] = {text, true};
    input.rows.scale = "10";
    return input;
}

RowFailure failure(int row, const char *description, std::optional<int> column)
{
    RowFailure f;
    f.rowNumber = row;
    f.description = QString::fromLatin1(description);
    f.column = column;
    f.text = "Sin(";
    f.compiling = true;
    return f;
}

} // namespace

// Each change drops a redraw of other rows; only the rows as they stand are ever drawn.
TEST(LiveRedraws, OnlyTheLatestRowsAreDrawn)
{
    LiveRedraws redraws;
    EXPECT_EQ(redraws.changed(typed("S")), LiveAction::StartNew);
    // The same rows again (a change undone before the redraw ran) keep it.
    EXPECT_EQ(redraws.changed(typed("S")), LiveAction::KeepRunning);
    EXPECT_EQ(redraws.changed(typed("Si")), LiveAction::StartNew);
    redraws.finished();
    EXPECT_EQ(redraws.changed(typed("Si")), LiveAction::ShowAsIs);
    EXPECT_EQ(redraws.changed(typed("Sin")), LiveAction::StartNew);
    // Back to what the plot shows while a redraw runs: it is dropped, nothing is drawn.
    EXPECT_EQ(redraws.changed(typed("Si")), LiveAction::ShowAsIs);
    EXPECT_EQ(redraws.changed(typed("Sin")), LiveAction::StartNew);
    // Once its coarse pass is on the plot, going back draws again.
    redraws.coarseShown();
    EXPECT_EQ(redraws.changed(typed("Si")), LiveAction::StartNew);
}

TEST(LiveRedraws, EveryPartOfTheInputCounts)
{
    LiveRedraws redraws;
    LiveInput input = typed("x");
    EXPECT_EQ(redraws.changed(input), LiveAction::StartNew);
    redraws.finished();
    LiveInput joined = input;
    joined.joinPoints = true;
    LiveInput finer = input;
    finer.stepSize = kurvo::FixedPoint::fromRaw(10);
    LiveInput scaled = input;
    scaled.rows.scale = "5";
    LiveInput unticked = input;
    unticked.rows.rows[0].ticked = false;
    for (const LiveInput &other : {joined, finer, scaled, unticked}) {
        EXPECT_EQ(redraws.changed(other), LiveAction::StartNew);
        EXPECT_EQ(redraws.changed(input), LiveAction::ShowAsIs);
    }
}

// After another drawing (DRAW GRAPH(S), which stops at a failing row) the plot shows no
// live redraw's image, so the same rows are drawn again.
TEST(LiveRedraws, AnotherDrawingIsNoLiveImage)
{
    LiveRedraws redraws;
    EXPECT_EQ(redraws.changed(typed("x")), LiveAction::StartNew);
    redraws.finished();
    redraws.forget();
    EXPECT_EQ(redraws.changed(typed("x")), LiveAction::StartNew);
    redraws.forget();
    EXPECT_EQ(redraws.changed(typed("x")), LiveAction::StartNew);
}

TEST(LiveRedraws, StatusSaysWhichRowFailsAndWhy)
{
    EXPECT_EQ(liveStatusText({}), QStringLiteral("Graph(s) Complete, READY..."));
    EXPECT_EQ(liveStatusText({failure(2, "Expected ')'", 5)}),
              QStringLiteral("Expression 2 fails: Expected ')' (column 5)"));
    EXPECT_EQ(liveStatusText({failure(3, "Division by zero", std::nullopt)}),
              QStringLiteral("Expression 3 fails: Division by zero"));
    EXPECT_EQ(liveStatusText({failure(2, "Expected ')'", 5), failure(7, "Type mismatch", 1)}),
              QStringLiteral("Expressions 2, 7 fail; expression 2: Expected ')' (column 5)"));
}

// The mark's text is the error box's detail: description and place.
TEST(LiveRedraws, MarkTextIsTheErrorDetail)
{
    const RowFailure f = failure(1, "Expected expression", 5);
    EXPECT_EQ(failureMarkText(f, "."), evalErrorDetail(f, "."));
    EXPECT_TRUE(failureMarkText(f, ".").contains(QStringLiteral("column 5")));
}

TEST(LiveRedraws, RowsBelowAFailureGoOn)
{
    kurvo::RowSet rows;
    for (std::size_t i = 0; i < rows.rows.size(); ++i)
        rows.rows[i] = {"x", i % 2 == 0};
    const kurvo::RowSet below = rowsBelow(rows, 2);
    for (std::size_t i = 0; i < rows.rows.size(); ++i) {
        EXPECT_EQ(below.rows[i].text, "x");
        EXPECT_EQ(below.rows[i].ticked, i > 2 && i % 2 == 0) << i;
    }
    EXPECT_EQ(below.scale, rows.scale);
}

TEST(LiveRedraws, ACoarsePassFitsTheBudget)
{
    using std::chrono::milliseconds;
    struct Case {
        milliseconds lastExact;
        int stride;
    };
    const Case cases[] = {
        {milliseconds(0), 1},
        {milliseconds(8), 1},
        {milliseconds(9), 2},
        {milliseconds(40), 5},
        {milliseconds(41), 6},
        {milliseconds(512), 64},
        {milliseconds(513), kMaxCoarseStride},
        {milliseconds(100000), kMaxCoarseStride},
    };
    for (const Case &c : cases)
        EXPECT_EQ(coarseStride(c.lastExact, milliseconds(8)), c.stride) << c.lastExact.count();
    EXPECT_EQ(coarseStride(milliseconds(100), milliseconds(0)), 1);
    // Every coarse sample is one of the exact pass's.
    EXPECT_EQ(coarseStep(kurvo::FixedPoint::fromRaw(10), 5).raw(), 50);
    EXPECT_EQ(coarseStep(kurvo::FixedPoint::fromRaw(1000), 1).raw(), 1000);
}
