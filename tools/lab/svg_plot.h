// The difficulty curve as one SVG picture: win rate with its 95 % interval above, mean stars
// below, one column per chosen level, each coloured by its mode, with a legend. Columns of
// levels without a decided game are shaded grey, so no level silently goes missing.
#pragma once

#include <ostream>

#include "tools/lab/run_report.h"

namespace orbelune::lab {

void write_svg_plot(std::ostream& out, const RunReport& report);

// The colour of a mode's marks ("#rrggbb"): each objective one hue, darker with moves and
// lighter against the clock.
const char* mode_colour(Mode mode);

}  // namespace orbelune::lab
