/*
 * Tests `TableRange::read` and the lines it gives: the x texts and values over the longest allowed
 * table, where a range ends, and the message for each refused range. The `decimal` helper writes
 * the expected text of a scaled integer, and `rangeError` turns a thrown `Failure` into its
 * message. `kNames` supplies the box names that begin each message.
 */
#include "plot/table_range.h"

#include "common/failure.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using kurvo::Failure;
using kurvo::eval::Value;
using kurvo::plot::kMaxTableLines;
using kurvo::plot::RangeNames;
using kurvo::plot::TableRange;

namespace {

constexpr RangeNames kNames{"From", "To", "Step"};

// The decimal text of n / 10^places, as a person writes it.
std::string decimal(std::int64_t n, int places)
{
    std::string digits = std::to_string(std::llabs(n));
    // Pads with zeros so at least one digit stays before the point: n = -5, places = 3 gives "5",
    // then "0005", so text "0" and fraction "005", and the result is "-0.005".
    if (digits.size() <= static_cast<std::size_t>(places))
        digits.insert(0, static_cast<std::size_t>(places) + 1 - digits.size(), '0');
    std::string text = digits.substr(0, digits.size() - places);
    std::string fraction = digits.substr(digits.size() - places);
    // Drops trailing zeros; when the fraction is all zeros, `find_last_not_of` returns npos, npos
    // + 1 wraps to 0 and the whole fraction is erased, so 2000 at 3 places gives "2".
    fraction.erase(fraction.find_last_not_of('0') + 1);
    if (!fraction.empty())
        text += "." + fraction;
    // The sign comes from n because the digits were taken from `llabs`; n = 0 gets no sign.
    return (n < 0 ? "-" : "") + text;
}

// Returns the failure's text, or an empty string when `read` accepts the range, so an expected ""
// in the cases below means accepted.
std::string rangeError(const char *from, const char *to, const char *step)
{
    try {
        TableRange::read(from, to, step, kNames);
    } catch (const Failure &failure) {
        return failure.what();
    }
    return "";
}

} // namespace

// Every x is From + i x Step worked out exactly: none drifts as repeated additions of a
// double would, and each is written as typed.
TEST(TableRange, XRunsInExactStepsOverTheLongestTable)
{
    // -5000 to 5000 by 0.001 is 10,000,001 lines, which the next assertion requires to be exactly
    // `kMaxTableLines`.
    const TableRange range = TableRange::read("-5000", "5000", "0.001", kNames);
    ASSERT_EQ(range.lineCount(), kMaxTableLines);
    double added = -5000;
    int drifted = 0;
    for (std::int64_t i = 0; i < range.lineCount(); ++i) {
        const std::string text = range.xText(i);
        ASSERT_EQ(text, decimal(-5'000'000 + i, 3)) << "line " << i;
        // Only every 1009th line, 9911 lines in all, is compared with `strtod` and with the
        // running sum.
        if (i % 1009 == 0) {
            // The nearest double to the text, as a number literal reads it.
            const double nearest = std::strtod(text.c_str(), nullptr);
            const Value x = range.xValue(i);
            // `xValue` may hold a type other than Double, so that value is converted before the
            // exact comparison.
            ASSERT_EQ(x.type() == kurvo::eval::ValueType::Double ? x.asDouble() : x.toDouble(), nearest) << text;
            drifted += added != nearest;
        }
        added += 0.001;
    }
    // At least one checked line where the running sum differs from the nearest double shows that
    // repeated addition drifts, while `xValue` matched at every checked line.
    EXPECT_GT(drifted, 0); // what repeated additions do
    EXPECT_EQ(range.xText(range.lineCount() - 1), "5000");
}

TEST(TableRange, RangesEndAtTheLastXThatDoesNotPassTo)
{
    struct Case {
        const char *from, *to, *step;
        std::vector<std::string> xs;
    };
    const Case cases[] = {
        {"0.1", "0.3", "0.1", {"0.1", "0.2", "0.3"}}, // doubles would end at 0.2
        {"0", "1", "0.3", {"0", "0.3", "0.6", "0.9"}},
        {"1", "-1", "-0.5", {"1", "0.5", "0", "-0.5", "-1"}},
        {"2", "2", "-7", {"2"}},
        {" 1e-2", "0.03 ", "1E-2", {"0.01", "0.02", "0.03"}},
        {"-0.000000000000000001", "0", "0.000000000000000001", {"-0.000000000000000001", "0"}},
        {"-999999999999999999",
         "999999999999999999",
         "999999999999999999",
         {"-999999999999999999", "0", "999999999999999999"}},
        {"1.50", "2.5000", "0.500", {"1.5", "2", "2.5"}},
    };
    // Each case collects every x in order; a range stops at the last x that does not pass To, so 0
    // to 1 by 0.3 ends at 0.9.
    for (const Case &c : cases) {
        const TableRange range = TableRange::read(c.from, c.to, c.step, kNames);
        std::vector<std::string> xs;
        for (std::int64_t i = 0; i < range.lineCount(); ++i)
            xs.push_back(range.xText(i));
        EXPECT_EQ(xs, c.xs) << c.from << " " << c.to << " " << c.step;
    }
}

TEST(TableRange, RangesThatGiveNoTableAreRefused)
{
    struct Case {
        const char *from, *to, *step, *error;
    };
    const Case cases[] = {
        {"0", "1", "0", "Step must not be 0"},
        {"0", "1", "-0.0", "Step must not be 0"},
        {"0", "1", "-0.1", "Step goes the wrong way: from 0 to 1 it must be above 0"},
        {"5", "-5", "1", "Step goes the wrong way: from 5 to -5 it must be below 0"},
        {"0", "10", "0.000001", ""}, // exactly the most lines
        {"0", "10.0000009", "0.000001", ""},
        {"0", "10.000001", "0.000001",
         "The table would have 10000002 lines; at most 10000001 are allowed: a larger Step or a shorter range"},
        {"abc", "1", "1", "From is not a number: 'abc'"},
        {"0", "1,5", "1", "To is not a number: '1,5'"},
        {"0", "1", "", "Step is not a number: ''"},
        {"0", "1", "0x1", "Step is not a number: '0x1'"},
        // Too many digits: which number, and which way, as typed.
        {"1e308", "1", "1", "From is too large: '1e308' (at most 18 digits before the point)"},
        {"1e18", "0", "-1", "From is too large: '1e18' (at most 18 digits before the point)"},
        {"-999999999999999999", "0", "1e17", ""},
        {"0", "1", "1e-19", "Step has too many decimals: '1e-19' (at most 18)"},
        {"0", "0.000000000000000005", "0.000000000000000001", ""},
        {"0", "1.234567890123456789", "1", "To has too many digits: '1.234567890123456789' (at most 18)"},
        {"0", "1.23456789012345678", "1", ""},
        // Each fits alone, but not at the finest decimal of another.
        {"1000", "0", "-0.000000000000001",
         "From '1000' needs 19 digits at the 15 decimals of Step '-0.000000000000001'; at most 18 are allowed"},
        {"0", "1e4", "1.5e-13",
         "To '1e4' needs 19 digits at the 14 decimals of Step '1.5e-13'; at most 18 are allowed"},
    };
    // An empty expected error means `read` succeeded without throwing.
    for (const Case &c : cases)
        EXPECT_EQ(rangeError(c.from, c.to, c.step), c.error) << c.from << " " << c.to << " " << c.step;
    // 10 / 0.000001 is 10,000,000 steps: one line more than that is the limit itself.
    EXPECT_EQ(TableRange::read("0", "9.999999", "0.000001", kNames).lineCount(), kMaxTableLines - 1);
}
