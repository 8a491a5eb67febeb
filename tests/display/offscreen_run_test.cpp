// The real game binary, run offscreen from a script: it needs no display, writes the shots it
// is asked for, and reports bad scripts and options with exit code 2.
#include <gtest/gtest.h>

#include <fstream>

#include "display/colours.h"
#include "display/game_process.h"
#include "support/test_engine.h"

namespace {

using namespace testing_support;

const std::string game = ORBELUNE_GAME;
const std::vector<std::string> env = {"ORBELUNE_ASSETS=" ORBELUNE_TEST_ASSETS,
                                      "SDL_VIDEODRIVER=none-at-all"};

TEST(OffscreenRun, AScriptSavesTheLoadingScreenWithoutAnyDisplay) {
    const auto dir = make_temp_dir("offscreen-run");
    const auto script = dir / "steps.txt";
    std::ofstream(script) << "wait 1\nshot first.png\nwait 49\nshot half.png\n";
    const auto shot_dir = dir / "shots";
    std::filesystem::create_directories(shot_dir);
    const auto base = std::filesystem::current_path();
    std::filesystem::current_path(shot_dir);  // relative shots land where the game was started
    const int code = run({game, "--offscreen", "--script", script.string(), "--seed", "1",
                          "--data-dir", (dir / "data").string()},
                         env);
    std::filesystem::current_path(base);
    EXPECT_EQ(code, 0) << "the script ends the run after its last step";
    const auto first = read_png(shot_dir / "first.png");
    const auto half = read_png(shot_dir / "half.png");
    ASSERT_TRUE(first && half);
    EXPECT_EQ(half->width, 480);
    EXPECT_EQ(half->height, 800);
    EXPECT_GT(brightness_spread(*half), 20) << "the loading screen is drawn, not blank";
    EXPECT_GT(overlap(histogram(*first), histogram(*half)), 0.9f)
        << "the same screen, only the bar has grown";
    EXPECT_LT(overlap(histogram(*first), histogram(*half)), 1.0f) << "the bar has grown";
    std::filesystem::remove_all(dir);
}

TEST(OffscreenRun, BadScriptsAndOptionsExitWithTwo) {
    const auto dir = make_temp_dir("offscreen-bad");
    std::ofstream(dir / "bad.txt") << "wait 1\nfly 3\n";
    const std::vector<std::vector<std::string>> cases = {
        {game, "--offscreen", "--script", (dir / "bad.txt").string()},
        {game, "--offscreen", "--script", (dir / "missing.txt").string()},
        {game, "--offscreen"},
        {game, "--no-such-option"},
    };
    for (const auto& args : cases)
        EXPECT_EQ(run(args, env), 2) << args.back();
    EXPECT_EQ(run({game, "--version"}, env), 0);
    EXPECT_EQ(run({game, "--help"}, env), 0);
    std::filesystem::remove_all(dir);
}

TEST(OffscreenRun, AShotThatCannotBeWrittenFailsTheRun) {
    const auto dir = make_temp_dir("offscreen-fail");
    std::ofstream(dir / "steps.txt")
        << "shot " << (dir / "no" / "such" / "dir.png").string() << "\nquit\n";
    EXPECT_EQ(run({game, "--offscreen", "--script", (dir / "steps.txt").string(), "--data-dir",
                   (dir / "data").string()},
                  env),
              1);
    std::filesystem::remove_all(dir);
}

}  // namespace
