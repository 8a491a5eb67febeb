// Sharp at every density: the real game, offscreen, draws the main menu and a level of the
// screenshot tour at twice and three times the design size, and an edge of a picture and of
// a label rises from 10 % to 90 % of its step within 2 device pixels; the 1x pictures
// magnified to the same size (a set that is not there) are measured too and must blur it
// wider, so the check can tell them apart. At the design size the same frames are the
// committed screenshots, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "display/colours.h"
#include "display/game_process.h"
#include "support/test_engine.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// A horizontal scan at design height y from design x0 to x1 crossing one edge.
struct Scan {
    const char* what;
    const char* shot;
    float y, x0, x1;
};
const Scan scans[] = {
    {"the title's outline (a picture)", "main_menu.png", 670, 80, 115},
    {"a heart's outline (a picture)", "score_play.png", 500, 14, 40},
    {"the target's digits (a label)", "score_play.png", 670, 170, 215},
};

std::string read_text(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

float luminance(const Picture& p, int x, int y) {
    const uint8_t* c = &p.rgba[(size_t(y) * size_t(p.width) + size_t(x)) * 4];
    return 0.2126f * float(c[0]) + 0.7152f * float(c[1]) + 0.0722f * float(c[2]);
}

// Device pixels over which the scan's strongest edge rises from 10 % to 90 % of its step:
// the run of pixels that keep rising (or falling) around the steepest one is the edge, its
// two ends the levels it goes between. Nothing when the scan finds no edge of some contrast.
std::optional<float> rise_10_90(const Picture& p, int density, const Scan& s) {
    const int row = int(std::lround((800 - s.y) * float(density)));
    std::vector<float> v;
    for (int x = int(s.x0 * float(density)); x < int(s.x1 * float(density)); ++x)
        v.push_back(luminance(p, x, row));
    if (v.size() < 3)
        return std::nullopt;
    size_t c = 0;
    for (size_t i = 0; i + 1 < v.size(); ++i)
        if (std::fabs(v[i + 1] - v[i]) > std::fabs(v[c + 1] - v[c]))
            c = i;
    const float step = v[c + 1] - v[c], sign = step > 0 ? 1.0f : -1.0f;
    auto rising = [&](size_t i) { return sign * (v[i + 1] - v[i]) > 0.05f * std::fabs(step); };
    size_t left = c, right = c;
    while (left > 0 && rising(left - 1))
        --left;
    while (right + 2 < v.size() && rising(right + 1))
        ++right;
    const float a = v[left], b = v[right + 1];
    if (std::fabs(b - a) < 60)
        return std::nullopt;
    auto crossing = [&](float share) {
        const float level = a + share * (b - a);
        for (size_t i = left; i <= right; ++i)
            if ((v[i] - level) * (v[i + 1] - level) <= 0 && v[i] != v[i + 1])
                return float(i) + (level - v[i]) / (v[i + 1] - v[i]);
        return float(right + 1);
    };
    return std::fabs(crossing(0.9f) - crossing(0.1f));
}

class Sharpness : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = new fs::path(make_temp_dir("sharpness"));
        ASSERT_EQ(run({ORBELUNE_SCREEN_TOUR, ORBELUNE_TEST_ASSETS, (*dir_ / "tour").string(),
                       (*dir_ / "unused").string()},
                      {}, 120),
                  0);
        // The score tour as far as its board in play, with its two shots.
        std::istringstream tour(read_text(*dir_ / "tour/score.txt"));
        std::ofstream script(*dir_ / "steps.txt");
        for (std::string line; std::getline(tour, line);) {
            if (line.rfind("shot ", 0) == 0) {
                const std::string name = fs::path(line.substr(5)).filename().string();
                if (name != "main_menu.png" && name != "score_play.png")
                    continue;
                script << "shot " << name << "\n";
                if (name == "score_play.png")
                    break;
            } else {
                script << line << "\n";
            }
        }
        script << "quit\n";
    }
    static void TearDownTestSuite() {
        fs::remove_all(*dir_);
        delete dir_;
    }

    // The two shots of the script drawn at `density` times the design size from `assets`.
    static fs::path draw(const std::string& name, int density, const fs::path& assets) {
        const fs::path out = *dir_ / name;
        fs::create_directories(out);
        fs::copy(*dir_ / "tour/score", out / "data", fs::copy_options::recursive);
        const auto base = fs::current_path();
        fs::current_path(out);  // the shots land where the game runs
        const int code = run(
            {ORBELUNE_GAME, "--offscreen", "--offscreen-size",
             std::to_string(480 * density) + "x" + std::to_string(800 * density), "--seed", seed(),
             "--data-dir", (out / "data").string(), "--script", (*dir_ / "steps.txt").string()},
            {"ORBELUNE_ASSETS=" + assets.string(), "SDL_VIDEODRIVER=none-at-all"}, 240);
        fs::current_path(base);
        EXPECT_EQ(code, 0) << name;
        return out;
    }
    static std::string seed() {
        std::string s = read_text(*dir_ / "tour/score.seed");
        s.erase(s.find_last_not_of(" \n") + 1);
        return s;
    }
    static std::vector<float> rises(const fs::path& shots, int density) {
        std::vector<float> out;
        for (const Scan& s : scans) {
            const auto picture = read_png(shots / s.shot);
            EXPECT_TRUE(picture) << s.shot;
            if (!picture)
                return {};
            EXPECT_EQ(picture->width, 480 * density);
            const auto r = rise_10_90(*picture, density, s);
            EXPECT_TRUE(r) << "no edge found on " << s.what;
            out.push_back(r.value_or(99));
        }
        return out;
    }

    static fs::path* dir_;
};
fs::path* Sharpness::dir_ = nullptr;

TEST_F(Sharpness, AtTheDesignSizeTheFramesAreTheCommittedScreenshots) {
    const fs::path shots = draw("1x", 1, ORBELUNE_TEST_ASSETS);
    for (const char* name : {"main_menu.png", "score_play.png"})
        EXPECT_TRUE(read_text(shots / name) == read_text(fs::path(ORBELUNE_SCREENS) / name))
            << name << " differs from docs/screens";
}

TEST_F(Sharpness, EdgesRiseWithinTwoDevicePixelsAtTwiceAndThreeTimesTheDesignSize) {
    // The same assets through a folder of their own beside which no density set lies.
    const fs::path bare = *dir_ / "bare";
    fs::create_directories(bare);
    fs::create_directory_symlink(fs::absolute(ORBELUNE_TEST_ASSETS), bare / "assets");
    const std::vector<float> blurred = rises(draw("2x-from-1x", 2, bare / "assets"), 2);
    for (int density : {2, 3}) {
        const std::vector<float> sharp =
            rises(draw(std::to_string(density) + "x", density, ORBELUNE_TEST_ASSETS), density);
        ASSERT_EQ(sharp.size(), std::size(scans));
        for (size_t i = 0; i < sharp.size(); ++i) {
            EXPECT_LE(sharp[i], 2.0f) << scans[i].what << " at " << density << "x";
            if (density == 2 && i < blurred.size()) {
                EXPECT_GT(blurred[i], 2.0f) << scans[i].what << ", the 1x picture magnified";
                std::printf("%s: rises over %.2f device pixels at 2x (%.2f from the 1x set)\n",
                            scans[i].what, sharp[i], blurred[i]);
            }
        }
    }
}

}  // namespace
