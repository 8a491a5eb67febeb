/*
 * Turns a RunReport into CSV, one row per level, or into one JSON object holding the run's
 * settings and then a levels array. Both writers keep the order of report.levels and use four
 * decimals for rates and mean stars, two for scores and effort. CSV figures are formatted as text
 * here, while JSON keeps them as numbers and leaves the text to the library.
 */
#include "tools/lab/table_files.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/lab/mode_labels.h"

namespace orbelune::lab {

namespace {

std::string number(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// Rounded to the CSV's decimals, so both files carry the same figures.
double rounded(double value, int decimals) {
    // With 4 decimals, 0.66667 becomes 6666.7, rounds to 6667 and comes back as 0.6667.
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

}  // namespace

void write_csv(std::ostream& out, const RunReport& report) {
    // These names must stay in the order of the fields written below, as nothing else ties a value
    // to its column.
    out << "level,mode,games,wins,undecided,win_rate,win_low,win_high,mean_score,"
           "score_q1,score_median,score_q3,stars0,stars1,stars2,stars3,mean_stars,"
           "effort_unit,mean_effort\n";
    for (const LevelSummary& s : report.levels) {
        out << s.level << ',' << mode_class_name(s.mode) << ',' << s.games << ',' << s.wins << ','
            << s.undecided << ',' << number(s.win_rate, 4) << ',' << number(s.win_interval.low, 4)
            << ',' << number(s.win_interval.high, 4) << ',' << number(s.mean_score, 2) << ','
            << number(s.score_quartiles.q1, 2) << ',' << number(s.score_quartiles.median, 2) << ','
            << number(s.score_quartiles.q3, 2);
        // The header names four star columns, so s.stars must hold exactly four counts or the
        // later fields shift.
        for (int count : s.stars)
            out << ',' << count;
        out << ',' << number(s.mean_stars, 4) << ','
            << (s.effort_in_clock_steps ? "clock_steps" : "moves") << ','
            << number(s.mean_effort, 2) << '\n';
    }
}

void write_json(std::ostream& out, const RunReport& report) {
    // Keeps keys in insertion order, where plain nlohmann::json would sort them by name.
    nlohmann::ordered_json root;
    root["policy"] = std::string(policy_name(report.policy));
    root["seed"] = report.seed;
    root["games_per_level"] = report.games_per_level;
    // Made an array explicitly, so a report without levels yields [] and not null.
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const LevelSummary& s : report.levels) {
        nlohmann::ordered_json l;
        l["level"] = s.level;
        l["mode"] = std::string(mode_class_name(s.mode));
        l["games"] = s.games;
        l["wins"] = s.wins;
        l["undecided"] = s.undecided;
        l["win_rate"] = rounded(s.win_rate, 4);
        l["win_interval"] = {rounded(s.win_interval.low, 4), rounded(s.win_interval.high, 4)};
        l["mean_score"] = rounded(s.mean_score, 2);
        l["score_quartiles"] = {rounded(s.score_quartiles.q1, 2),
                                rounded(s.score_quartiles.median, 2),
                                rounded(s.score_quartiles.q3, 2)};
        l["stars"] = s.stars;
        l["mean_stars"] = rounded(s.mean_stars, 4);
        l["effort_unit"] = s.effort_in_clock_steps ? "clock_steps" : "moves";
        l["mean_effort"] = rounded(s.mean_effort, 2);
        levels.push_back(std::move(l));
    }
    root["levels"] = std::move(levels);
    out << root.dump(2) << '\n';
}

}  // namespace orbelune::lab
