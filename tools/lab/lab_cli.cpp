/*
 * Carries a command line through parsing, the run and the output, and turns the result into an
 * exit status. A bad option or a request for help returns before any game is played. Otherwise one
 * report feeds the text output and whichever files were asked for.
 */
#include "tools/lab/lab_cli.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "tools/lab/lab_run.h"
#include "tools/lab/progress_meter.h"
#include "tools/lab/svg_plot.h"
#include "tools/lab/table_files.h"
#include "tools/lab/text_report.h"

namespace orbelune::lab {

namespace {

bool write_file(const std::string& path, std::ostream& err,
                const std::function<void(std::ostream&)>& write) {
    // An empty path means the file was not asked for, which counts as success.
    if (path.empty())
        return true;
    std::ofstream file(path, std::ios::binary);
    if (file)
        write(file);
    // Closing flushes the buffer, so the test below also catches a write that fails only at the
    // end, such as on a full disk.
    file.close();
    if (!file) {
        err << "orbelune-lab: cannot write '" << path << "'\n";
        return false;
    }
    return true;
}

}  // namespace

int run_cli(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err,
            std::FILE* progress) {
    const ParsedOptions parsed = parse_options(args);
    if (!parsed.ok()) {
        err << "orbelune-lab: " << parsed.error << "\nTry 'orbelune-lab --help'.\n";
        return exit_usage;
    }
    const Options& options = parsed.options;
    if (options.help) {
        out << usage_text();
        return exit_ok;
    }

    const int total = int(options.levels.size()) * options.games;
    ProgressMeter meter = ProgressMeter::for_terminal(total, progress);
    const RunResult result = run_lab(options, [&](int done, int) { meter.update(done); });
    meter.finish();

    write_text_report(out, result.report);
    bool written = true;
    // The &= does not short-circuit, so a failed file does not stop the later ones from being
    // written.
    written &=
        write_file(options.csv_file, err, [&](std::ostream& o) { write_csv(o, result.report); });
    written &=
        write_file(options.json_file, err, [&](std::ostream& o) { write_json(o, result.report); });
    written &= write_file(options.plot_file, err,
                          [&](std::ostream& o) { write_svg_plot(o, result.report); });

    // For example, 200 games in 10 s on 4 threads give 20.0 games/s and 5.0 per thread.
    const double rate = result.seconds > 0 ? double(total) / result.seconds : 0;
    char timing[160];
    std::snprintf(timing, sizeof timing,
                  "orbelune-lab: %d games in %.1f s on %d threads (%.1f games/s, %.1f per "
                  "thread)\n",
                  total, result.seconds, result.threads, rate, rate / result.threads);
    err << timing;
    return written ? exit_ok : exit_write_failed;
}

}  // namespace orbelune::lab
