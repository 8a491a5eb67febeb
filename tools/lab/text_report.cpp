/*
 * Prints a title line, a header row and one aligned row per level. The star counts and the win
 * interval are first formatted into strings of their own, so that each can be padded as a single
 * column.
 */
#include "tools/lab/text_report.h"

#include <cstdio>
#include <string>

#include "tools/lab/mode_labels.h"

namespace orbelune::lab {

namespace {

template <class... Args>
std::string format(const char* f, Args... args) {
    // Text past 255 characters is cut off, which bounds the length of a row.
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, f, args...);
    return buffer;
}

}  // namespace

void write_text_report(std::ostream& out, const RunReport& report) {
    out << "Orbelune level lab: policy " << policy_name(report.policy) << ", seed " << report.seed
        << ", " << report.games_per_level << " games per level\n\n";
    // The column widths repeat those of the row format below, so change both together.
    out << format("%5s  %-10s %5s  %6s  %-13s  %8s %8s %8s %8s  %-19s %5s  %s\n", "level", "mode",
                  "games", "win%", "95% interval", "mean", "q1", "median", "q3", "stars 0/1/2/3",
                  "stars", "mean used");
    for (const LevelSummary& s : report.levels) {
        const std::string mode(mode_class_name(s.mode));
        const std::string stars =
            format("%d/%d/%d/%d", s.stars[0], s.stars[1], s.stars[2], s.stars[3]);
        // An interval of 0.4 to 0.6 gives " 40.0- 60.0", 11 characters in a column of 13.
        const std::string interval =
            format("%5.1f-%5.1f", 100 * s.win_interval.low, 100 * s.win_interval.high);
        std::string line = format(
            "%5d  %-10s %5d  %6.1f  %-13s  %8.1f %8.1f %8.1f %8.1f  %-19s %5.2f  %.1f %s", s.level,
            mode.c_str(), s.games, 100 * s.win_rate, interval.c_str(), s.mean_score,
            s.score_quartiles.q1, s.score_quartiles.median, s.score_quartiles.q3, stars.c_str(),
            s.mean_stars, s.mean_effort, s.effort_in_clock_steps ? "clock steps" : "moves");
        // Added after the last column, so the note shifts nothing.
        if (s.undecided > 0)
            line += format("  (%d undecided)", s.undecided);
        out << line << "\n";
    }
}

}  // namespace orbelune::lab
