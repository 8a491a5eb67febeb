/*
 * Draws a run as one SVG picture with a column per level: win rates and their intervals above,
 * mean stars below, then a legend. write_svg_plot settles the frame and the legend's size first,
 * because the opening tag needs the full height. It then writes from back to front, since SVG
 * paints later elements over earlier ones. Both panels take their positions from the same Frame,
 * which keeps a level's marks in line.
 */
#include "tools/lab/svg_plot.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/lab/mode_labels.h"

namespace orbelune::lab {

namespace {

// Runs snprintf once to measure and once to fill. The + 1 makes room for the closing null, which
// lands on the string's own terminator. Arguments pass through C varargs, so their types must
// match the conversions and strings must come as c_str(). A failed measurement gives an empty
// text.
template <class... Args>
std::string format(const char* f, Args... args) {
    const int size = std::snprintf(nullptr, 0, f, args...);
    std::string text(size_t(std::max(size, 0)), '\0');
    std::snprintf(text.data(), text.size() + 1, f, args...);
    return text;
}

// Columns of levels without a decided game: light enough to read the grid through.
constexpr const char* no_result_colour = "#e4e4e4";

// The picture's frame, in pixels.
struct Frame {
    double left = 64;
    double right;  // x of the plot area's right edge
    double win_top = 92;
    double win_height = 260;
    double stars_top = 412;
    double stars_height = 140;
    // Like right, this has no default: both depend on the number of levels and must be set before
    // the frame is used.
    double slot;  // width of one level's column

    // The middle of column i. With 100 levels a slot is 11 wide, so the first centre is at 69.5
    // and the last at 1158.5.
    double x(size_t i) const { return left + (double(i) + 0.5) * slot; }
    // SVG's y grows downwards, hence 1 - rate: a rate of 1 lies at 92, 0.5 at 222 and 0 at 352.
    double win_y(double rate) const { return win_top + win_height * (1 - rate); }
    double stars_y(double stars) const { return stars_top + stars_height * (1 - stars / 3); }
    double bottom() const { return stars_top + stars_height; }
};

// Draws lines + 1 rules from the bottom up, so labels needs at least that many entries, lowest
// first. For the win rates, k = 1 falls at 92 + 260 * 0.75 = 287 and is labelled 25 %. Labels and
// title enter the markup unchanged, so they must hold no characters that need escaping.
void axis_grid(std::ostream& out, const Frame& f, double top, double height, int lines,
               const std::vector<std::string>& labels, const char* title) {
    for (int k = 0; k <= lines; ++k) {
        const double y = top + height * (1 - double(k) / lines);
        out << format(R"(<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="%s"/>)", f.left, y,
                      f.right, y, k == 0 ? "#555" : "#ddd")
            << '\n';
        out << format(R"(<text x="%.1f" y="%.1f" text-anchor="end" font-size="11">%s</text>)",
                      f.left - 6, y + 4, labels[size_t(k)].c_str())
            << '\n';
    }
    out << format(R"(<text x="%.1f" y="%.1f" font-size="13" font-weight="bold">%s</text>)", f.left,
                  top - 12, title)
        << '\n';
}

}  // namespace

// Where an objective has both a moves and a clock mode, the two share a hue and the clock mode has
// the lighter tint.
const char* mode_colour(Mode mode) {
    switch (mode) {
        case Mode::gameplay4:
            return "#1f5fa8";
        case Mode::gameplay9:
            return "#74a9e0";
        case Mode::gameplay1:
            return "#d86f00";
        case Mode::gameplay11:
            return "#f5b266";
        case Mode::gameplay2:
            return "#2e8b3a";
        case Mode::gameplay10:
            return "#8fce7f";
        case Mode::gameplay3:
            return "#c2263a";
        case Mode::gameplay8:
            return "#f08a9a";
        case Mode::gameplay6:
            return "#7b4fa8";
        case Mode::gameplay7:
            return "#6b4a2b";
    }
    return "#000000";
}

void write_svg_plot(std::ostream& out, const RunReport& report) {
    const std::vector<LevelSummary>& levels = report.levels;
    // Counts an empty report as one column, which keeps the slot width finite.
    const size_t n = std::max<size_t>(levels.size(), 1);
    Frame f;
    // Up to 58 levels share 640 pixels; from 59 on each level gets 11 and the picture grows wider.
    const double plot_width = std::max(640.0, 11.0 * double(n));
    f.right = f.left + plot_width;
    f.slot = plot_width / double(n);
    const double width = f.right + 24;

    // The legend lists the modes with marks, then the shading when a level has no result.
    std::vector<Mode> shown;
    bool any_missing = false;
    for (Mode m : all_modes)
        if (std::any_of(levels.begin(), levels.end(),
                        [&](const LevelSummary& s) { return s.mode == m && s.games > 0; }))
            shown.push_back(m);
    for (const LevelSummary& s : levels)
        any_missing |= s.games == 0;
    const size_t legend_items = shown.size() + (any_missing ? 1 : 0);
    constexpr size_t per_row = 4;
    const double legend_top = f.bottom() + 48;
    // The division rounds up to whole rows: ten modes and the shading make 11 items, (11 + 3) / 4
    // = 3 rows and 66 pixels.
    const double height = legend_top + 22.0 * double((legend_items + per_row - 1) / per_row) + 8;

    out << format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="%.0f" height="%.0f" )"
                  R"(viewBox="0 0 %.0f %.0f" font-family="sans-serif">)",
                  width, height, width, height)
        << '\n';
    out << format(R"(<rect width="%.0f" height="%.0f" fill="white"/>)", width, height) << '\n';
    out << format(R"(<text x="%.1f" y="26" font-size="18" font-weight="bold">)"
                  R"(Orbelune difficulty curve</text>)",
                  f.left)
        << '\n';
    // The policy name is copied into a string because a string_view promises no closing null. The
    // seed is cast because %llu wants exactly unsigned long long, which uint64_t is not on every
    // platform.
    out << format(R"(<text x="%.1f" y="46" font-size="12" fill="#444">policy %s, %d games )"
                  R"~(per level, seed %llu; bars: 95 %% Wilson interval of the win rate</text>)~",
                  f.left, std::string(policy_name(report.policy)).c_str(), report.games_per_level,
                  static_cast<unsigned long long>(report.seed))
        << '\n';

    // Shaded columns first, so the grid and the marks stay readable over them.
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i].games == 0)
            out << format(R"(<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" )"
                          R"(fill="%s"><title>level %d (%s): no game decided)"
                          R"(</title></rect>)",
                          f.x(i) - f.slot / 2, f.win_top, f.slot, f.bottom() - f.win_top,
                          no_result_colour, levels[i].level,
                          std::string(mode_class_name(levels[i].mode)).c_str())
                << '\n';

    axis_grid(out, f, f.win_top, f.win_height, 4, {"0 %", "25 %", "50 %", "75 %", "100 %"},
              "win rate");
    axis_grid(out, f, f.stars_top, f.stars_height, 3, {"0", "1", "2", "3"}, "mean stars");

    // One thin line per mode through its levels' win rates: how each mode's levels climb.
    for (Mode m : shown) {
        std::string path;
        for (size_t i = 0; i < levels.size(); ++i) {
            // Skipped levels leave no gap: the line runs straight from the decided level before to
            // the one after. A mode is in shown only if it has a decided level, so the path is
            // never empty.
            if (levels[i].mode != m || levels[i].games == 0)
                continue;
            path += format("%s%.1f %.1f ", path.empty() ? "M" : "L", f.x(i),
                           f.win_y(levels[i].win_rate));
        }
        out << format(R"(<path d="%s" fill="none" stroke="%s" stroke-width="1.2" )"
                      R"(stroke-opacity="0.55"/>)",
                      path.c_str(), mode_colour(m))
            << '\n';
    }

    // Marks scale with the column between fixed limits. A slot of 11 gives 3.3 for both, while a
    // single level's slot of 640 is held to 4 and 5.
    const double bar = std::clamp(f.slot * 0.3, 1.5, 4.0);
    const double dot = std::clamp(f.slot * 0.3, 2.5, 5.0);
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelSummary& s = levels[i];
        if (s.games == 0)
            continue;
        const char* colour = mode_colour(s.mode);
        const std::string mode(mode_class_name(s.mode));
        const std::string tip =
            format("level %d (%s): won %d of %d, %.0f %% [%.0f-%.0f], mean stars %.2f", s.level,
                   mode.c_str(), s.wins, s.games, 100 * s.win_rate, 100 * s.win_interval.low,
                   100 * s.win_interval.high, s.mean_stars);
        // The title inside the group lets a viewer show the same tip over the interval, the dot
        // and the stars bar.
        out << format(R"(<g><title>%s</title>)", tip.c_str());
        out << format(R"(<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="%s" )"
                      R"(stroke-width="%.1f"/>)",
                      f.x(i), f.win_y(s.win_interval.low), f.x(i), f.win_y(s.win_interval.high),
                      colour, bar);
        out << format(R"(<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" stroke="#222" )"
                      R"(stroke-width="0.7"/>)",
                      f.x(i), f.win_y(s.win_rate), dot, colour);
        // The bar hangs from its top edge down to the axis: a mean of 1.5 stars starts at 482 and
        // is 70 high, and a mean of 0 has no height.
        const double top = f.stars_y(s.mean_stars);
        out << format(R"(<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="%s" )"
                      R"(stroke="#222" stroke-width="0.4"/>)",
                      f.x(i) - f.slot * 0.35, top, f.slot * 0.7, f.bottom() - top, colour);
        out << "</g>\n";
    }

    // Level numbers under the columns, thinned out so they never run into each other.
    size_t step = 1;
    // Takes the smallest step that puts labels at least 26 pixels apart. At 11 pixels per slot,
    // steps 1 and 2 give 11 and 22, so 5 is chosen with 55.
    for (size_t s : {1, 2, 5, 10, 20, 50})
        if (f.slot * double(s) >= 26) {
            step = s;
            break;
        }
    // Thinning goes by position in the list, not by level number: with step 5, levels 1 to 100 are
    // labelled 1, 6, 11 and so on.
    for (size_t i = 0; i < levels.size(); ++i)
        if (i % step == 0 || step == 1)
            out << format(R"(<text x="%.1f" y="%.1f" text-anchor="middle" font-size="10">%d)"
                          R"(</text>)",
                          f.x(i), f.bottom() + 14, levels[i].level)
                << '\n';
    out << format(R"(<text x="%.1f" y="%.1f" text-anchor="middle" font-size="12">level</text>)",
                  (f.left + f.right) / 2, f.bottom() + 32)
        << '\n';

    const double item_width = (f.right - f.left) / double(per_row);
    // Items fill each row from left to right, so item 5 is second in the second row. The shading
    // entry, if there is one, has index shown.size() and comes last.
    for (size_t k = 0; k < legend_items; ++k) {
        const double x = f.left + item_width * double(k % per_row);
        const double y = legend_top + 22.0 * double(k / per_row);
        std::string fill;
        std::string label;
        if (k < shown.size()) {
            fill = mode_colour(shown[k]);
            label =
                std::string(mode_class_name(shown[k])) + ": " + std::string(mode_summary(shown[k]));
        } else {
            fill = no_result_colour;
            label = "no game decided";
        }
        out << format(R"(<rect x="%.1f" y="%.1f" width="14" height="14" fill="%s" )"
                      R"(stroke="#444" stroke-width="0.5"/>)",
                      x, y - 11, fill.c_str());
        out << format(R"(<text x="%.1f" y="%.1f" font-size="12">%s</text>)", x + 20, y,
                      label.c_str())
            << '\n';
    }
    out << "</svg>\n";
}

}  // namespace orbelune::lab
