/*
 * Converts between the store's text and a sorted map of 32-bit values. The reader goes line by
 * line and keeps what it can: a bad line marks the result damaged and is skipped, and the caller
 * gets the good values together with the first problem. The writer produces the form the reader
 * expects, header first.
 */
#include "engine/io/store_file.h"

#include <charconv>

namespace engine {

bool is_valid_store_key(std::string_view key) {
    if (key.empty())
        return false;
    for (const char c : key) {
        // Plain char may be signed, which would make UTF-8 bytes negative and fail the test for
        // control characters.
        const auto byte = uint8_t(c);
        if (byte < 0x20 || byte == 0x7f || c == '=')
            return false;
    }
    return true;
}

StoreText parse_store_text(std::string_view text) {
    StoreText result;
    auto damage = [&](int line, const std::string& what) {
        // Later problems leave the text alone, so the message names the first one.
        if (!result.damaged)
            result.problem = "line " + std::to_string(line) + ": " + what;
        result.damaged = true;
    };
    size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const bool cut = end == std::string_view::npos;
        if (cut)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        // The writer always ends the file with a newline, so a last line without one was
        // cut short: its value may have lost digits, so it is not trusted.
        if (cut) {
            damage(number, "cut short");
            break;
        }
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);  // edited on Windows
        if (number == 1) {
            if (line != store_header)
                damage(number, "not an orbelune-store 1 header");
            // A file without any header may still be a list of keys worth keeping.
            if (line.find('=') == std::string_view::npos)
                continue;
        }
        // Splits at the first '='; a second one lands in the value and makes it a bad number.
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            damage(number, "not key=value");
            continue;
        }
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        if (!is_valid_store_key(key)) {
            damage(number, "bad key");
            continue;
        }
        int32_t parsed = 0;
        const char* value_end = value.data() + value.size();
        const auto [ptr, ec] = std::from_chars(value.data(), value_end, parsed);
        // The number must fill the whole value: "12x" stops early and is refused, and so are " 12"
        // and "+12", which from_chars does not accept.
        if (value.empty() || ec != std::errc() || ptr != value_end) {
            damage(number,
                   ec == std::errc::result_out_of_range ? "value out of range" : "bad value");
            continue;
        }
        // The later value wins: a=1 and then a=2 leaves 2, marked as damaged.
        if (!result.values.insert_or_assign(std::string(key), parsed).second) {
            damage(number, "key repeated");
        }
    }
    // With no text the loop does not run, so the missing header is reported here.
    if (number == 0)
        damage(1, "empty file");
    return result;
}

std::string format_store_text(const StoreValues& values) {
    std::string text(store_header);
    text += '\n';
    for (const auto& [key, value] : values) {
        text += key;
        text += '=';
        text += std::to_string(value);
        text += '\n';
    }
    return text;
}

}  // namespace engine
