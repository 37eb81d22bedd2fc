/*
 * Maps the stored accuracy text to a drawing step and to a dialog option. Both read the same key,
 * but only accuracyOption reads the text as a number.
 */
#include "settings/accuracy_setting.h"

#include "common/failure.h"
#include "common/number_text.h"
#include "settings/mdl_main.h"

#include <array>
#include <string>

namespace kurvo::settings {

FixedPoint accuracyStep(int option)
{
    constexpr std::array<double, 3> kSteps = {0.1, 0.01, 0.001};
    // Option 1 picks index 0, so 0.1, and option 3 picks 0.001. An option outside 1 to 3 makes
    // at() throw.
    return FixedPoint::fromDouble(kSteps.at(static_cast<std::size_t>(option - 1)));
}

void applyAccuracySetting(FixedPoint &stepSize)
{
    const std::string accuracy = Read_Ini(kSettingsFileName, kAccuracySection, kAccuracyKey, kAccuracyDefault);
    // Only the exact texts count: "02" or "2.0" leave the step as it was.
    if (accuracy == "1")
        stepSize = accuracyStep(1);
    else if (accuracy == "2")
        stepSize = accuracyStep(2);
    else if (accuracy == "3")
        stepSize = accuracyStep(3);
    else if (stepSize == FixedPoint())
        stepSize = accuracyStep(3);
}

int accuracyOption(std::string_view stored, std::string_view decimalSeparator)
{
    constexpr int kDefaultOption = 3;
    try {
        const int option = textToInt16(stored, decimalSeparator);
        // A number outside 1 to 3, such as 0 or 7, falls back to the default just as unreadable
        // text does.
        return (option >= 1 && option <= 3) ? option : kDefaultOption;
    } catch (const Failure &) {
        return kDefaultOption;
    }
}

} // namespace kurvo::settings
