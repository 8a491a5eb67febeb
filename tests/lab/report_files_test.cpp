// The report's text table, CSV, JSON and SVG carry the same levels and figures, and keep
// levels without a decided game instead of dropping them.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "tools/lab/svg_plot.h"
#include "tools/lab/table_files.h"
#include "tools/lab/text_report.h"

namespace orbelune::lab {
namespace {

// Writes one fixed report in four formats and reads each back: text by searching, CSV by lines,
// JSON and SVG through real parsers. This function builds that report by hand, so the writers are
// tested without playing games. Its three levels cover a mode counted in moves, one counted in
// clock steps and a level with no decided game. Level 2 starts as a copy of level 1, so figures
// not overridden there are equal in both. The tests repeat these numbers literally, so a change
// here must be carried into them.
RunReport sample_report() {
    RunReport r;
    r.policy = PolicyKind::score;
    r.seed = 42;
    r.games_per_level = 4;
    LevelSummary a;
    a.level = 1;
    a.mode = Mode::gameplay4;
    a.games = 4;
    a.wins = 3;
    a.win_rate = 0.75;
    a.win_interval = wilson_interval(3, 4);
    a.mean_score = 3512.25;
    a.score_quartiles = {3000, 3500.5, 4000};
    a.stars = {1, 0, 1, 2};
    a.mean_stars = 2;
    a.mean_effort = 31.25;
    LevelSummary b = a;
    b.level = 2;
    b.mode = Mode::gameplay9;
    b.effort_in_clock_steps = true;
    b.mean_effort = 77;
    LevelSummary c;  // no game decided
    c.level = 7;
    c.mode = Mode::gameplay7;
    c.undecided = 4;
    r.levels = {a, b, c};
    return r;
}

// A newline at the end of the text gives no extra empty line, so the row count in the CSV test is
// exact.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Commas plus one; this holds only while no field contains a quoted comma, as in the sample.
size_t count_fields(const std::string& line) {
    return size_t(std::count(line.begin(), line.end(), ',')) + 1;
}

TEST(ReportFiles, TextTableHasEveryLevel) {
    std::ostringstream out;
    write_text_report(out, sample_report());
    const std::string text = out.str();
    EXPECT_NE(text.find("policy score, seed 42, 4 games per level"), std::string::npos) << text;
    EXPECT_NE(text.find(" 75.0"), std::string::npos) << "win rate in percent\n" << text;
    EXPECT_NE(text.find("1/0/1/2"), std::string::npos) << "stars histogram\n" << text;
    // 31.25 lies exactly halfway between two one-decimal values and is rounded to the even digit,
    // giving 31.2.
    EXPECT_NE(text.find("31.2 moves"), std::string::npos) << "moves of a moves mode\n" << text;
    EXPECT_NE(text.find("77.0 clock steps"), std::string::npos) << "steps of a clock mode";
    // The run of spaces is part of the check, so changing the column widths breaks it.
    EXPECT_NE(text.find("gameplay7      0"), std::string::npos) << "the undecided level is listed";
    EXPECT_NE(text.find("(4 undecided)"), std::string::npos) << text;
}

TEST(ReportFiles, CsvRowsMatchTheHeader) {
    std::ostringstream out;
    write_csv(out, sample_report());
    const std::vector<std::string> rows = lines(out.str());
    ASSERT_EQ(rows.size(), 4u) << "header and one row per level";
    for (const std::string& row : rows)
        EXPECT_EQ(count_fields(row), count_fields(rows[0])) << row;
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    EXPECT_EQ(rows[0].rfind("level,mode,games,wins,undecided,", 0), 0u) << rows[0];
    EXPECT_EQ(rows[1].rfind("1,gameplay4,4,3,0,0.7500,", 0), 0u) << rows[1];
    // Pins the column order from the mean score on: the three quartiles, games with 0 to 3 stars,
    // mean stars, the effort unit and the mean effort.
    EXPECT_NE(rows[1].find(",3512.25,3000.00,3500.50,4000.00,1,0,1,2,2.0000,moves,31.25"),
              std::string::npos)
        << rows[1];
    EXPECT_NE(rows[2].find(",clock_steps,77.00"), std::string::npos) << rows[2];
    EXPECT_EQ(rows[3].rfind("7,gameplay7,0,0,4,", 0), 0u) << rows[3];
}

TEST(ReportFiles, JsonCarriesRunAndLevels) {
    std::ostringstream out;
    write_json(out, sample_report());
    // Malformed JSON makes parse throw, which fails the test here.
    const nlohmann::json j = nlohmann::json::parse(out.str());
    EXPECT_EQ(j["policy"], "score") << "run settings";
    EXPECT_EQ(j["seed"], 42) << "run settings";
    ASSERT_EQ(j["levels"].size(), 3u) << "every chosen level";
    const auto& first = j["levels"][0];
    EXPECT_EQ(first["wins"], 3) << "wins";
    // The lower bound for 3 wins in 4 is about 0.30064, so the exact comparison passes only if the
    // writer rounds to four decimals.
    EXPECT_DOUBLE_EQ(first["win_interval"][0].get<double>(), 0.3006) << "rounded like the CSV";
    EXPECT_DOUBLE_EQ(first["score_quartiles"][1].get<double>(), 3500.5) << "median";
    EXPECT_EQ(first["stars"], (std::vector<int>{1, 0, 1, 2})) << "histogram";
    EXPECT_EQ(j["levels"][1]["effort_unit"], "clock_steps") << "clock mode";
    EXPECT_EQ(j["levels"][2]["games"], 0) << "the undecided level is kept";
    EXPECT_EQ(j["levels"][2]["undecided"], 4) << "with its games";
}

TEST(ReportFiles, SvgMarksEveryLevelAndMode) {
    std::ostringstream out;
    write_svg_plot(out, sample_report());
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(out.str().c_str())) << "the plot is well-formed XML";
    const pugi::xml_node svg = doc.child("svg");
    ASSERT_TRUE(svg) << "an svg root";
    EXPECT_EQ(svg.select_nodes("//circle").size(), 2u) << "one win-rate mark per played level";
    // The bar after each text keeps a label from matching across the end of one element and the
    // start of the next.
    std::string all_text;
    for (const auto& t : svg.select_nodes("//text"))
        all_text += std::string(t.node().child_value()) + "|";
    for (const char* label : {"gameplay4: score in moves", "gameplay9: score against the clock",
                              "no game decided", "win rate", "mean stars"})
        EXPECT_NE(all_text.find(label), std::string::npos) << label << " missing in " << all_text;
    // The colon matters: legend entries have the form "gameplay4: ...", so a plain mention of the
    // mode elsewhere would not count.
    EXPECT_EQ(all_text.find("gameplay7:"), std::string::npos)
        << "a mode with no played level has no legend entry of its own";
    int shaded = 0;
    int mode_marks = 0;
    for (const auto& r : svg.select_nodes("//rect")) {
        // A rect without a title yields an empty string here, so it simply does not match.
        const std::string title = r.node().child("title").child_value();
        shaded += title == "level 7 (gameplay7): no game decided" ? 1 : 0;
        // The attribute is a C string; making the other side a std::string compares the characters
        // instead of the pointers.
        mode_marks +=
            r.node().attribute("fill").value() == std::string(mode_colour(Mode::gameplay9));
    }
    EXPECT_EQ(shaded, 1) << "the undecided level's column is shaded and says why";
    EXPECT_EQ(mode_marks, 2) << "level 2's stars bar and its legend swatch take its mode colour";
}

}  // namespace
}  // namespace orbelune::lab
