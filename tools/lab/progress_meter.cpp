/*
 * Redraws one line in place by starting each print with a carriage return, and blanks it at the
 * end; a disabled meter prints nothing.
 */
#include "tools/lab/progress_meter.h"

#include <unistd.h>

#include <algorithm>

namespace orbelune::lab {

// The total is raised to at least 1 because update divides by it, and a null stream switches
// drawing off.
ProgressMeter::ProgressMeter(int total, std::FILE* out, bool enabled)
    : total_(std::max(total, 1)),
      out_(out),
      enabled_(enabled && out),
      start_(std::chrono::steady_clock::now()) {}

ProgressMeter ProgressMeter::for_terminal(int total, std::FILE* out) {
    return ProgressMeter(total, out, out && isatty(fileno(out)));
}

void ProgressMeter::update(int done) {
    if (!enabled_)
        return;
    constexpr int width = 40;
    // For 20 of 80 games this is 20 * 40 / 80 = 10 filled cells.
    const int filled = std::clamp(done * width / total_, 0, width);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    char bar[width + 1];
    for (int i = 0; i < width; ++i)
        bar[i] = i < filled ? '#' : '.';
    bar[width] = 0;
    std::fprintf(out_, "\r[%s] %d/%d games, %.0f s", bar, done, total_, seconds);
    std::fflush(out_);
    drawn_ = true;
}

void ProgressMeter::finish() {
    if (!enabled_ || !drawn_)
        return;
    std::fprintf(out_, "\r%*s\r", 80, "");
    std::fflush(out_);
    drawn_ = false;
}

}  // namespace orbelune::lab
