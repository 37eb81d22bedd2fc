// The digits of a point's numbers and of an area that are right, and no more.
#include "plot/point_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using kurvo::plot::appendRightDigits;
using kurvo::plot::valueWithErrorText;

TEST(PointText, KeepsTheDigitsTheErrorLeaves)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    struct Case {
        double value, error;
        const char *text;
    };
    const Case cases[] = {
        // A crossing root, right to 1e-9 x |x|.
        {std::sqrt(2.0), 1.4142135623730951e-9, "1.414213562"},
        {-1.8414056604369606, 1.8414056604369606e-9, "-1.84140566"},
        {2.0000000000000004, 2e-9, "2"},
        // An extremum, right to 1e-6; trailing zeros go as in the table.
        {0.5773502691896258, 1e-6, "0.57735"},
        {-0.3849001794597505, 2e-12, "-0.38490017946"},
        // A root's value: smaller than its error is nothing, half a unit or more is one.
        {4.440892098500626e-16, 1.4e-9, "0"},
        {-4e-4, 1e-3, "0"},
        {7e-10, 1e-9, "1e-09"},
        {-5e-10, 1e-9, "-1e-09"},
        // Rounding carries over; halves go away from zero, by the number's shortest text.
        {9.9996, 1e-3, "10"},
        {999.7, 1, "1000"},
        {0.15, 0.1, "0.2"},
        {-2.5, 1, "-3"},
        {123456.789, 50, "123460"},
        // The table's exponent form where it is shorter.
        {1.5e20, 1e14, "1.5e+20"},
        {1.2345678e-7, 1e-12, "1.23457e-07"},
        // Rounded up past the largest double: as it was.
        {1.7976931348623157e308, 1e307, "1.7976931348623157e+308"},
        // No error known: every digit.
        {1.0 / 3, 0, "0.3333333333333333"},
        {1.0 / 3, kNaN, "0.3333333333333333"},
        {1.0 / 3, kInfinity, "0.3333333333333333"},
        {kInfinity, 1e-9, "inf"},
        {0, 1e-9, "0"},
    };
    for (const Case &c : cases) {
        std::string text = "x=";
        appendRightDigits(text, c.value, c.error);
        EXPECT_EQ(text, std::string("x=") + c.text) << c.value << " +- " << c.error;
    }
    std::string comma;
    appendRightDigits(comma, std::sqrt(2.0), 1e-6, ",");
    EXPECT_EQ(comma, "1,414214");
}

TEST(PointText, WritesAnErrorAsABoundOfOneOrTwoDigitsAndTheValueToItsPlace)
{
    struct Case {
        double value, error;
        const char *valueText, *errorText;
    };
    const Case cases[] = {
        {12.3456789012345, 2e-8, "12.3456789", "2e-08"},
        {12.3456789012345, 2.0000001e-8, "12.3456789", "3e-08"},
        // A first digit 1 keeps a second.
        {12.3456789012345, 1.4e-8, "12.345678901", "1.4e-08"},
        {12.3456789012345, 1.41e-8, "12.345678901", "1.5e-08"},
        {2.0000000000000004, 2.2e-14, "2", "3e-14"},
        {3.14159, 0.05, "3.14", "0.05"},
        {3.14159, 0.0123, "3.142", "0.013"},
        // Rounded up past a power of ten, or a trailing zero: the value ends where the error's
        // text does.
        {1.23456789, 9.3e-6, "1.23457", "1e-05"},
        {1.23456789, 1e-6, "1.234568", "1e-06"},
        {1.23456789, 1.96e-6, "1.234568", "2e-06"},
        // More error than area.
        {1e-17, 3e-15, "0", "3e-15"},
        {-2, 0.3, "-2", "0.3"},
        {0, 0, "0", "0"},
    };
    for (const Case &c : cases) {
        const kurvo::plot::ValueWithErrorText text = valueWithErrorText(c.value, c.error);
        EXPECT_EQ(text.value, c.valueText) << c.value << " +- " << c.error;
        EXPECT_EQ(text.error, c.errorText) << c.value << " +- " << c.error;
    }
    EXPECT_EQ(valueWithErrorText(1.0 / 3, 0.004, ",").value, "0,333");
}
