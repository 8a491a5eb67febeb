// The real game in a real window played with the keyboard alone (xdotool key, real X key
// events): main menu, level select, level 1, its start panel, a pop that fills the score bar,
// and the back key to the level select. Screens are recognised by their colour mix against
// an offscreen run of the same game; the pop by the score bar at the top of the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "display/colours.h"
#include "display/game_process.h"
#include "display/game_window.h"
#include "engine/core/button.h"
#include "progress/hello_world.h"
#include "progress/navigation.h"
#include "support/game_stage.h"
#include "support/test_engine.h"

namespace {

using namespace testing_support;

const std::string game = ORBELUNE_GAME;
const std::string assets = ORBELUNE_TEST_ASSETS;
const std::vector<std::string> quiet_env = {"ORBELUNE_ASSETS=" + assets, "SDL_AUDIODRIVER=dummy"};

engine::Vec2 centre_of(engine::Node* node) {
    if (!node)
        return {};
    const engine::Size s = node->content_size();
    return node->convert_to_world_space({s.width / 2, s.height / 2});
}

struct Screens {
    Histogram menu{}, level_select{}, start_panel{}, board{};
    bool ok = false;
};

// The four screens as an offscreen run draws them, reached by taps where the headless game
// finds the buttons (the taps only make the references; the window sees no pointer).
const Screens& screens() {
    static Screens refs = [] {
        engine::Vec2 play, level1, start;
        {
            GameStageOptions o;
            o.assets = assets;
            GameStage stage(o);
            stage.launch_to_menu();
            play = centre_of(stage->find("Button_13"));
            stage->engine().replace_scene(orbelune::make_level_select(stage->engine()));
            stage->step(2);
            HelloWorld* select = nullptr;
            for (const auto& child : stage->running_scene()->children())
                if (auto* s = dynamic_cast<HelloWorld*>(child.get()))
                    select = s;
            level1 = centre_of(select ? select->level_buttons[0] : nullptr);
            select->launch(1);
            stage->step(60);
            start = centre_of(stage->find("Button_1"));
        }
        Screens r;
        const auto dir = make_temp_dir("keyboard-refs");
        auto shot = [&dir](const char* name) { return (dir / name).string(); };
        std::ofstream(dir / "refs.txt")
            << "wait 130\nshot " << shot("menu.png") << "\ntap " << play.x << " " << play.y
            << "\nwait 60\nshot " << shot("select.png") << "\ntap " << level1.x << " " << level1.y
            << "\nwait 80\nshot " << shot("start.png") << "\ntap " << start.x << " " << start.y
            << "\nwait 150\nshot " << shot("board.png") << "\nquit\n";
        const int code = run({game, "--offscreen", "--script", shot("refs.txt"), "--seed", "7",
                              "--data-dir", shot("data")},
                             quiet_env);
        const auto menu = read_png(dir / "menu.png");
        const auto select = read_png(dir / "select.png");
        const auto start_panel = read_png(dir / "start.png");
        const auto board = read_png(dir / "board.png");
        if (code == 0 && menu && select && start_panel && board) {
            r.menu = histogram(*menu);
            r.level_select = histogram(*select);
            r.start_panel = histogram(*start_panel);
            r.board = histogram(*board);
            r.ok = true;
        }
        std::filesystem::remove_all(dir);
        return r;
    }();
    return refs;
}

// The share of the score bar's pixels (the frame at the top middle of the board's screen)
// that differ clearly between two pictures of the same window: a pop fills a part of it.
float score_bar_change(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height || a.width == 0)
        return 1;
    const int x0 = a.width * 136 / 480, x1 = a.width * 344 / 480;
    const int y0 = a.height * 6 / 800, y1 = a.height * 34 / 800;
    int changed = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++all) {
            const size_t i = (size_t(y) * size_t(a.width) + size_t(x)) * 4;
            int most = 0;
            for (size_t c = 0; c < 3; ++c)
                most = std::max(most, std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])));
            changed += most > 48;
        }
    return all ? float(changed) / float(all) : 0;
}

class KeyboardPlay : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const auto why = GameWindow::cannot_run())
            GTEST_SKIP() << *why;
        ASSERT_TRUE(game.x().connected()) << "cannot connect to the X display";
        ASSERT_TRUE(screens().ok) << "the offscreen reference run failed";
        ASSERT_TRUE(game.start({"--seed", "7"})) << "no window of the game was mapped";
    }

    // Waits until the window shows the screen whose colour mix is nearest `expected` of all
    // four, and close to it.
    std::optional<Picture> wait_for(const Histogram& expected, double seconds) {
        const Screens& all = screens();
        const auto nearest = [&](const Picture& picture) {
            const Histogram seen = histogram(picture);
            const float mine = overlap(seen, expected);
            if (mine <= 0.75f)
                return false;
            for (const Histogram* other :
                 {&all.menu, &all.level_select, &all.start_panel, &all.board})
                if (other != &expected && overlap(seen, *other) >= mine)
                    return false;
            return true;
        };
        const auto last = game.wait_until_shown(nearest, seconds);
        if (last && nearest(*last))
            return last;
        return std::nullopt;
    }
    void key(const char* name) { ASSERT_TRUE(game.key(name)) << "xdotool key " << name; }
    std::optional<Picture> settled() { return game.settled(); }

    GameWindow game;
};

TEST_F(KeyboardPlay, FromTheMainMenuToAPopAndBackWithKeysOnly) {
    const Screens& s = screens();
    ASSERT_TRUE(wait_for(s.menu, 20)) << "the main menu never showed";
    key("Down");  // shows the focus on play
    key("Return");
    ASSERT_TRUE(wait_for(s.level_select, 20)) << "Enter on play did not open the level select";
    ASSERT_TRUE(game.after_frames(45)) << "past the transition";
    key("d");  // shows the focus on the highest unlocked level: level 1 on a fresh record
    key("space");
    ASSERT_TRUE(wait_for(s.start_panel, 20)) << "Space on level 1 did not open it";
    ASSERT_TRUE(game.after_frames(45)) << "the panel slides in";
    key("Up");
    key("Return");
    ASSERT_TRUE(wait_for(s.board, 20))
        << "Enter on the start panel's button did not start the level";
    const auto before = settled();
    const auto still = settled();
    ASSERT_TRUE(before && still);
    ASSERT_LT(score_bar_change(*before, *still), 0.002f) << "the score bar is still before a pop";

    // The focus moved on to the board's centre cell; Enter pops the group there. A cell
    // without a group pops nothing, and the bar shows a score from about a thirtieth of the
    // target on (a pop or two), so Enter and a step aside go on until the bar moves.
    bool popped = false;
    for (int tries = 0; tries < 12 && !popped; ++tries) {
        key("Return");
        const auto after = settled();
        ASSERT_TRUE(after);
        popped = score_bar_change(*still, *after) > 0.01f;
        if (!popped)
            key(tries % 2 ? "Up" : "Right");
    }
    ASSERT_TRUE(popped) << "no Enter on the board changed the score";

    key("Escape");
    ASSERT_TRUE(wait_for(s.level_select, 20)) << "Escape on the board did not lead back";
}

}  // namespace
