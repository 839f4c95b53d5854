// Failures inside the frame or a computing routine travel as this exception,
// carrying the exact text the user sees; the gateway raises it to the host once.
#pragma once

#include <stdexcept>
#include <string>

namespace rw {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

inline constexpr const char* kNotAField = "Input field is not a Raywright field.";
inline constexpr const char* kNotRealScalar = "Input must be real scalar.";
inline constexpr const char* kNotEnoughMemory = "Not enough memory.";

}  // namespace rw
