/*
 * Turns the argument list into an options record, starting from the defaults and going left to
 * right, so a repeated option keeps its last value. parse_options splits an argument into name and
 * value and checks the name, then apply validates the value and stores it. The first error ends
 * the parsing. Options applied before it stay in the returned record, so a caller has to look at
 * the error before using them.
 */
#include "tools/lab/options.h"

#include <charconv>
#include <optional>

#include "tools/lab/level_set.h"

namespace orbelune::lab {

namespace {

// The whole text must be one number that fits Int. from_chars skips no blanks and takes no plus
// sign, and the check against the end refuses leftovers, so both " 12" and "12x" give nothing.
template <class Int>
std::optional<Int> parse_number(std::string_view text) {
    Int value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

std::vector<int> all_levels() {
    std::vector<int> levels;
    for (int level = first_level; level <= last_level; ++level)
        levels.push_back(level);
    return levels;
}

// Applies one option with its value; returns an error message or an empty string.
std::string apply(Options& o, std::string_view name, std::string_view value) {
    // Appended, not chained with operator+: GCC 12 warns wrongly (-Wrestrict) about those.
    std::string quoted;
    quoted.append("'").append(value).append("'");
    if (name == "--levels") {
        std::string error;
        auto levels = parse_level_set(value, error);
        if (!levels)
            return "--levels: " + error;
        o.levels = std::move(*levels);
    } else if (name == "--games") {
        auto n = parse_number<int>(value);
        if (!n || *n < 1)
            return "--games needs a whole number of at least 1, not " + quoted;
        o.games = *n;
    } else if (name == "--policy") {
        auto p = parse_policy(value);
        if (!p)
            return "--policy must be random, greedy, score or lookahead, not " + quoted;
        o.policy = *p;
    } else if (name == "--seed") {
        auto s = parse_number<uint64_t>(value);
        if (!s)
            return "--seed needs a whole number from 0 to 18446744073709551615, not " + quoted;
        o.seed = *s;
    } else if (name == "--threads") {
        auto t = parse_number<int>(value);
        if (!t || *t < 1 || *t > 1024)
            return "--threads needs a whole number from 1 to 1024, not " + quoted;
        o.threads = *t;
    } else if (name == "--csv" || name == "--json" || name == "--plot") {
        // An empty value gets here from "--csv=" or from an empty argument, and is refused before
        // it can be stored as a file name.
        if (value.empty())
            return std::string(name) + " needs a file name";
        (name == "--csv" ? o.csv_file : name == "--json" ? o.json_file : o.plot_file) = value;
    } else {
        return std::string("unknown option '").append(name).append("'");
    }
    return {};
}

// Must list the same options as apply: a name missing here is reported as unknown before apply
// ever sees it.
bool takes_value(std::string_view name) {
    for (std::string_view known :
         {"--levels", "--games", "--policy", "--seed", "--threads", "--csv", "--json", "--plot"})
        if (name == known)
            return true;
    return false;
}

}  // namespace

ParsedOptions parse_options(const std::vector<std::string_view>& args) {
    ParsedOptions parsed;
    // Filled in before the loop because --levels replaces the whole list and does not add to it.
    parsed.options.levels = all_levels();
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // Help does not stop the parsing, so a bad option after it still produces an error beside
        // the help flag.
        if (arg == "--help" || arg == "-h") {
            parsed.options.help = true;
            continue;
        }
        std::string_view name = arg;
        std::optional<std::string_view> value;
        // Only the first '=' splits, so "--csv=a=b.csv" names the file a=b.csv.
        if (const size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        if (!takes_value(name)) {
            // An unknown "--foo=3" is reported as '--foo', without its value.
            parsed.error = name.starts_with("-") ? "unknown option '" : "unexpected argument '";
            parsed.error.append(name.starts_with("-") ? name : arg).append("'");
            return parsed;
        }
        if (!value) {
            if (i + 1 >= args.size()) {
                parsed.error = std::string(name) + " needs a value";
                return parsed;
            }
            // The next argument is taken as the value whatever it looks like, so "--csv --json"
            // names a CSV file "--json". The increment keeps the loop from reading it again as an
            // option.
            value = args[++i];
        }
        if (std::string error = apply(parsed.options, name, *value); !error.empty()) {
            parsed.error = std::move(error);
            return parsed;
        }
    }
    return parsed;
}

std::string usage_text() {
    return R"(Usage: orbelune-lab [options]

Plays levels of Orbelune headless with the game's own scenes and reports how hard each is.

  --levels LIST    levels to play: numbers and ranges, e.g. 1-10,23,45-50 (default 1-100)
  --games N        games per level (default 100)
  --policy P       how taps are chosen (default greedy):
                     random     any group of two or more, every group alike
                     greedy     the largest group
                     score      the tap worth most at once: points and the level's goal
                     lookahead  each candidate tap judged by a few random roll-outs
  --seed S         seed of the whole run (default 1); same seed, same results
  --threads T      games played side by side (default: one per core)
  --csv FILE       also write the per-level table as CSV
  --json FILE      also write the per-level table as JSON
  --plot FILE.svg  also draw win rate and mean stars per level as SVG
  --help           this text

Exit status: 0 on success, 1 when an output file cannot be written, 2 on a bad command line.
)";
}

}  // namespace orbelune::lab
