#include "plot/scale_box.h"

#include "common/failure.h"
#include "common/number_text.h"

#include <optional>

namespace kurvo::plot {

namespace {

constexpr int kMinScale = 1;
constexpr int kMaxScale = 100;

// The whole-number value of an acceptable text; none for text that is no number, whose
// value does not fit 16 bits or lies outside 1 to 100.
std::optional<std::int16_t> acceptedValue(const QString &text, std::string_view decimalSeparator)
{
    try {
        const std::int16_t value = textToInt16(text.toStdString(), decimalSeparator);
        if (value >= kMinScale && value <= kMaxScale)
            return value;
    } catch (const Failure &) {
    }
    return std::nullopt;
}

} // namespace

void setStartScale(PlotState &state)
{
    state.LastScale = QStringLiteral("10");
    state.OldScale = 10;
}

QStringList scaleItems(PlotState &state)
{
    QStringList items;
    state.ScaleItem = 0;
    while (state.ScaleItem < 100) {
        ++state.ScaleItem;
        items << QString::number(state.ScaleItem);
    }
    return items;
}

ScaleCheck Check_Scale(PlotState &state, const QString &typed, std::string_view decimalSeparator)
{
    ScaleCheck check;
    const std::optional<std::int16_t> value = acceptedValue(typed, decimalSeparator);
    check.rejected = !value;
    // After a rejection the value is that of the last accepted text, which comes back.
    check.value = value ? *value : textToInt16(state.LastScale.toStdString(), decimalSeparator);
    check.shown = QString::fromStdString(int16ToText(check.value));
    check.showHint = state.OldScale != check.value;
    state.LastScale = check.shown;
    state.OldScale = check.value;
    return check;
}

QString zoomedScaleText(const PlotState &state, int step)
{
    return QString::number(state.OldScale + step);
}

} // namespace kurvo::plot
