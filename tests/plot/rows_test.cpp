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
