#pragma once

#include "common/fixed_point.h"

#include <string_view>

namespace kurvo::settings {

// Where the accuracy setting is kept: "1", "2" or "3", from fast to accurate.
inline constexpr std::string_view kSettingsFileName = "kurvo.ini";
inline constexpr std::string_view kAccuracySection = "GRAPH DRAWING";
inline constexpr std::string_view kAccuracyKey = "Accuracy";
inline constexpr std::string_view kAccuracyDefault = "3";

// The sampling step of an accuracy option: 0.1, 0.01 or 0.001 for 1, 2 or 3
// (std::out_of_range for any other).
FixedPoint accuracyStep(int option);

// The heart of the main window's Update_Settings: reads the accuracy anew and sets the
// sampling step to 0.1, 0.01 or 0.001 for exactly "1", "2" or "3". Any other text leaves the
// step as it was, except a step still 0 (the first reading of a run), which becomes 0.001
// so that drawing always advances.
void applyAccuracySetting(FixedPoint &stepSize);

// The option of the speed/accuracy dialog for a stored text: the text as a 16-bit integer
// (read with the decimal separator, halves to even) when that is 1, 2 or 3; otherwise 3,
// the option of the default step.
int accuracyOption(std::string_view stored, std::string_view decimalSeparator);

} // namespace kurvo::settings
