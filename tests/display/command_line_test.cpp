#include "app/command_line.h"

#include <gtest/gtest.h>

#include <fstream>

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
                            "steps.txt", "--offscreen"});
    ASSERT_TRUE(all);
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
    EXPECT_EQ(parse({"--seed=18446744073709551615"})->seed, 18446744073709551615u);
}

TEST(CommandLine, BadOptionsSayWhatIsWrong) {
    struct Case {
        std::vector<std::string_view> args;
        const char* message_part;
    };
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
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parse_command_line(c.args, &error)) << c.message_part;
        EXPECT_NE(error.find(c.message_part), std::string::npos) << error;
    }
}

TEST(CommandLine, AssetsFromTheVariableThenBesideTheProgramThenTheSourceTree) {
    const auto dir = testing_support::make_temp_dir("assets-lookup");
    const auto exe = dir / "bin" / "orbelune";
    std::filesystem::create_directories(exe.parent_path());
    const auto source = dir / "source-assets";
    EXPECT_EQ(orbelune::find_assets(exe, "/elsewhere", source), "/elsewhere");
    EXPECT_EQ(orbelune::find_assets(exe, nullptr, source), source) << "a build tree";
    EXPECT_EQ(orbelune::find_assets(exe, "", source), source) << "an empty variable is unset";
    std::filesystem::create_directories(dir / "share" / "orbelune" / "assets");
    EXPECT_EQ(orbelune::find_assets(exe, nullptr, source), dir / "share" / "orbelune" / "assets")
        << "installed: ../share/orbelune/assets from the program";
    std::filesystem::remove_all(dir);
}

}  // namespace
