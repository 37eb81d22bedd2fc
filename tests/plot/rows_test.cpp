#include "plot/expression_rows.h"

#include <gtest/gtest.h>

using kurvo::plot::rowLook;

TEST(ExpressionRows, OnlyATickedRowIsActive)
{
    EXPECT_TRUE(rowLook(Qt::Checked).enabled);
    EXPECT_EQ(rowLook(Qt::Checked).background, QPalette::Base);
    for (Qt::CheckState other : {Qt::Unchecked, Qt::PartiallyChecked}) {
        EXPECT_FALSE(rowLook(other).enabled);
        EXPECT_EQ(rowLook(other).background, QPalette::Button);
    }
}

TEST(ExpressionRows, ContrastRatioFollowsWcag)
{
    struct Case {
        QColor a, b;
        double ratio;
    };
    const Case cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::black, 21.0}, // either order
        {Qt::white, Qt::white, 1.0},
        {QColor(0x76, 0x76, 0x76), Qt::white, 4.54}, // the lightest grey for body text
        {QColor(0x00, 0x00, 0xFF), Qt::white, 8.59},
        {QColor(0x00, 0xFF, 0xFF), Qt::white, 1.25},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(kurvo::plot::contrastRatio(c.a, c.b), c.ratio, 0.005) << c.a.name().toStdString();
}

// Only row 0 follows the desktop's scheme, and only a text colour too light for the white plot
// gives way to black.
TEST(ExpressionRows, RowZeroTooLightForThePlotDrawsBlack)
{
    using kurvo::plot::pointColor;
    struct Case {
        int row;
        QColor text, points;
    };
    const QColor black(Qt::black);
    const Case cases[] = {
        {0, black, black},
        {0, QColor(0x94, 0x94, 0x94), QColor(0x94, 0x94, 0x94)}, // 3.03:1
        {0, QColor(0x95, 0x95, 0x95), black},                    // 2.995:1
        {0, QColor(0xE0, 0xE0, 0xE0), black},                    // a dark scheme's text
        {0, QColor(0xFF, 0xFF, 0xFF), black},
        {0, QColor(0x00, 0x00, 0xFF), QColor(0x00, 0x00, 0xFF)},
        {7, QColor(0x00, 0xFF, 0xFF), QColor(0x00, 0xFF, 0xFF)}, // fixed colours stay, even light ones
        {5, QColor(0xC0, 0xC0, 0x00), QColor(0xC0, 0xC0, 0x00)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pointColor(c.row, c.text), c.points) << c.row << ' ' << c.text.name().toStdString();
}

// The rows' colours from the desktop's text colour: row 0 takes it (or black, when too light
// for the plot), the other rows their fixed colours.
TEST(ExpressionRows, RowColoursFollowTheDesktopOnlyInRowZero)
{
    for (const QColor &desktop : {QColor(Qt::black), QColor(0x30, 0x30, 0x80), QColor(0xE0, 0xE0, 0xE0)}) {
        const kurvo::plot::RowColours colours = kurvo::plot::rowColours(desktop);
        EXPECT_EQ(colours[0], kurvo::plot::pointColor(0, desktop)) << desktop.name().toStdString();
        for (int row = 1; row < kurvo::kRowCount; ++row)
            EXPECT_EQ(colours[static_cast<std::size_t>(row)], kurvo::plot::rowColor(row)) << row;
    }
}
