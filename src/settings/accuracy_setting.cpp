#include "settings/accuracy_setting.h"

#include "common/failure.h"
#include "common/number_text.h"
#include "settings/mdl_main.h"

#include <string>

namespace kurvo::settings {

void applyAccuracySetting(FixedPoint &stepSize)
{
    const std::string accuracy = Read_Ini(kSettingsFileName, kAccuracySection, kAccuracyKey, kAccuracyDefault);
    if (accuracy == "1")
        stepSize = FixedPoint::fromDouble(0.1);
    else if (accuracy == "2")
        stepSize = FixedPoint::fromDouble(0.01);
    else if (accuracy == "3")
        stepSize = FixedPoint::fromDouble(0.001);
    else if (stepSize == FixedPoint())
        stepSize = FixedPoint::fromDouble(0.001);
}

int accuracyOption(std::string_view stored, std::string_view decimalSeparator)
{
    constexpr int kDefaultOption = 3;
    try {
        const int option = textToInt16(stored, decimalSeparator);
        return (option >= 1 && option <= 3) ? option : kDefaultOption;
    } catch (const Failure &) {
        return kDefaultOption;
    }
}

} // namespace kurvo::settings
