// The per-level table as files for spreadsheets and scripts: CSV with one header line, and
// JSON with the run's settings beside the levels.
#pragma once

#include <ostream>

#include "tools/lab/run_report.h"

namespace orbelune::lab {

void write_csv(std::ostream& out, const RunReport& report);
void write_json(std::ostream& out, const RunReport& report);

}  // namespace orbelune::lab
