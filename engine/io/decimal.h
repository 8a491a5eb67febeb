// Decimal numbers as the data files write them ("12", "-0.5", "1e3"), read the same way in
// every locale and on every standard library (some lack floating-point std::from_chars).
#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The whole of `text` as one decimal number: an optional '-', digits with an optional
// fraction, an optional exponent. No spaces, no '+', no hex, no inf or nan. Nothing when the
// text is not such a number or its value lies beyond a double (overflow or underflow to 0).
std::optional<double> parse_decimal(std::string_view text);

}  // namespace engine
