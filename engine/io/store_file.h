// The text of the key-value store file: a header line, then one key=value per line.
// Pure functions, so the reader can be tested and fuzzed without touching the disk.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace engine {

using StoreValues = std::map<std::string, int32_t, std::less<>>;

inline constexpr std::string_view store_header = "orbelune-store 1";

// A key is non-empty and made of printable bytes (UTF-8 allowed) other than '='.
bool is_valid_store_key(std::string_view key);

struct StoreText {
    StoreValues values;  // every readable line
    bool damaged = false;
    std::string problem;  // the first problem found, with its line number
};

// Reads a file's text. A bad header, a line that is not key=value, a value outside
// 32 bits, a repeated key or a last line without its newline (a cut file) mark it damaged;
// the other lines are still read.
StoreText parse_store_text(std::string_view text);

// The file text for `values`, keys in sorted order, every line ending in '\n'.
std::string format_store_text(const StoreValues& values);

}  // namespace engine
