/*
 * Checks how the game reads its command line, where it looks for its assets, and that the manual
 * page keeps up with the help text. The parser is fed argument lists directly, so no process is
 * started. The asset lookup runs against a temporary folder tree that grows during the test. The
 * manual test pulls names out of the help by their shape and layout, strips the manual's markup,
 * and then looks each name up as a whole word.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "support/test_engine.h"

namespace {

using orbelune::CommandLine;
using orbelune::parse_command_line;

std::optional<CommandLine> parse(std::initializer_list<std::string_view> args,
                                 std::string* error = nullptr) {
    const std::vector<std::string_view> v(args);
    return parse_command_line(v, error);
}

TEST(CommandLine, GoodOptionsInBothSpellings) {
    const auto all = parse({"--fullscreen", "--seed", "42", "--data-dir=/tmp/x", "--script",
                            "steps.txt", "--offscreen", "--offscreen-size=960x1600"});
    ASSERT_TRUE(all);
    EXPECT_EQ(all->offscreen_width, 960);
    EXPECT_EQ(all->offscreen_height, 1600);
    EXPECT_TRUE(all->fullscreen);
    EXPECT_TRUE(all->offscreen);
    EXPECT_EQ(all->seed, 42u);
    EXPECT_EQ(all->data_dir, std::filesystem::path("/tmp/x"));
    EXPECT_EQ(all->script, std::filesystem::path("steps.txt"));
    const auto none = parse({});
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->seed) << "no seed given: the game picks a fresh one";
    EXPECT_FALSE(none->data_dir);
    EXPECT_TRUE(parse({"--help"})->help);
    EXPECT_TRUE(parse({"--version"})->version);
    // The largest 64-bit value must still be accepted; one more is among the bad cases below, so
    // that an overflow is refused and not wrapped.
    EXPECT_EQ(parse({"--seed=18446744073709551615"})->seed, 18446744073709551615u);
}

TEST(CommandLine, BadOptionsSayWhatIsWrong) {
    struct Case {
        std::vector<std::string_view> args;
        const char* message_part;
    };
    // Only a part of each message is compared, so the wording around it may change. In the "-1"
    // case the argument after --seed is read as its value, not as another option.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "abc"}, "--seed wants a whole number"},
        {{"--seed", "-1"}, "--seed wants a whole number"},
        {{"--seed", "12x"}, "--seed wants a whole number"},
        {{"--seed=18446744073709551616"}, "--seed wants a whole number"},
        {{"--data-dir="}, "--data-dir needs a value"},
        {{"--script"}, "--script needs a value"},
        {{"--fullscreen=yes"}, "takes no value"},
        {{"--offscreen"}, "--offscreen needs --script"},
        {{"--offscreen-size", "960"}, "--offscreen-size wants WIDTHxHEIGHT"},
        {{"--offscreen-size", "0x800"}, "--offscreen-size wants WIDTHxHEIGHT"},
        {{"--offscreen-size", "960x1600x2"}, "--offscreen-size wants WIDTHxHEIGHT"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so that a message left by an earlier one cannot satisfy the search.
        std::string error;
        EXPECT_FALSE(parse_command_line(c.args, &error)) << c.message_part;
        EXPECT_NE(error.find(c.message_part), std::string::npos) << error;
    }
}

TEST(CommandLine, AssetsFromTheVariableThenBesideTheProgramThenTheSourceTree) {
    const auto dir = testing_support::make_temp_dir("assets-lookup");
    const auto exe = dir / "games" / "orbelune";
    std::filesystem::create_directories(exe.parent_path());
    const auto source = dir / "source-assets";
    // The variable wins without a look at the disk: nothing creates /elsewhere here.
    EXPECT_EQ(orbelune::find_assets(exe, "/elsewhere", source), "/elsewhere");
    EXPECT_EQ(orbelune::find_assets(exe, nullptr, source), source) << "a build tree";
    EXPECT_EQ(orbelune::find_assets(exe, "", source), source) << "an empty variable is unset";
    const auto installed = dir / "share" / "games" / "orbelune" / "assets";
    // Creating this folder is all that changes between the two lookups with no variable, so the
    // new answer shows that an installed folder goes before the source tree.
    std::filesystem::create_directories(installed);
    EXPECT_EQ(orbelune::find_assets(exe, nullptr, source), installed)
        << "installed: ../share/games/orbelune/assets from the program";
    std::filesystem::remove_all(dir);
}

// `text` with every `from` replaced by `to`.
std::string replaced(const std::string& text, std::string_view from, std::string_view to) {
    std::string out;
    size_t done = 0;
    // The search goes on in `text` after each match, so what was put in is not searched again.
    // `from` must not be empty, or `done` would stand still and the loop would not end.
    for (size_t at = text.find(from); at != text.npos; at = text.find(from, done)) {
        out.append(text, done, at - done).append(to);
        done = at + from.size();
    }
    return out.append(text, done);
}

// `word` stands in `text` on its own: spaces, quotes, commas or full stops around it.
bool has_word(const std::string& text, const std::string& word) {
    auto edge = [](char c) { return c == ' ' || c == '\n' || c == '"' || c == ',' || c == '.'; };
    // A match inside a longer word does not end the search: in "--offscreen-size, --offscreen" the
    // first "--offscreen" is followed by a hyphen, which is no edge, and the second one counts.
    for (size_t at = text.find(word); at != text.npos; at = text.find(word, at + 1)) {
        const size_t end = at + word.size();
        if ((at == 0 || edge(text[at - 1])) && (end == text.size() || edge(text[end])))
            return true;
    }
    return false;
}

// The manual page is written by hand: whatever --help names (options, variables, script
// steps) must be in it too, set in bold or italics on one of its macro lines.
TEST(ManualPage, NamesEveryOptionVariableAndScriptStepOfTheHelp) {
    std::ifstream in(std::filesystem::path(ORBELUNE_PACKAGING) / "orbelune.6");
    ASSERT_TRUE(in) << "cannot read the manual page";
    std::string manual, line;
    // The newline put back after each line is an edge for has_word and keeps names on neighbouring
    // lines apart.
    while (std::getline(in, line))
        if (line.starts_with(".B") || line.starts_with(".I"))
            manual += line + "\n";
    // Undoes the roff markup, so that "\fB\-\-seed\fR" reads "--seed". A font code left in place
    // would put a letter right before the name, and has_word would not find it.
    manual = replaced(manual, "\\-", "-");
    for (const char* font : {"\\fB", "\\fI", "\\fR", "\\fP"})
        manual = replaced(manual, font, "");

    std::set<std::string> names;
    std::istringstream help(orbelune::usage_text());
    while (std::getline(help, line)) {
        // Tied to the help's layout: a step starts in column 23, counted from 0, with a lower-case
        // letter. If no space follows the name, find gives npos and substr simply takes the rest
        // of the line.
        if (line.starts_with(std::string(23, ' ')) && line.size() > 23 && std::islower(line[23]))
            names.insert(line.substr(23, line.find(' ', 23) - 23));  // a script step
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            // The name runs over capitals and underscores after the dollar sign, so "$HOME/x"
            // gives "HOME". A word with a dollar sign is not read as an option as well.
            if (const size_t dollar = word.find('$'); dollar != word.npos) {
                size_t end = dollar + 1;
                while (end < word.size() && (std::isupper(word[end]) || word[end] == '_'))
                    ++end;
                names.insert(word.substr(dollar + 1, end - dollar - 1));
            } else if (word.starts_with("-")) {
                // Cuts back to the last lower-case letter, so "--seed=N" gives "--seed". A dash
                // standing alone is cut to nothing and dropped below.
                while (!word.empty() && !std::islower(word.back()))
                    word.pop_back();  // "--script:" and the like
                if (word.size() > 1)
                    names.insert(word);
            }
        }
    }
    // Without this floor, a changed help layout could leave few names or none, and the loop below
    // would pass without checking much.
    ASSERT_GE(names.size(), 20u) << "the help's names were not found: the reading is stale";
    for (const std::string& name : names)
        EXPECT_TRUE(has_word(manual, name)) << name << " is not in orbelune(6)";
}

}  // namespace
