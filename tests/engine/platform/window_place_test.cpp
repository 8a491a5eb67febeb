/*
 * Checks how a window's size, optional position and fullscreen flag are turned into text, read
 * back, fitted to the screens at hand and kept in a file. Pure text and geometry are tested first
 * from tables of cases. The last test then goes through a real file in a temporary folder, in an
 * order that matters: no file, a good file, a damaged one, then a folder in its place. Each step
 * there relies on what the step before left on disk and in the list of warnings.
 */
#include "engine/platform/window_place.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "support/test_engine.h"

namespace {

using engine::WindowPlace;

// Collects what is written to its own log. The sink holds a pointer to this object, so it must
// stay where it was built: a copy's log could still write into the first one's lines.
struct Warnings {
    engine::Log log;
    std::vector<std::string> lines;
    Warnings() {
        log.set_sink([this](std::string_view line) { lines.emplace_back(line); });
    }
};

TEST(WindowPlace, WrittenAndReadBackTheSame) {
    // The defaults, a position left of the screen's origin (x -20), and a fullscreen window with
    // no position at all, so both forms of x and y are written.
    const WindowPlace cases[] = {
        {},
        {360, 600, -20, 40, false},
        {1200, 900, std::nullopt, std::nullopt, true},
    };
    for (const WindowPlace& place : cases) {
        std::string problem;
        const auto back = engine::parse_window_place(engine::format_window_place(place), &problem);
        ASSERT_TRUE(back) << problem;
        EXPECT_EQ(*back, place);
    }
}

TEST(WindowPlace, AnythingOddIsAProblemWithItsLine) {
    // Problems found on one line carry that line's number, counted from 1; a missing partner, such
    // as x without y, belongs to the whole text and has no line.
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"width = 480\n", "width and height are both needed"},
        {"width = 480\nheight = 800\nx = 10\n", "x and y come together"},
        {"width = 480\nheight = 99\n", "line 2: height 99"},
        {"width = 20000\nheight = 800\n", "line 1: width 20000"},
        {"width = 480\nheight = 800\nx = 70000\ny = 0\n", "line 3: x 70000"},
        {"width = 480\nheight = 800\nfullscreen = 2\n", "line 3: fullscreen is 0 or 1"},
        {"width = 480\nwidth = 500\nheight = 800\n", "line 2: 'width' given twice"},
        {"width = 4 80\nheight = 800\n", "line 1: 'width' wants a whole number"},
        {"width = 480\nheight = 800\ndepth = 3\n", "line 3: unknown key 'depth'"},
        {"\x89PNG\r\n", "line 1: not key = value"},
    };
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_FALSE(engine::parse_window_place(c.text, &problem)) << c.text;
        // The expected words are searched for inside the message, so its wording around them may
        // change freely.
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
    // What a person may write by hand is fine.
    const auto ok = engine::parse_window_place("# mine\n\n  width=500 \r\nheight =700\n", nullptr);
    // The comment, the blank line, the carriage return and the uneven spaces are all accepted, and
    // a null problem pointer is allowed.
    ASSERT_TRUE(ok);
    EXPECT_EQ(*ok, (WindowPlace{500, 700, std::nullopt, std::nullopt, false}));
}

TEST(WindowPlace, KeptOnlyOnAScreenThatIsStillThere) {
    using engine::ScreenArea;
    // Two screens side by side: the second covers x 1920 to 3200, so x 2000 is on it while x 4000
    // is on neither and loses its position but not its size.
    const std::vector<ScreenArea> two = {{0, 0, 1920, 1040}, {1920, 0, 1280, 1000}};
    const struct {
        WindowPlace kept;
        std::vector<ScreenArea> screens;
        WindowPlace placed;
    } cases[] = {
        {{480, 800, 100, 50, false}, two, {480, 800, 100, 50, false}},
        {{480, 800, 2000, 50, true}, two, {480, 800, 2000, 50, true}},  // on the second
        {{480, 800, 4000, 50, false}, two, {480, 800, std::nullopt, std::nullopt, false}},
        {{2400, 1200, 1920, 0, false}, two, {1280, 1000, 1920, 0, false}},  // shrinks to it
        {{900, 1400, std::nullopt, std::nullopt, false},
         {{0, 0, 800, 600}},
         {800, 600, std::nullopt, std::nullopt, false}},
        {{480, 800, 100, 50, false}, {}, {480, 800, std::nullopt, std::nullopt, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::fit_to_screens(c.kept, c.screens), c.placed)
            << c.kept.width << "x" << c.kept.height << " at " << c.kept.x.value_or(-1);
}

TEST(WindowPlace, AMissingFileIsTheDefaultAndADamagedOneTooWithOneWarning) {
    const auto dir = testing_support::make_temp_dir("window-place");
    const auto file = dir / "orbelune" / "window.conf";
    Warnings w;
    EXPECT_EQ(engine::load_window_place(file, w.log), WindowPlace{});
    EXPECT_TRUE(w.lines.empty()) << "the first run has no file: nothing to warn of";

    const WindowPlace kept{640, 720, 30, 50, true};
    std::string error;
    ASSERT_TRUE(engine::save_window_place(file, kept, &error)) << error;
    EXPECT_EQ(engine::load_window_place(file, w.log), kept);
    EXPECT_TRUE(w.lines.empty());

    // The unnamed stream closes at the end of this statement, so the damaged text is on disk
    // before the next load.
    std::ofstream(file) << "width = 640\nheight = lots\n";
    EXPECT_EQ(engine::load_window_place(file, w.log), WindowPlace{});
    ASSERT_EQ(w.lines.size(), 1u);
    EXPECT_NE(w.lines[0].find(file.string()), std::string::npos) << "names the file";
    EXPECT_NE(w.lines[0].find("line 2"), std::string::npos) << w.lines[0];

    std::filesystem::remove(file);
    std::filesystem::create_directory(file);  // not a file at all
    // Dropped so that the count below covers the folder case alone.
    w.lines.clear();
    EXPECT_EQ(engine::load_window_place(file, w.log), WindowPlace{});
    EXPECT_EQ(w.lines.size(), 1u);
    std::filesystem::remove_all(dir);
}

}  // namespace
