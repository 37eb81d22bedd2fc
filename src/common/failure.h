#pragma once

#include <stdexcept>
#include <string>

namespace kurvo {

// A run-time failure of a step. The message is the description the user is shown,
// in the words of the operation that failed ("Type mismatch", "Overflow", ...).
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char *kTypeMismatch = "Type mismatch";
inline constexpr const char *kOverflow = "Overflow";

} // namespace kurvo
