#include "engine/io/decimal.h"

#include <locale.h>
#include <stdlib.h>

#include <cmath>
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

    // The C locale reads '.' as the decimal point whatever the process's locale says. (Not a
    // string stream: its locale machinery is a sixth of the browser build.)
    const locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
    if (!c_locale)
        return std::nullopt;
    const std::string copy(text);
    char* end = nullptr;
    const double value = strtod_l(copy.c_str(), &end, c_locale);
    freelocale(c_locale);
    if (end != copy.c_str() + copy.size() || !std::isfinite(value) || (value == 0 && nonzero))
        return std::nullopt;
    return value;
}

}  // namespace engine
