/*
 * Plays the game with random input, level after level, and gathers counts and failures into a
 * Report. run() keeps a list of goal levels and makes one Session per app launch; the session
 * picks an input to suit the screen that is up, which steps one frame, and then checks the result.
 * A BoardWatch serves one game scene, while the SceneLedger and the random stream last for the
 * session. Sessions share the goals and the report by reference, so when the app ends early the
 * next session goes on with the levels still left.
 */
#include "soak_run.h"

#include <memory>
#include <sstream>

#include "app/loading.h"
#include "app/mainpage.h"
#include "board/board_rules.h"
#include "board/board_scene.h"
#include "board_watch.h"
#include "engine/core/button.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "progress/hello_world.h"
#include "progress/level_catalogue.h"
#include "progress/progress_record.h"
#include "scene_ledger.h"
#include "support/colour_groups.h"
#include "support/game_stage.h"

namespace soak {

namespace {

using engine::Vec2;

// The screen is the first child of the running scene. The result is null when there is no scene,
// no child or a screen of another type, so callers use it to ask which screen is up.
template <class T>
T* screen(engine::HeadlessStage& stage) {
    engine::Scene* scene = stage.running_scene();
    if (!scene || scene->child_count() == 0)
        return nullptr;
    return dynamic_cast<T*>(scene->children()[0].get());
}

Vec2 centre_of(const engine::Node& node) {
    const engine::Size size = node.content_size();
    return node.convert_to_world_space({size.width / 2, size.height / 2});
}

// A null holder means the button sits directly on the panel. A missing panel, holder or button
// gives null.
engine::Node* panel_button(engine::Node* panel, const char* holder, const char* name) {
    if (!panel)
        return nullptr;
    engine::Node* parent = holder ? panel->get_child_by_name(holder) : panel;
    return parent ? parent->get_child_by_name(name) : nullptr;
}

// A cell of the largest group of one colour (the first met of equals), read from the kinds.
std::optional<orbelune::board::Cell> biggest_group(const orbelune::board::Grid& grid) {
    // A null cell means the board is not filled, so there is no group to pick.
    for (const auto& row : grid)
        for (const Balloon* piece : row)
            if (!piece)
                return std::nullopt;
    std::optional<orbelune::board::Cell> best;
    // Starting at 1 leaves out single pieces, and the strict comparison keeps the first of equals:
    // of sizes 1, 3, 5, 5 the first 5 wins. With no group of two or more the result is empty.
    size_t best_size = 1;
    for (const auto& group : testing_support::colour_groups(grid))
        if (group.size() > best_size) {
            best_size = group.size();
            best = group.front();
        }
    return best;
}

// One app launch: the stage, and what the soak knows of it between frames.
class Session {
  public:
    // The game and the soak's own choices both draw from the one seed, but as separate streams, so
    // the seed in a failure line identifies both. The statics are set before launch() because they
    // outlive a session.
    Session(const Options& options, uint64_t seed, Report& report, std::vector<int>& goals)
        : options_(options),
          seed_(seed),
          report_(report),
          goals_(goals),
          stage_(stage_options(seed)),
          random_(seed ^ 0x50a4u) {
        testing_support_reset();
        stage_.launch();
        ++report_.sessions;
    }

    // Plays until the goals are met, the app ends, the deadline passes or failures pile up.
    void play() {
        while (!done() && !stage_->engine().has_ended())
            one_frame();
        // A game still running when the loop stops is booked here, or its frames would be lost.
        finish_game();
        report_.scene_changes += ledger_.scene_changes();
    }

  private:
    static testing_support::GameStageOptions stage_options(uint64_t seed) {
        testing_support::GameStageOptions o;
        o.seed = seed;
        return o;
    }

    // Every level open, so that any button may start its level.
    static void testing_support_reset() {
        HelloWorld::unlock_level = orbelune::level_count - 1;
        HelloWorld::no_of_stars.fill(0);
        HelloWorld::best_score.fill(0);
        HelloWorld::level_cmplt = false;
        HelloWorld::audio = nullptr;
        mainpage::background_music = true;
    }

    bool done() const {
        if (int(report_.failures.size()) >= options_.max_failures)
            return true;
        if (options_.deadline && std::chrono::steady_clock::now() > *options_.deadline)
            return true;
        return goals_.empty();
    }

    bool chance(int one_in) { return random_.uniform(1, one_in) == 1; }
    // Braces fix the order of the two draws, x before y, so a seed gives the same points again.
    Vec2 anywhere() { return {float(random_.uniform(0, 480)), float(random_.uniform(0, 800))}; }

    // Puts the seed and frame before the text so that the spot can be found again; the level is
    // added only while a game is watched. Once max_failures is reached, further lines are dropped.
    void fail(const std::string& what) {
        if (int(report_.failures.size()) >= options_.max_failures)
            return;
        std::ostringstream line;
        line << "seed " << seed_ << ", frame " << stage_->engine().frame_count();
        if (watch_)
            line << ", level " << game_level_ << " (" << game_frames_ << " frames into the game)";
        line << ": " << what;
        report_.failures.push_back(line.str());
    }

    // ---- input: one frame is stepped by each of these ----
    void tap(Vec2 at) { stage_->tap(at); }
    void back() { stage_->release_key(engine::key::back); }
    void wait() { stage_->step(); }

    // Steps exactly one frame whichever branch is taken, then checks it. A handler that stepped
    // twice would leave a frame unseen by the watch and the ledger.
    void one_frame() {
        // No tap may reach either scene of a transition; some are sent all the same.
        if (stage_->engine().in_transition() && chance(8))
            tap(anywhere());
        else if (auto* board = screen<orbelune::BoardScene>(*stage_))
            play_board(*board);
        else if (auto* level_select = screen<HelloWorld>(*stage_))
            pick_level(*level_select);
        else if (screen<mainpage>(*stage_))
            use_menu();
        else
            wait();  // the loading screen, a transition
        after_frame();
    }

    // The odds are per frame and tried in turn, so a later one is drawn only if those before it
    // failed.
    void use_menu() {
        if (stage_->engine().in_transition())
            return wait();
        // A rare back key ends the app: the soak then starts a new session.
        if (chance(2000))
            return back();
        if (chance(25))
            return tap(anywhere());  // the settings fan, rate, more games, privacy
        if (engine::Node* play = stage_->find("Button_13"); play && chance(30))
            return tap(centre_of(*play));
        wait();
    }

    void pick_level(HelloWorld& level_select) {
        if (stage_->engine().in_transition())
            return wait();
        if (chance(1500))
            return back();  // to the menu
        // Random taps may start whatever level is on the page shown: soaked too.
        if (chance(40))
            return tap(anywhere());
        if (!chance(10))
            return wait();
        // goals_ is not empty here, because play() tests done() before each frame. A goal must be
        // a level of the catalogue, counted from 1: level 1 uses button 0, and the result of
        // find_level is dereferenced below.
        const int level = goals_.front();
        engine::Button* button = level_select.level_buttons[size_t(level - 1)];
        if (!button) {
            fail("the level select has no button for level " + std::to_string(level));
            // Without dropping the goal, the session would come back to this level and fail on it
            // again and again.
            goals_.erase(goals_.begin());
            return wait();
        }
        // The click goes to the button object, not to a point on the screen, so no page has to be
        // turned first.
        button->click();
        wait();
        // Every level is open, and a launch replaces the screen at the end of the frame of
        // the click, with no transition.
        const orbelune::Mode mode = orbelune::find_level(level)->mode;
        const auto* board = screen<orbelune::BoardScene>(*stage_);
        if (!board || board->settings().mode != mode) {
            fail("level " + std::to_string(level) + " did not open a scene of " +
                 std::string(orbelune::mode_class_name(mode)));
            goals_.erase(goals_.begin());
        }
    }

    // An ended game is handed to end_panels(), but only if the watch belongs to this very scene. A
    // game over its frame limit is left by the back key, so a board that cannot be finished does
    // not hold up the soak.
    void play_board(orbelune::BoardScene& board) {
        if (watch_ && board_ == &board && watch_->ended())
            return end_panels(board);
        if (game_frames_ > options_.max_frames_per_game)
            return back();
        if (chance(4000))
            return back();
        if (board.start_panel && !board.touch_listener) {
            if (chance(60))
                return tap(anywhere());
            const orbelune::ButtonPath& path = board.settings().start_button;
            engine::Node* start = panel_button(board.start_panel, path.holder, path.button);
            if (start && chance(15))
                return tap(centre_of(*start));
            return wait();
        }
        // Taps come on about one frame in five. Of these, 6 in 7 are aimed and 3 in 4 of the aimed
        // ones try the biggest group: 1/5 x 6/7 x 3/4, or about one frame in eight.
        if (!chance(5))
            return wait();
        if (chance(7))
            return tap(anywhere());
        // Most taps go for the biggest group, so that wins (and their celebrations)
        // come up as often as losses.
        if (!chance(4))
            if (const auto cell = biggest_group(board.grid))
                return tap(orbelune::board::cell_centre(cell->row, cell->col));
        // Also reached when there is no group to tap. The jitter moves the point up to 22 units
        // each way from the cell's centre.
        const int row = random_.uniform(0, orbelune::board::size - 1);
        const int col = random_.uniform(0, orbelune::board::size - 1);
        const Vec2 jitter{float(random_.uniform(-22, 22)), float(random_.uniform(-22, 22))};
        tap(orbelune::board::cell_centre(row, col) + jitter);
    }

    void end_panels(orbelune::BoardScene& board) {
        if (chance(300))
            return back();
        if (chance(80))
            return tap(anywhere());
        // The level can have ended before a panel is up; until then this waits.
        engine::Node* panel = board.win_panel ? board.win_panel : board.fail_panel;
        if (!panel || !chance(20))
            return wait();
        // While this level is the current goal and short of games, replay is taken whenever its
        // button is found. With 3 games per level, that is after the first and second; later a
        // replay is a one in four chance.
        const bool more = !goals_.empty() && goals_.front() == game_level_ &&
                          level_games(game_level_) < options_.games_per_level;
        if (more || chance(4)) {
            const orbelune::ButtonPath path =
                board.win_panel ? orbelune::ButtonPath{} : board.settings().fail_button;
            if (engine::Node* replay = panel_button(panel, path.holder, path.button))
                return tap(centre_of(*replay));
        }
        if (board.win_panel)
            if (engine::Node* list = panel_button(panel, nullptr, "Button_2"); list && chance(2))
                return tap(centre_of(*list));
        back();
    }

    // Looks up with find() because operator[] would add an entry, and summary() counts the entries
    // as levels.
    int level_games(int level) const {
        auto it = report_.levels.find(level);
        return it == report_.levels.end() ? 0 : it->second.games;
    }

    // ---- checks after every frame ----
    void after_frame() {
        // The frame has been stepped, so the screen may be a new one. The ledger is asked before
        // start_game() or finish_game(), so a leak seen in the frame that leaves a game is still
        // reported under that game's level.
        engine::Engine& e = stage_->engine();
        ++report_.frames;
        check_scene_change(e);
        if (auto* board = screen<orbelune::BoardScene>(*stage_)) {
            if (board != board_)
                start_game(*board);
            ++game_frames_;
            // Taken before the watch runs, so the game is counted on the one frame where started()
            // turns true.
            const bool was_started = watch_->started();
            std::vector<std::string> found;
            watch_->after_frame(e, found);
            for (const auto& f : found)
                fail(f);
            if (!was_started && watch_->started())
                note_game_started();
            if (!ended_ && watch_->ended())
                note_game_ended();
            // Copied while the scene is alive, because won() reads the scene and finish_game() may
            // run after it is gone.
            won_ = watch_->won();
            // The sum also catches a win and a loss sound in the same game. start_game() clears
            // the counts.
            const int endings = stage_->audio().effect_count("win.ogg") +
                                stage_->audio().effect_count("levelfail.ogg");
            if (endings > 1)
                fail("the level-end sound played " + std::to_string(endings) + " times");
        } else if (board_) {
            finish_game();
        }
        check_input(e);
        check_log();
    }

    void check_scene_change(engine::Engine& e) {
        std::vector<std::string> found;
        ledger_.after_frame(e, found);
        for (const auto& f : found)
            fail(f);
    }

    void check_input(engine::Engine& e) {
        if (e.event_dispatcher().enabled() || e.in_transition()) {
            deaf_frames_ = 0;
            return;
        }
        // Equality gives one report per stretch without input; 1200 frames are 20 s at 60 frames a
        // second.
        if (++deaf_frames_ == 1200)
            fail("input off for 20 s outside any transition");
    }

    void check_log() {
        for (const auto& line : stage_->log_lines())
            if (line.rfind("error:", 0) == 0)
                fail("log: " + line);
        // Cleared so that the next frame does not report the same lines again.
        stage_->clear_log();
    }

    // ---- games ----
    void start_game(orbelune::BoardScene& board) {
        // Books the previous game first, while game_level_ and the counters still belong to it.
        // This covers a replay, where one board follows another directly.
        finish_game();
        board_ = &board;
        watch_ = std::make_unique<BoardWatch>(board);
        game_level_ = HelloWorld::current_level + 1;
        game_frames_ = 0;
        ended_ = false;
        won_ = false;
        stage_->audio().clear();
    }

    // Called once the board is filled, so a scene left before that is not counted as a game.
    void note_game_started() {
        ++report_.games;
        ++report_.levels[game_level_].games;
    }

    void note_game_ended() {
        ended_ = true;
        ++report_.games_ended;
    }

    // Does nothing without a watch, so it may be called again after a game is booked. A game left
    // before its end adds frames but neither a win nor a loss.
    void finish_game() {
        if (!watch_)
            return;
        auto& count = report_.levels[game_level_];
        count.frames += game_frames_;
        // The scene may be gone by now: only what was noted while it ran is used.
        if (ended_)
            (won_ ? count.wins : count.fails)++;
        if (!goals_.empty() && goals_.front() == game_level_ &&
            count.games >= options_.games_per_level)
            goals_.erase(goals_.begin());
        // Both are cleared together: after_frame() uses the watch whenever the scene on screen
        // equals board_.
        watch_.reset();
        board_ = nullptr;
    }

    const Options& options_;
    uint64_t seed_;
    Report& report_;
    std::vector<int>& goals_;
    testing_support::GameStage stage_;
    engine::Random random_;

    SceneLedger ledger_;
    int deaf_frames_ = 0;

    orbelune::BoardScene* board_ = nullptr;
    std::unique_ptr<BoardWatch> watch_;
    int game_level_ = 0;
    int game_frames_ = 0;
    bool ended_ = false;
    bool won_ = false;
};

}  // namespace

// Without a deadline this makes one round; with one, rounds repeat until time is up or
// max_failures is reached. An empty level list means the whole catalogue.
Report run(const Options& options) {
    Report report;
    std::vector<int> all = options.levels;
    if (all.empty())
        for (int level = 1; level <= orbelune::level_count; ++level)
            all.push_back(level);
    uint64_t seed = options.seed;
    // The long run goes round the levels again, each round with new seeds.
    do {
        std::vector<int> goals = all;
        while (!goals.empty() && int(report.failures.size()) < options.max_failures &&
               !(options.deadline && std::chrono::steady_clock::now() > *options.deadline)) {
            // Each launch takes the next seed, also across rounds: from 100 the sessions run with
            // 100, 101, 102 and so on.
            Session session(options, seed++, report, goals);
            session.play();
        }
    } while (options.deadline && std::chrono::steady_clock::now() < *options.deadline &&
             int(report.failures.size()) < options.max_failures);
    return report;
}

std::string summary(const Report& report) {
    std::ostringstream out;
    out << "soak: " << report.frames << " frames, " << report.games << " games ("
        << report.games_ended << " played to their end), " << report.levels.size() << " levels, "
        << report.sessions << " app launches, " << report.scene_changes << " scene changes\n";
    // Levels are summed into their modes here, since the report keeps counts per level only.
    std::map<orbelune::Mode, LevelCount> modes;
    std::map<orbelune::Mode, int> level_counts;
    for (const auto& [level, count] : report.levels) {
        const orbelune::Mode mode = orbelune::find_level(level)->mode;
        auto& m = modes[mode];
        m.games += count.games, m.wins += count.wins, m.fails += count.fails;
        m.frames += count.frames;
        ++level_counts[mode];
    }
    for (const auto& [mode, m] : modes)
        out << "  " << orbelune::mode_class_name(mode) << ": " << level_counts[mode] << " levels, "
            << m.games << " games, " << m.wins << " won, " << m.fails << " lost, " << m.frames
            << " frames\n";
    for (const auto& f : report.failures)
        out << "  FAILURE " << f << '\n';
    return out.str();
}

}  // namespace soak
