#include "plot/readout.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

using kurvo::plot::readoutResetText;
using kurvo::plot::readoutText;

TEST(Readout, ShowsCoordinatesWithFourDecimalsAtMost)
{
    struct Case {
        float x, y;
        const char *separator;
        const char *text;
    };
    const Case cases[] = {
        {2.5f, -0.125f, ".", "(2.5, -0.125)"},
        {2.5f, -0.125f, ",", "(2,5, -0,125)"},
        {3.0f, -10.0f, ".", "(3, -10)"},
        // Ties at the fourth decimal go to the even digit.
        {0.03125f, 0.09375f, ".", "(0.0312, 0.0938)"},
        // What rounds to zero has no sign.
        {-0.00004f, 0.0f, ".", "(0, 0)"},
        // Outside the plot, as the toolkit reports a drag beyond it.
        {123.45678f, -1000.0f, ".", "(123.4568, -1000)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readoutText(c.x, c.y, c.separator), QStringLiteral("Co-ordinates: ") + QString::fromUtf8(c.text));
    }
}

TEST(Readout, ResetTextHasTwentyTwoDashes)
{
    EXPECT_EQ(readoutResetText(), QStringLiteral("Co-ordinates: ") + QString(22, '-'));
}
