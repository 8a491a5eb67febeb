/*
 * Plays one level from launch to result on a headless stage and records how it went. The launcher
 * opens the scene, the start button is tapped, and then a loop either steps the stage or asks the
 * policy for a cell and taps it. The outcome is read back from the scene and from HelloWorld's
 * statics. Those statics outlive a game, so they are reset before and after it.
 */
#include "tools/lab/game_driver.h"

#include "app/app_delegate.h"
#include "app/host_calls.h"
#include "engine/core/button.h"
#include "engine/platform/headless_stage.h"
#include "modes/game_statics.h"
#include "progress/hello_world.h"
#include "progress/level_catalogue.h"
#include "progress/progress_record.h"
#include "tools/lab/scene_probe.h"
#include "tools/lab/seeds.h"

namespace orbelune::lab {

namespace {

// After a tap the board refused (the house mode's dog on its way), a player waits a moment.
constexpr int refused_tap_wait = 30;

// The engine's seed and the policy's share run seed, level and game but use different streams, so
// a game can be repeated while the two sources stay apart.
engine::HeadlessOptions stage_options(const GameSetup& setup) {
    engine::HeadlessOptions o;
    o.asset_root = setup.assets;
    // No data directory: the progress store lives in memory and dies with the game.
    o.seed = game_seed(setup.run_seed, setup.level, setup.game, SeedStream::engine);
    o.host_class = std::string(host_activity);
    o.host_methods = {"fullPageAd", "hideAd", "rateMe", "str", "privacyPolicy"};
    o.capture_log = true;
    o.record_audio = false;
    return o;
}

// The start panel's button, once it has slid far enough up to be seen and tapped.
std::optional<engine::Vec2> start_button_on_screen(const BoardScene& scene) {
    if (!scene.start_panel)
        return std::nullopt;
    const ButtonPath path = scene.settings().start_button;
    // Without a holder name the button is looked up in the panel itself. A missing holder, or a
    // child that is not a button, counts as no button yet.
    engine::Node* holder =
        path.holder ? scene.start_panel->get_child_by_name(path.holder) : scene.start_panel;
    auto* button =
        holder ? dynamic_cast<engine::Button*>(holder->get_child_by_name(path.button)) : nullptr;
    if (!button)
        return std::nullopt;
    const engine::Size size = button->content_size();
    const engine::Vec2 centre = button->convert_to_world_space({size.width / 2, size.height / 2});
    // The centre must lie strictly inside the 480 by 800 area; a button still sliding in is left
    // for a later try.
    if (centre.x <= 0 || centre.x >= 480 || centre.y <= 0 || centre.y >= 800)
        return std::nullopt;
    return centre;
}

class Game {
  public:
    explicit Game(const GameSetup& setup)
        : setup_(setup),
          stage_(stage_options(setup)),
          policy_random_(game_seed(setup.run_seed, setup.level, setup.game, SeedStream::policy)) {
        record_.level = setup.level;
        record_.game = setup.game;
        // A level without a catalogue row keeps the record's default mode.
        if (const LevelRow* row = find_level(setup.level))
            record_.mode = row->mode;
    }

    GameRecord play() {
        reset_game_statics();
        stage_.launch(app_);
        HelloWorld::audio = &stage_.engine().audio();
        // Every level open, as after a full game; the win raises it past this level.
        HelloWorld::unlock_level = setup_.level - 1;
        {
            // The block ends the launcher's life before the stage takes its next step.
            HelloWorld launcher(stage_.engine());
            launcher.launch(setup_.level);
        }
        stage_.step();
        scene_ = find_board_scene(stage_.running_scene());
        // The order matters: press_start() uses scene_, so it runs only once the scene is known to
        // exist and to have the expected mode.
        if (!scene_ || scene_->settings().mode != record_.mode || !press_start()) {
            record_.outcome = GameOutcome::no_start;
            return finish();
        }
        play_until_decided();
        return finish();
    }

  private:
    int frames() { return int(stage_.engine().frame_count()); }
    // The flag reads the other way round from its name: it is true while the level is in play and
    // false once the result is decided.
    bool decided() const { return !HelloWorld::level_cmplt; }

    bool press_start() {
        // The touch listener's appearance is the sign that play has begun, so the button is tapped
        // again until then. A panel that is gone without a listener, or the frame limit, means the
        // start failed.
        while (frames() < setup_.frame_limit && !scene_->touch_listener) {
            if (auto at = start_button_on_screen(*scene_))
                stage_.tap(*at);
            else if (!scene_->start_panel)
                return false;
            else
                stage_.step();
        }
        return scene_->touch_listener != nullptr;
    }

    // The board takes a tap when the start fill is done, input is on and the level is in play.
    bool board_takes_input() {
        return scene_->touch_listener && board_filled(*scene_) &&
               stage_.engine().event_dispatcher().enabled() && HelloWorld::level_cmplt;
    }

    void play_until_decided() {
        int wait = 0;
        while (!decided() && frames() < setup_.frame_limit) {
            // The wait after a refused tap runs down by one per pass, also while the board is not
            // taking input.
            if (wait > 0 || !board_takes_input()) {
                wait = std::max(wait - 1, 0);
                stage_.step();
                continue;
            }
            const auto cell =
                choose_tap(setup_.policy, snapshot(*scene_), current_goal(record_.mode),
                           policy_random_, setup_.lookahead);
            if (!cell) {
                // No group anywhere: nothing a player can do but wait for the clock, if any.
                stage_.step();
                continue;
            }
            // The tap's success is judged by the score alone: a rise makes it a move, and no rise
            // starts the 30-step wait. Both kinds count in taps.
            const int before = scene_->score;
            stage_.tap(board::cell_centre(cell->row, cell->col));
            ++record_.taps;
            if (scene_->score > before)
                ++record_.moves_used;
            else
                wait = refused_tap_wait;
        }
    }

    GameRecord finish() {
        record_.frames = frames();
        // A game that never started keeps only its level, index, mode and frame count.
        if (scene_ && record_.outcome != GameOutcome::no_start) {
            if (!decided()) {
                record_.outcome = GameOutcome::unfinished;
            } else {
                // play() set unlock_level to one below this level, so for level 7 it starts at 6
                // and a value of 7 or more means a win.
                const bool won = HelloWorld::unlock_level >= setup_.level;
                record_.outcome = won ? GameOutcome::won : GameOutcome::lost;
                record_.score = scene_->score;
                record_.stars =
                    won ? stars_for_score(scene_->score, HelloWorld::score_divident) : 0;
            }
            record_.clock_steps = clock_steps(*scene_).value_or(0);
        }
        // The pointer leads into this game's stage, which is destroyed with the Game, so the
        // static must not keep it.
        HelloWorld::audio = nullptr;
        return record_;
    }

    GameSetup setup_;
    // Members are destroyed in reverse order, so the stage goes before the app it launched.
    AppDelegate app_;
    engine::HeadlessStage stage_;
    engine::Random policy_random_;
    BoardScene* scene_ = nullptr;
    GameRecord record_;
};

}  // namespace

GameRecord play_game(const GameSetup& setup) {
    // The temporary Game is destroyed at the end of this statement, so the reset below also wipes
    // whatever its teardown leaves in the statics.
    GameRecord record = Game(setup).play();
    reset_game_statics();
    return record;
}

}  // namespace orbelune::lab
