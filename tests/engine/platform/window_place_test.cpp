/*
 * Checks how a window's size and position are kept between runs: as text written and parsed, as a
 * file saved and loaded, and fitted to the screens present. Parsing gives either a whole place or
 * nothing with a message, and loading turns a failed parse into the default place and one logged
 * warning. Fitting and letterboxing are plain arithmetic, checked with tables of worked cases. The
 * file tests work in temporary folders, which they remove at the end.
 */
#include "engine/platform/window_place.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "support/test_engine.h"

namespace engine {
// Readable failures: "640x720 at 30,50 full".
void PrintTo(const WindowPlace& p, std::ostream* os) {
    *os << p.width << "x" << p.height;
    // The position is printed only when both halves are there, as neither means anything alone.
    if (p.x && p.y)
        *os << " at " << *p.x << "," << *p.y;
    if (p.fullscreen)
        *os << " full";
}
// GoogleTest finds PrintTo by the namespace of its argument, so these functions have to stay in
// engine; in the unnamed namespace below they would not be picked up.
void PrintTo(const PixelBox& b, std::ostream* os) {
    *os << b.width << "x" << b.height << " at " << b.x << "," << b.y;
}
}  // namespace engine

namespace {

using engine::WindowPlace;

// Keeps each line the log puts out, for counting and searching. The sink holds a pointer to this
// object, so a copied or moved Warnings would leave it writing to the old one.
struct Warnings {
    engine::Log log;
    std::vector<std::string> lines;
    Warnings() {
        // The view is turned into a string at once, as its characters may not outlast the call.
        log.set_sink([this](std::string_view line) { lines.emplace_back(line); });
    }
};

TEST(WindowPlace, WrittenAndReadBackTheSame) {
    // The three cases cover the default, a negative coordinate, and a size without a position. The
    // last must come back with x and y still empty, not as 0,0.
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
    // The first two messages are looked for without a line number, since a missing key belongs to
    // no line. The others must name the line at fault, counted from 1.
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
        // Only a part of the message is compared, so wording around it may change without breaking
        // the table.
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
    // What a person may write by hand is fine.
    const auto ok = engine::parse_window_place("# mine\n\n  width=500 \r\nheight =700\n", nullptr);
    // The text has a comment, an empty line, uneven spaces and a carriage return, and passes no
    // place for a message. Without x and y the position stays empty.
    ASSERT_TRUE(ok);
    EXPECT_EQ(*ok, (WindowPlace{500, 700, std::nullopt, std::nullopt, false}));
}

TEST(WindowPlace, EveryWholeNumberIsReadWithoutOverflow) {
    // The ends of int and past them: refused with a message, never undefined behaviour
    // (the sanitizer build runs this too).
    for (const char* x : {"-2147483648", "2147483647", "-2147483649", "99999999999999999999"}) {
        std::string problem;
        const std::string text = std::string("width = 480\nheight = 800\nx = ") + x + "\ny = 0\n";
        EXPECT_FALSE(engine::parse_window_place(text, &problem)) << x;
        EXPECT_NE(problem.find("line 3"), std::string::npos) << x << ": " << problem;
    }
}

TEST(WindowPlace, AlwaysFittedWhollyOntoOneScreenFrameAndAll) {
    using engine::FrameBorders;
    using engine::ScreenArea;
    // The screens stand side by side, the first from x = 0 to 1920, the second from 1920 to 3200.
    // Here y grows downwards.
    const std::vector<ScreenArea> two = {{0, 0, 1920, 1040}, {1920, 0, 1280, 1000}};
    const FrameBorders none{}, openbox{1, 1, 20, 5};
    // The window's middle picks the screen first: 8000 wide at -2000 has its middle at 2000, on
    // the second, though it covers more of the first. With the middle off every screen the largest
    // overlap decides: at -300 the middle is -60, yet 180 pixels lie on the first. With no overlap
    // it is centred there: (1920 - 480) / 2 = 720 and (1040 - 800) / 2 = 120.
    const struct {
        const char* what;
        WindowPlace kept;
        std::vector<ScreenArea> screens;
        FrameBorders frame;
        WindowPlace placed;
    } cases[] = {
        {"where it was", {480, 800, 100, 50, false}, two, none, {480, 800, 100, 50, false}},
        {"on the second screen", {480, 800, 2000, 50, true}, two, none, {480, 800, 2000, 50, true}},
        {"on a screen since unplugged: centred on the first",
         {480, 800, 4000, 50, false},
         two,
         none,
         {480, 800, 720, 120, false}},
        {"too large for its screen: shrunk, keeping its shape",
         {2400, 1200, 1920, 0, false},
         two,
         none,
         {1280, 640, 1920, 0, false}},
        {"partly off its screen's bottom: moved up",
         {480, 800, 100, 600, false},
         two,
         none,
         {480, 800, 100, 240, false}},
        {"the frame counts: the title bar must be on the screen too",
         {480, 768, 443, 0, false},
         {{0, 0, 1366, 768}},
         openbox,
         {464, 743, 443, 0, false}},
        {"a first window: centred, frame and all",
         {480, 800, std::nullopt, std::nullopt, false},
         {{0, 0, 1366, 768}},
         engine::assumed_frame,
         {439, 732, 459, 0, false}},
        {"8000 x 1000 at x = -2000 on two screens: onto the one under its middle",
         {8000, 1000, -2000, 0, false},
         two,
         none,
         {1280, 160, 1920, 0, false}},
        {"wholly off every screen, above them: onto the first",
         {480, 800, 100, -5000, false},
         two,
         none,
         {480, 800, 720, 120, false}},
        {"a screen of another size at its left: the one it overlaps most",
         {480, 800, -300, 100, false},
         two,
         none,
         {480, 800, 0, 100, false}},
        {"no screens known: left alone",
         {480, 800, 100, 50, false},
         {},
         none,
         {480, 800, 100, 50, false}},
    };
    // Shrinking uses the tighter axis with the frame taken off: 768 - 20 - 5 = 743 high, and 480 x
    // 743 / 768 = 464 wide. The full-screen flag passes through unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(engine::fit_to_screens(c.kept, c.screens, c.frame), c.placed) << c.what;
}

TEST(WindowPlace, TheGameIsBoxedInItsShapeUnlessTheWindowHasIt) {
    using engine::PixelBox;
    // The shape is 480 / 800 = 0.6. At 1366 x 768 the box is 768 x 0.6 = 460.8, so 461 wide, and
    // starts at (1366 - 461) / 2 = 452, rounded down. An empty window gives an empty box.
    const struct {
        int width, height;
        PixelBox box;
    } cases[] = {
        {480, 800, {0, 0, 480, 800}},
        {960, 1600, {0, 0, 960, 1600}},    // twice the density: still all of it
        {461, 768, {0, 0, 461, 768}},      // within a pixel of the shape: stretched
        {1366, 768, {452, 0, 461, 768}},   // full screen on a wide screen
        {900, 500, {300, 0, 300, 500}},    // a window no window manager kept in shape
        {600, 2000, {0, 500, 600, 1000}},  // taller than the shape: bars above and below
        {0, 0, {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::letterbox(c.width, c.height, 480, 800), c.box)
            << c.width << "x" << c.height;
}

TEST(WindowPlace, AMissingFileIsTheDefaultAndADamagedOneTooWithOneWarning) {
    const auto dir = testing_support::make_temp_dir("window-place");
    // The folder between is not made here, so save_window_place has to create it.
    const auto file = dir / "orbelune" / "window.conf";
    Warnings w;
    EXPECT_EQ(engine::load_window_place(file, w.log), WindowPlace{});
    EXPECT_TRUE(w.lines.empty()) << "the first run has no file: nothing to warn of";

    const WindowPlace kept{640, 720, 30, 50, true};
    std::string error;
    ASSERT_TRUE(engine::save_window_place(file, kept, &error)) << error;
    EXPECT_EQ(engine::load_window_place(file, w.log), kept);
    EXPECT_TRUE(w.lines.empty());

    // The unnamed stream closes at the end of this statement, so the text is in the file before it
    // is loaded.
    std::ofstream(file) << "width = 640\nheight = lots\n";
    EXPECT_EQ(engine::load_window_place(file, w.log), WindowPlace{});
    ASSERT_EQ(w.lines.size(), 1u);
    EXPECT_NE(w.lines[0].find(file.string()), std::string::npos) << "names the file";
    EXPECT_NE(w.lines[0].find("line 2"), std::string::npos) << w.lines[0];

    std::filesystem::remove(file);
    // The path now exists but cannot be read as a file, which must count as damage with a warning,
    // not as a first run.
    std::filesystem::create_directory(file);  // not a file at all
    w.lines.clear();
    EXPECT_EQ(engine::load_window_place(file, w.log), WindowPlace{});
    EXPECT_EQ(w.lines.size(), 1u);
    std::filesystem::remove_all(dir);
}

TEST(WindowPlace, ASaveWhoseRenameFailsLeavesNoTemporaryBehind) {
    const auto dir = testing_support::make_temp_dir("window-place-rename");
    const auto file = dir / "window.conf";
    // A folder with something in it stands where the file should go, so the failure comes at the
    // last step of the save, after the temporary was written.
    std::filesystem::create_directories(file / "inside");  // no rename replaces this
    std::string error;
    EXPECT_FALSE(engine::save_window_place(file, WindowPlace{}, &error));
    EXPECT_FALSE(error.empty());
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        left.push_back(entry.path().filename().string());
    // With one expected entry the order in which the folder is listed does not matter.
    EXPECT_EQ(left, std::vector<std::string>{"window.conf"}) << "no window.conf.tmp* left";
    std::filesystem::remove_all(dir);
}

}  // namespace
