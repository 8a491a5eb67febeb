#include "engine/io/decimal.h"

#include <cmath>
#include <locale>
#include <sstream>
#include <string>

namespace engine {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<double> parse_decimal(std::string_view text) {
    // Check the form first: the stream below would also take a prefix, a '+' or spaces.
    size_t at = 0;
    if (at < text.size() && text[at] == '-')
        ++at;
    bool digits = false, nonzero = false;
    for (; at < text.size() && is_digit(text[at]); ++at)
        digits = true, nonzero = nonzero || text[at] != '0';
    if (at < text.size() && text[at] == '.')
        for (++at; at < text.size() && is_digit(text[at]); ++at)
            digits = true, nonzero = nonzero || text[at] != '0';
    if (!digits)
        return std::nullopt;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            ++at;
        const size_t exponent_start = at;
        while (at < text.size() && is_digit(text[at]))
            ++at;
        if (at == exponent_start)
            return std::nullopt;
    }
    if (at != text.size())
        return std::nullopt;

    // The classic locale reads '.' as the decimal point whatever the process's locale says.
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    if (in.fail() || !std::isfinite(value) || (value == 0 && nonzero))
        return std::nullopt;
    return value;
}

}  // namespace engine
