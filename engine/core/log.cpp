/*
 * Formats printf-style arguments into one line and passes it to the sink; debug lines can be
 * switched off and are then dropped before formatting.
 */
#include "engine/core/log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace engine {

namespace {

std::string vformat(const char* format, va_list args) {
    // The measuring pass uses up its argument list, so it gets a copy and `args` stays fresh for
    // the second pass.
    va_list copy;
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (size <= 0)
        return {};
    // One byte more for the terminating zero: "abc" measures 3 and needs 4, or its last character
    // would be cut.
    std::vector<char> buffer(static_cast<size_t>(size) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<size_t>(size));
}

}  // namespace

Log::Log()
    : sink_([](std::string_view line) {
          std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
      }) {}

void Log::debug(const char* format, ...) {
    if (!show_debug_)
        return;
    va_list args;
    va_start(args, format);
    const std::string line = vformat(format, args);
    va_end(args);
    sink_(line);
}

void Log::warning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string line = "warning: " + vformat(format, args);
    va_end(args);
    sink_(line);
}

void Log::error(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string line = "error: " + vformat(format, args);
    va_end(args);
    sink_(line);
}

}  // namespace engine
