// What a player's terminal shows of a normal game in a window: the documented "frame N WxH"
// lines of a scripted run and nothing else; the debug log (the back key's trace, the
// advertisement calls) only with --verbose.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "display/game_process.h"
#include "display/game_window.h"
#include "support/test_engine.h"

namespace {

using namespace testing_support;

std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// "frame N WxH", numbers only where they belong.
bool is_frame_line(const std::string& line) {
    unsigned long frame = 0;
    int width = 0, height = 0, used = 0;
    return std::sscanf(line.c_str(), "frame %lu %dx%d%n", &frame, &width, &height, &used) == 3 &&
           size_t(used) == line.size();
}

TEST(TerminalOutput, AGameInAWindowPrintsOnlyItsFrameLinesUnlessVerbose) {
    if (const auto why = GameWindow::cannot_run())
        GTEST_SKIP() << *why;
    const auto dir = make_temp_dir("terminal-output");
    // Into level 1 by keys and out again by the back key, which the game's trace logs.
    std::ofstream(dir / "steps.txt") << "wait 130\nkey Return\nkey Return\nwait 60\nkey Return\n"
                                        "wait 40\nkey Return\nwait 60\nkey Escape\nwait 80\nquit\n";
    for (const bool verbose : {false, true}) {
        const std::string out = (dir / "out.txt").string(), err = (dir / "err.txt").string();
        const std::string command = std::string("'") + ORBELUNE_GAME + "' --script '" +
                                    (dir / "steps.txt").string() + "' --data-dir '" +
                                    (dir / "data").string() + "'" + (verbose ? " --verbose" : "") +
                                    " > '" + out + "' 2> '" + err + "'";
        ASSERT_EQ(run({"sh", "-c", command},
                      {"ORBELUNE_ASSETS=" ORBELUNE_TEST_ASSETS, "SDL_AUDIODRIVER=dummy",
                       "XDG_CONFIG_HOME=" + (dir / "config").string()},
                      60),
                  0);
        std::istringstream lines(read_file(out));
        int frames = 0;
        for (std::string line; std::getline(lines, line); ++frames)
            EXPECT_TRUE(is_frame_line(line)) << line;
        EXPECT_GT(frames, 300);
        const std::string errors = read_file(err);
        if (!verbose) {
            EXPECT_EQ(errors, "") << "nothing but the frame lines";
        } else {
            EXPECT_NE(errors.find("&&&&&&&&&&&&&&&&&&----------------6\n"), std::string::npos)
                << errors;
            EXPECT_NE(errors.find("host: hideAd"), std::string::npos) << errors;
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
