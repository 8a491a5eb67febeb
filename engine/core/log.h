// The engine's debug log: printf-style lines sent to a sink (standard error by default).
// Tests install a capturing sink; the game writes through the log it is given.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Log {
  public:
    using Sink = std::function<void(std::string_view line)>;

    Log();
    void set_sink(Sink sink) { sink_ = std::move(sink); }
    // Debug lines are for developers: a program for players may leave them out.
    void show_debug(bool on) { show_debug_ = on; }

    // A debug line, formatted like printf.
    void debug(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // "warning: ..." and "error: ..." lines, for problems the player never sees.
    void warning(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void error(const char* format, ...) __attribute__((format(printf, 2, 3)));

    void write(std::string_view line) const { sink_(line); }

  private:
    Sink sink_;
    bool show_debug_ = true;
};

}  // namespace engine
