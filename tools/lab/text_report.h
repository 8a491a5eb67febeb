// The per-level table printed on standard output: fixed-width, and exactly the same for the
// same seed, so two runs can be compared with diff.
#pragma once

#include <ostream>

#include "tools/lab/run_report.h"

namespace orbelune::lab {

void write_text_report(std::ostream& out, const RunReport& report);

}  // namespace orbelune::lab
