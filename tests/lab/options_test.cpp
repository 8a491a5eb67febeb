// The command line: level lists, every option, and clear messages for bad input.
#include "tools/lab/options.h"

#include <gtest/gtest.h>

#include "tools/lab/level_set.h"

namespace orbelune::lab {
namespace {

// Checks the two parsers behind the command line: parse_level_set turns a text such as "1-10,23"
// into level numbers, and parse_options turns the arguments into settings or an error. Good input
// is compared value by value, bad input by a piece of the message it must give. This helper builds
// the expected level lists with both ends included, and gives an empty list when low is above
// high.
std::vector<int> range(int low, int high) {
    std::vector<int> v;
    for (int i = low; i <= high; ++i)
        v.push_back(i);
    return v;
}

TEST(LevelSet, RangesAndListsAscendingAndOnce) {
    struct Case {
        const char* text;
        std::vector<int> levels;
    };
    std::vector<int> mixed = range(1, 10);
    mixed.push_back(23);
    for (int i : range(45, 50))
        mixed.push_back(i);
    // The list "5,3,5,4-5" names 5 three times, once inside a range, and still gives 3, 4, 5:
    // repeats and overlaps merge and the order typed is dropped.
    const Case cases[] = {
        {"1-100", range(1, 100)}, {"7", {7}},          {"1-10,23,45-50", mixed},
        {"5,3,5,4-5", {3, 4, 5}}, {"100,1", {1, 100}}, {"12-12", {12}},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto levels = parse_level_set(c.text, error);
        // This must be an ASSERT, since the next line dereferences the result.
        ASSERT_TRUE(levels) << c.text << ": " << error;
        EXPECT_EQ(*levels, c.levels) << c.text;
    }
}

TEST(LevelSet, BadListsNameTheirFault) {
    struct Case {
        const char* text;
        const char* message;
    };
    // An empty piece between, before or after the separators is a fault of its own: "4," ends in
    // one, and "-5" is read as a range without a start, not as a number below 1.
    const Case cases[] = {
        {"", "no levels"},          {"0", "outside the levels 1 to 100"}, {"99-101", "outside"},
        {"10-5", "runs backwards"}, {"1,,2", "is not a level"},           {"a-3", "is not a level"},
        {"3-", "is not a level"},   {"1-2-3", "is not a level"},          {"4,", "is not a level"},
        {"-5", "is not a level"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parse_level_set(c.text, error)) << "'" << c.text << "' was accepted";
        // The message is searched for as a substring, so wording around the fragment may change
        // without breaking the test.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " gave: " << error;
    }
}

TEST(Options, DefaultsAndEveryOption) {
    const ParsedOptions defaults = parse_options({});
    ASSERT_TRUE(defaults.ok()) << defaults.error;
    EXPECT_EQ(defaults.options.levels, range(1, 100)) << "all levels by default";
    EXPECT_EQ(defaults.options.policy, PolicyKind::greedy) << "greedy by default";
    EXPECT_EQ(defaults.options.threads, 0) << "0 means one thread per core";

    // Both spellings are mixed on purpose, "--games=7" in one argument and "--seed 99" in two, so
    // an option that takes the next argument by mistake would shift all that follow.
    const ParsedOptions p =
        parse_options({"--levels", "3-4", "--games=7", "--policy", "lookahead", "--seed", "99",
                       "--threads", "2", "--csv", "a.csv", "--json=b.json", "--plot", "c.svg"});
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p.options.levels, (std::vector<int>{3, 4})) << "--levels";
    EXPECT_EQ(p.options.games, 7) << "--games=N form";
    EXPECT_EQ(p.options.policy, PolicyKind::lookahead) << "--policy";
    EXPECT_EQ(p.options.seed, 99u) << "--seed";
    EXPECT_EQ(p.options.threads, 2) << "--threads";
    EXPECT_EQ(p.options.csv_file, "a.csv") << "--csv";
    EXPECT_EQ(p.options.json_file, "b.json") << "--json=FILE form";
    EXPECT_EQ(p.options.plot_file, "c.svg") << "--plot";
    for (const char* name : {"random", "greedy", "score", "lookahead"}) {
        const ParsedOptions q = parse_options({"--policy", name});
        ASSERT_TRUE(q.ok()) << name;
        EXPECT_EQ(policy_name(q.options.policy), name) << "policy names round-trip";
    }
    EXPECT_TRUE(parse_options({"--help"}).options.help) << "--help";
}

TEST(Options, BadCommandLinesNameTheirFault) {
    struct Case {
        std::vector<std::string_view> args;
        const char* message;
    };
    // "-1" after --seed is taken as its value, not as another option, hence the complaint about
    // the number. "3x" shows that a leading digit is not enough: the whole value must be a number.
    // "--csv=" has a value, but an empty one, and gets a different message from "--games" with
    // nothing after it.
    const Case cases[] = {
        {{"--games", "0"}, "--games needs a whole number of at least 1, not '0'"},
        {{"--games", "ten"}, "not 'ten'"},
        {{"--games"}, "--games needs a value"},
        {{"--policy", "smart"}, "--policy must be random, greedy, score or lookahead"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--threads", "0"}, "--threads needs a whole number from 1"},
        {{"--levels", "0-3"}, "--levels: '0-3' is outside the levels 1 to 100"},
        {{"--csv="}, "--csv needs a file name"},
        {{"--speed", "3"}, "unknown option '--speed'"},
        {{"--games=3x"}, "not '3x'"},
        {{"levels"}, "unexpected argument 'levels'"},
    };
    for (const Case& c : cases) {
        const ParsedOptions p = parse_options(c.args);
        EXPECT_FALSE(p.ok()) << "accepted: " << c.message;
        EXPECT_NE(p.error.find(c.message), std::string::npos) << "gave: " << p.error;
    }
}

}  // namespace
}  // namespace orbelune::lab
