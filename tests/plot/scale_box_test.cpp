#include "plot/scale_box.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <vector>

using kurvo::plot::Check_Scale;
using kurvo::plot::PlotState;
using kurvo::plot::ScaleCheck;

namespace {

PlotState startState()
{
    PlotState state;
    kurvo::plot::setStartScale(state);
    return state;
}

struct Case {
    QString typed;
    const char *separator;
    QString shown; // "10", the start's scale, when rejected
    bool rejected;
};

Case accepted(const QString &typed, const char *shown, const char *separator = ".")
{
    return {typed, separator, QString::fromLatin1(shown), false};
}

Case rejected(const QString &typed, const char *separator = ".")
{
    return {typed, separator, QStringLiteral("10"), true};
}

} // namespace

// Every text checked from the start's scale 10: what the box shows, LastScale and OldScale,
// the hint for a changed value, and the focus leaving the box for a rejection.
TEST(ScaleBox, AcceptsOnlyWholeScalesFromOneToHundred)
{
    const std::vector<Case> cases = {
        // The ends of the range and the rounding to whole numbers, halves to even.
        accepted("1", "1"),
        accepted("100", "100"),
        accepted("2.5", "2"),
        accepted("3.5", "4"),
        accepted("0.6", "1"),
        accepted("0.50001", "1"),
        accepted("1.5", "2"),
        accepted("100.49999", "100"),
        accepted("100.5", "100"),
        accepted("+5", "5"),
        accepted("10", "10"),
        rejected("0"),
        rejected("101"),
        rejected("-0"),
        rejected("0.5"),
        rejected("0.4"),
        rejected("-0.4"),
        rejected("100.50001"),
        rejected("100.6"),
        rejected("-5"),
        // Exponents.
        accepted("1e2", "100"),
        accepted("10E-1", "1"),
        rejected("1e-1"),
        rejected("1e"),
        rejected("e2"),
        rejected("1e2.5"),
        rejected("1e9"),
        // Beyond 16 bits and beyond doubles.
        rejected("40000"),
        rejected("32767"),
        rejected("32768"),
        rejected("-32768"),
        rejected("-32769"),
        rejected("1e309"),
        rejected("1" + QString(400, '0')),
        rejected("-1e99999999999999999999"),
        // Blanks, signs and decimal marks.
        accepted(" 7", "7"),
        accepted("7 ", "7"),
        accepted("\t7\t", "7"),
        accepted("2.", "2"),
        accepted(".6", "1"),
        rejected(""),
        rejected(" "),
        rejected("7 7"),
        rejected("."),
        rejected("1.2.3"),
        rejected("--5"),
        rejected("5-"),
        rejected("x"),
        // The user's decimal separator, and only it.
        accepted("2,5", "2", ","),
        accepted("1,000", "1", ","),
        rejected("2.5", ","),
        rejected("1,000"),
        // Forms other readers take for numbers.
        rejected("inf"),
        rejected("nan"),
        rejected("Infinity"),
        rejected("0x10"),
        rejected("&H10"),
        // Digits and blanks only to Unicode, control characters and binary.
        rejected(QStringLiteral("\uFF15")),
        rejected(QStringLiteral("\u0665")),
        rejected(QStringLiteral("\u00B2")),
        rejected(QStringLiteral("5\u00A0")),
        rejected(QString("5") + QChar(0)),
        rejected(QString(QChar(0))),
        rejected(QStringLiteral("5\x01")),
        rejected(QString("5") + QChar(0xD800)),
        rejected("5\n"),
        // Long texts.
        accepted(QString(30000, '0') + "5", "5"),
        accepted("5." + QString(30000, '0'), "5"),
        rejected(QString(1 << 20, '5')),
        rejected(QString(1 << 20, 'x')),
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.left(40).toStdString() + " with " + c.separator);
        PlotState state = startState();
        const ScaleCheck check = Check_Scale(state, c.typed, c.separator);
        EXPECT_EQ(check.shown, c.shown);
        EXPECT_EQ(check.value, c.shown.toShort());
        EXPECT_EQ(check.rejected, c.rejected);
        EXPECT_EQ(check.showHint, c.shown != QLatin1String("10"));
        EXPECT_EQ(state.LastScale, c.shown);
        EXPECT_EQ(state.OldScale, c.shown.toShort());
    }
}

// The hint follows the box, not the plot: picking 20 and then 10 again shows it both times;
// a rejection or the same value again leaves it as it is.
TEST(ScaleBox, HintShowsForEveryChangeOfTheAcceptedValue)
{
    PlotState state = startState();
    struct Step {
        const char *typed;
        bool hint;
        bool rejected;
    };
    const Step steps[] = {
        {"10", false, false}, {"20", true, false}, {"x", false, true}, {"20", false, false}, {"10", true, false},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.typed);
        const ScaleCheck check = Check_Scale(state, QString::fromLatin1(step.typed), ".");
        EXPECT_EQ(check.showHint, step.hint);
        EXPECT_EQ(check.rejected, step.rejected);
    }
    EXPECT_EQ(state.LastScale, QStringLiteral("10"));
}

// Zoom writes the accepted scale plus the step; the check then keeps 0 and 101 out.
TEST(ScaleBox, ZoomStepsFromTheAcceptedScale)
{
    struct Case {
        std::int16_t scale;
        int step;
        const char *written;
        const char *shown;
    };
    const Case cases[] = {{10, -1, "9", "9"}, {10, +1, "11", "11"}, {1, -1, "0", "1"}, {100, +1, "101", "100"}};
    for (const Case &c : cases) {
        PlotState state;
        state.OldScale = c.scale;
        state.LastScale = QString::number(c.scale);
        const QString written = kurvo::plot::zoomedScaleText(state, c.step);
        EXPECT_EQ(written, QString::fromLatin1(c.written));
        EXPECT_EQ(Check_Scale(state, written, ".").shown, QString::fromLatin1(c.shown));
    }
}
