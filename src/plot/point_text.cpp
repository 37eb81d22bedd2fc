#include "plot/point_text.h"

#include "common/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kurvo::plot {

namespace {

// A finite, nonzero double as the decimal its shortest text gives: digits d1 d2 ... and the
// exponent of d1 (1234.5 is "12345" and 3). The binary noise beyond that text is no digit:
// an error of 1e-12 rounds up to itself, not to 1.1e-12.
struct Decimal {
    double number = 0;
    bool negative = false;
    std::string digits;
    int exponent = 0;

    explicit Decimal(double value) : number(value)
    {
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
        const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
        const std::size_t e = text.find('e');
        for (const char c : text.substr(0, e))
            if (c >= '0' && c <= '9')
                digits += c;
        negative = value < 0;
        std::string_view power = text.substr(e + 1);
        if (power.front() == '+')
            power.remove_prefix(1);
        std::from_chars(power.data(), power.data() + power.size(), exponent);
    }

    // Kept to the decimal place 10^place, halves away from zero, or up in size when `up` and
    // any digit dropped is not zero; the number it then is, or the number as it was where
    // that is beyond a double (rounded up past the largest one).
    double keptTo(int place, bool up) const
    {
        const int keep = exponent - place + 1;
        if (keep >= static_cast<int>(digits.size()))
            return value(digits, exponent);
        const std::string_view dropped = keep < 0 ? std::string_view(digits) : std::string_view(digits).substr(keep);
        const bool more = up ? dropped.find_first_not_of('0') != std::string_view::npos
                             : keep >= 0 && dropped[0] >= '5';
        std::string kept = digits.substr(0, static_cast<std::size_t>(std::max(keep, 0)));
        if (!more)
            return kept.empty() ? 0.0 : value(kept, exponent);
        // One unit more at the place, carried.
        int last = static_cast<int>(kept.size()) - 1;
        while (last >= 0 && kept[static_cast<std::size_t>(last)] == '9')
            kept[static_cast<std::size_t>(last--)] = '0';
        if (last < 0) // nothing kept, or all nines: a one before them
            return value("1", std::max(place, exponent + 1));
        ++kept[static_cast<std::size_t>(last)];
        return value(kept, exponent);
    }

private:
    double value(const std::string &kept, int firstExponent) const
    {
        const std::string text = (negative ? "-0." : "0.") + kept + "e" + std::to_string(firstExponent + 1);
        double result = 0;
        const auto read = std::from_chars(text.data(), text.data() + text.size(), result);
        return read.ec == std::errc() ? result : number;
    }
};

void appendWithSeparator(std::string &out, double value, std::string_view decimalSeparator)
{
    const std::size_t start = out.size();
    appendRoundTripText(out, value);
    if (const std::size_t point = out.find('.', start); point != std::string::npos)
        out.replace(point, 1, decimalSeparator);
}

bool usable(double error)
{
    return std::isfinite(error) && error > 0;
}

} // namespace

void appendRightDigits(std::string &out, double value, double error, std::string_view decimalSeparator)
{
    if (value != 0 && std::isfinite(value) && usable(error))
        value = Decimal(value).keptTo(Decimal(error).exponent, false);
    appendWithSeparator(out, value, decimalSeparator);
}

ValueWithErrorText valueWithErrorText(double value, double error, std::string_view decimalSeparator)
{
    ValueWithErrorText text;
    if (usable(error)) {
        const Decimal exact(error);
        const int place = exact.exponent - (exact.digits[0] == '1' ? 1 : 0);
        error = exact.keptTo(place, true);
        // The value ends where the error's text does: 1.0e-12 is "1e-12", and 9.3e-12 rounds up
        // to "1e-11".
        const Decimal rounded(error);
        if (value != 0 && std::isfinite(value))
            value = Decimal(value).keptTo(rounded.exponent - static_cast<int>(rounded.digits.size()) + 1, false);
    }
    appendWithSeparator(text.value, value, decimalSeparator);
    appendWithSeparator(text.error, error, decimalSeparator);
    return text;
}

} // namespace kurvo::plot
