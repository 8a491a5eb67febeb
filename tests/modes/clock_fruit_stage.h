// A mode scene of type M on the game stage, opened through its level's launcher as the level
// select does, started by a tap on the start panel's button and played by taps on cells. The
// board can be painted from text for a fixture: rows top (row 8) first, '0'..'4' colours and
// 'a'..'e' the same colours carrying a fruit marker.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "board/board_rules.h"
#include "board/board_scene.h"
#include "board/board_stage.h"
#include "board/reset_statics.h"
#include "engine/core/button.h"
#include "engine/core/input.h"
#include "engine/core/label.h"
#include "engine/core/particle_system.h"
#include "engine/core/sprite.h"
#include "engine/io/key_value_store.h"
#include "progress/hello_world.h"
#include "progress/level_catalogue.h"
#include "progress/progress_record.h"
#include "support/game_stage.h"
#include "support/mode_stage.h"

// A namespace of its own keeps these names clear of the other modes' test stages.
namespace testing_support::clock_fruit {

using Rows = std::array<std::string_view, 9>;

// No two neighbours share a colour and only colours 0 and 1 are used: every tap is a lone tap
// until a fixture paints a group of another colour.
inline constexpr Rows lone_board = {"010101010", "101010101", "010101010", "101010101", "010101010",
                                    "101010101", "010101010", "101010101", "010101010"};

// A group of the board: its cells and how many of them carry a fruit.
struct Group {
    std::vector<orbelune::board::Cell> cells;
    int fruits = 0;
};

inline bool has_fruit(const Balloon& piece) {
    return piece.sprite && piece.sprite->child_count() == 1;
}

// The label among `parent`'s children that stands at `at`, or null.
inline engine::Label* label_at(const engine::Node& parent, engine::Vec2 at) {
    for (const auto& child : parent.children())
        if (auto* label = dynamic_cast<engine::Label*>(child.get()))
            if (label->position() == at)
                return label;
    return nullptr;
}

// The text of that label, or a note that there is none.
inline std::string text_at(const engine::Node& parent, engine::Vec2 at) {
    const engine::Label* label = label_at(parent, at);
    return label ? label->string() : "(no label)";
}

// The shared mode stage, with the fruit markers and the flights of the popped copies.
template <class M>
class ModeStage : public testing_support::ModeStage<M> {
  public:
    using testing_support::ModeStage<M>::ModeStage;
    using testing_support::ModeStage<M>::stage;
    using testing_support::ModeStage<M>::scene;
    using testing_support::ModeStage<M>::piece;

    // A tap on the start button; returns once the start fill has made the pieces.
    M& start() {
        M& s = scene();
        if (!this->tap_start_button())
            return s;
        stage().step(15);
        EXPECT_NE(s.grid[0][0], nullptr) << "the start fill did not run";
        return s;
    }

    // Steps until input is back on after a pop (its refill has landed), at most 2 s.
    void settle() { testing_support::ModeStage<M>::settle(120); }

    // Repaints every piece with the kinds of `rows`, with fruits where the letters say; fruits
    // elsewhere are gone. The pictures rest on their cells.
    void paint(const Rows& rows) {
        for_each_text_cell(rows, [this](int r, int c, char ch) {
            const bool fruit = ch >= 'a' && ch <= 'e';
            Balloon& p = piece(r, c);
            p.repicture(fruit ? ch - 'a' : ch - '0', 2);
            if (fruit) {
                auto marker = engine::Sprite::create(stage().engine(), "image/30.png");
                marker->set_position(24, 24);
                p.sprite->add(std::move(marker));
            }
        });
    }

    int fruits_on_board() {
        int n = 0;
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c)
                n += has_fruit(piece(r, c));
        return n;
    }

    // Every group of two or more on the board, largest first (most fruits first when asked).
    std::vector<Group> groups(bool fruits_first = false) {
        std::vector<Group> found;
        for (std::vector<orbelune::board::Cell>& cells : colour_groups(scene().grid)) {
            Group g{std::move(cells), 0};
            for (const orbelune::board::Cell& at : g.cells)
                g.fruits += has_fruit(piece(at.row, at.col));
            found.push_back(std::move(g));
        }
        std::stable_sort(found.begin(), found.end(),
                         [fruits_first](const Group& a, const Group& b) {
                             if (fruits_first && a.fruits != b.fruits)
                                 return a.fruits > b.fruits;
                             return a.cells.size() > b.cells.size();
                         });
        return found;
    }

    // Taps the replay button of the fail panel once it has slid in; returns the new scene.
    M& replay() {
        M& old = scene();
        EXPECT_NE(old.fail_panel, nullptr);
        stage().step(20);
        engine::Node* button = old.fail_panel->get_child_by_name("Button_1");
        EXPECT_NE(button, nullptr);
        tap_node(stage(), *button);
        stage().step();
        M& again = scene();
        EXPECT_NE(&again, &old) << "no new scene";
        return again;
    }

    // The copies of popped pieces in flight: blank pictures at z-order 50 on the scene.
    std::vector<engine::Sprite*> flying_copies() {
        std::vector<engine::Sprite*> out;
        for (const auto& child : scene().children())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
                sprite && sprite->z_order() == 50 && sprite->texture() == "image/blank.png")
                out.push_back(sprite);
        return out;
    }
    int bursts() {
        int n = 0;
        for (const auto& child : scene().children())
            n += dynamic_cast<engine::ParticleSystem*>(child.get()) != nullptr;
        return n;
    }
    // Steps until `copy` has removed itself; returns where it stood in its last frame.
    engine::Vec2 last_position(const engine::Sprite* copy) {
        engine::Vec2 last = copy->position();
        for (int i = 0; i < 600; ++i) {
            const auto& children = scene().children();
            // Compared by address only: a removed copy is destroyed at the end of its frame.
            const bool flying =
                std::any_of(children.begin(), children.end(),
                            [copy](const auto& child) { return child.get() == copy; });
            if (!flying)
                break;
            last = copy->position();
            stage().step();
        }
        return last;
    }
};

// Clock frames counted between a tap and the landing of its refill (0.761 s): a tap made
// `landing_frames` before a clock step lands after it.
inline constexpr int landing_frames = 45;

// The lone board with a pair of colour 3 on (0, 0) and (0, 1); the first one carries a fruit.
inline constexpr Rows pair_board = {"010101010", "101010101", "010101010", "101010101", "010101010",
                                    "101010101", "010101010", "101010101", "d30101010"};

// Paints the lone board and starts the clock with a lone tap on it.
template <class M>
void start_clock(ModeStage<M>& m) {
    m.paint(lone_board);
    m.tap_cell(4, 4);
    ASSERT_TRUE(m.scene().timer_running);
}

// Steps until the clock has taken `step` steps and counted `frames` frames since the last.
template <class M>
void run_clock_to(ModeStage<M>& m, int step, int frames = 0) {
    M& s = m.scene();
    for (int i = 0; i < 100 * 30 && !(s.timer_percent == step && s.timer_frames == frames); ++i)
        m.stage().step();
    ASSERT_EQ(s.timer_percent, step);
    ASSERT_EQ(s.timer_frames, frames);
}

// The clock stands still until a touch hits a cell, then takes `100 * per_step` frames to end
// the level as a failure; after that it steps on, fills the bar and ends nothing more.
// `per_step` is the mode's step length as its rules give it, not read from the scene.
template <class M>
void expect_clock_waits_then_runs_out(ModeStage<M>& m, int level, int per_step) {
    M& s = m.open(level);
    m.stage().step(600);  // the start panel waits
    EXPECT_FALSE(s.timer_running);
    m.start();
    m.paint(lone_board);
    m.stage().step(3000);
    m.stage().tap(240, 700);  // above the board: no cell
    m.stage().step(100);
    EXPECT_FALSE(s.timer_running);
    EXPECT_EQ(s.timer_percent, 0);
    EXPECT_EQ(s.timer_frames, 0);
    EXPECT_FLOAT_EQ(s.timer_bar->percent(), 0);

    m.tap_cell(4, 4);  // a lone tap; its frame is the clock's first
    EXPECT_TRUE(s.timer_running);
    EXPECT_EQ(s.score, 0);
    EXPECT_EQ(s.timer_frames, 1);
    m.stage().step(100 * per_step - 2);
    EXPECT_EQ(s.timer_percent, 99);
    EXPECT_FLOAT_EQ(s.timer_bar->percent(), 98);
    EXPECT_TRUE(HelloWorld::level_cmplt);
    EXPECT_EQ(s.fail_panel, nullptr);

    m.stage().step();  // the hundredth step
    EXPECT_EQ(s.timer_percent, 100);
    EXPECT_FLOAT_EQ(s.timer_bar->percent(), 99);
    EXPECT_FALSE(HelloWorld::level_cmplt);
    ASSERT_NE(s.fail_panel, nullptr);
    engine::Node* panel = s.fail_panel;
    EXPECT_EQ(m.stage().audio().effect_count("levelfail.ogg"), 1);
    EXPECT_EQ(m.stage().audio().music_state(), engine::RecordingAudio::MusicState::paused);

    m.stage().step(per_step);
    EXPECT_EQ(s.timer_percent, 101);
    EXPECT_FLOAT_EQ(s.timer_bar->percent(), 100);
    m.stage().step(20 * per_step);
    EXPECT_TRUE(s.timer_running);
    EXPECT_EQ(s.timer_percent, 121);
    EXPECT_FLOAT_EQ(s.timer_bar->percent(), 100);
    EXPECT_EQ(s.fail_panel, panel);
    EXPECT_EQ(m.stage().audio().effect_count("levelfail.ogg"), 1);
    EXPECT_EQ(m.stage().host().count("fullPageAd"), 1);
    EXPECT_EQ(s.win_panel, nullptr);
}

// A pop of the pair of `pair_board` reaches the goal that `set_goal` gives, timed so that its
// refill lands in clock step `step`: the clock stops there and pays for the steps left.
template <class M, class SetGoal>
void expect_win_paid_at_step(ModeStage<M>& m, int level, SetGoal set_goal, int step) {
    M& s = m.open(level);
    set_goal();
    m.start();
    start_clock(m);
    m.paint(pair_board);
    // Tap mid-step, so the landing falls well inside step `step`.
    const int per_step = s.frames_per_step;
    const int before = per_step / 2 + per_step * 3 - landing_frames;
    run_clock_to(m, step - 3 + before / per_step, before % per_step);
    m.tap_cell(0, 0);
    EXPECT_EQ(s.score, 20);
    m.settle();
    EXPECT_FALSE(HelloWorld::level_cmplt);
    EXPECT_FALSE(s.timer_running);
    EXPECT_EQ(s.timer_percent, step);
    const int final_score = 20 + 40 * (100 - step);
    EXPECT_EQ(s.score, final_score);
    m.stage().step(5 * 60);
    EXPECT_EQ(s.timer_percent, step) << "the clock stands after a win";
    ASSERT_NE(s.win_panel, nullptr);
    EXPECT_EQ(text_at(*s.win_panel, {300, 327}), std::to_string(final_score));
    EXPECT_EQ(m.stage().store().get_int(orbelune::best_score_key(level - 1)), final_score);
}

// The clock's hundredth step comes while a pop's refill is still falling in: the level ends
// then, won when the pop had reached the goal in the frame of its tap and lost otherwise; the
// landings after it change nothing.
template <class M, class SetGoal>
void expect_clock_ends_during_settling(ModeStage<M>& m, int level, SetGoal set_goal, bool reached) {
    M& s = m.open(level);
    set_goal();
    m.start();
    start_clock(m);
    m.paint(pair_board);
    run_clock_to(m, 99);
    m.tap_cell(0, 0);
    EXPECT_FALSE(m.stage().engine().event_dispatcher().enabled());
    m.stage().step(s.frames_per_step - 1);
    EXPECT_EQ(s.timer_percent, 100);
    EXPECT_FLOAT_EQ(m.piece(8, 0).sprite->scale(), 0) << "the refill has not landed yet";
    EXPECT_FALSE(HelloWorld::level_cmplt);
    EXPECT_TRUE(m.stage().engine().event_dispatcher().enabled());
    EXPECT_EQ(s.timer_running, !reached);
    EXPECT_EQ(s.score, 20) << "no time bonus at the last step";
    EXPECT_EQ(s.fail_panel != nullptr, !reached);
    m.stage().step(6 * 60);
    EXPECT_EQ(s.score, 20);
    EXPECT_EQ(s.win_panel != nullptr, reached);
    EXPECT_EQ(m.stage().audio().effect_count("win.ogg"), reached ? 1 : 0);
    EXPECT_EQ(m.stage().audio().effect_count("levelfail.ogg"), reached ? 0 : 1);
    EXPECT_EQ(m.stage().host().count("fullPageAd"), 1);
}

// How a headless player ended a level: the points of its pops, before any bonus.
struct PlayThrough {
    bool ended = false;
    int pops = 0;
    int pop_points = 0;
    int fruits = 0;  // collected by the pops
};

// Taps the largest group (the one with most fruits first, if asked) until the level ends;
// with no group on the board a lone tap lets time pass.
template <class M>
PlayThrough play_level(ModeStage<M>& m, bool fruits_first) {
    PlayThrough p;
    for (int turn = 0; turn < 500 && HelloWorld::level_cmplt; ++turn) {
        const std::vector<Group> groups = m.groups(fruits_first);
        if (groups.empty()) {
            m.tap_cell(4, 4);
            m.stage().step(30);
            continue;
        }
        const orbelune::board::Cell at = groups.front().cells.front();
        m.tap_cell(at.row, at.col);
        ++p.pops;
        p.pop_points += orbelune::board::group_score(int(groups.front().cells.size()));
        p.fruits += groups.front().fruits;
        m.settle();
    }
    p.ended = !HelloWorld::level_cmplt;
    return p;
}

// After the end of a first attempt at `level` (the highest unlocked): one panel, and a store
// and record that agree with it and with the final score.
template <class M>
void expect_consistent_end(ModeStage<M>& m, int level, bool won) {
    M& s = m.scene();
    const int c = level - 1;
    m.stage().step(5 * 60);
    engine::KeyValueStore& store = m.stage().store();
    EXPECT_FALSE(HelloWorld::level_cmplt);
    EXPECT_EQ(m.stage().audio().music_state(), engine::RecordingAudio::MusicState::paused);
    EXPECT_EQ(m.stage().host().count("fullPageAd"), 1);
    if (won) {
        EXPECT_EQ(s.fail_panel, nullptr);
        ASSERT_NE(s.win_panel, nullptr);
        EXPECT_EQ(text_at(*s.win_panel, {300, 327}), std::to_string(s.score));
        EXPECT_EQ(text_at(*s.win_panel, {300, 257}), std::to_string(s.score));
        EXPECT_EQ(store.get_int(orbelune::best_score_key(c)), s.score);
        EXPECT_EQ(HelloWorld::best_score[size_t(c)], s.score);
        EXPECT_EQ(HelloWorld::no_of_stars[size_t(c)],
                  orbelune::stars_for_score(s.score, HelloWorld::score_divident));
        EXPECT_EQ(HelloWorld::unlock_level, level);
        EXPECT_EQ(store.get_int(orbelune::high_score_key), level);
        EXPECT_EQ(m.stage().audio().effect_count("win.ogg"), 1);
    } else {
        EXPECT_EQ(s.win_panel, nullptr);
        ASSERT_NE(s.fail_panel, nullptr);
        EXPECT_EQ(store.get_int(orbelune::best_score_key(c)), 0);
        EXPECT_EQ(HelloWorld::no_of_stars[size_t(c)], 0);
        EXPECT_EQ(HelloWorld::unlock_level, c);
        EXPECT_LT(store.get_int(orbelune::high_score_key), level);
        EXPECT_EQ(m.stage().audio().effect_count("levelfail.ogg"), 1);
    }
}

// The back key leaves quietly: no log line, a 1 s fade to the level select.
template <class M>
void expect_quiet_back_key(int level) {
    ModeStage<M> m;
    m.open(level);
    m.start();
    m.stage().clear_log();
    m.stage().release_key(engine::key::back);
    for (const std::string& line : m.stage().log_lines())
        EXPECT_EQ(line.find("&&&&"), std::string::npos) << line;
    const engine::TransitionState* fade = m.stage().engine().transition();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->kind, engine::TransitionKind::fade);
    EXPECT_FLOAT_EQ(fade->duration, 1.0f);
    EXPECT_EQ(m.find_scene(), nullptr);
    EXPECT_EQ(m.stage().host().count("hideAd"), 1);
}

}  // namespace testing_support::clock_fruit
