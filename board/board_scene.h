// The board core: the game scene that every mode plays on. It builds the head-up display and
// the start panel, fills the board, resolves taps, settles and refills, ends the level once
// with its fail or win panel and line blasters, and leads out by replay, level list or back
// key. A mode derives from it, gives its settings and overrides the seams below; each seam's
// default is the reference mode's behaviour (docs/board.md lists which to override for what).
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "board/balloon.h"
#include "board/board_rules.h"
#include "board/scene_settings.h"
#include "engine/core/action.h"
#include "engine/core/layer.h"

namespace engine {
class Label;
class ParticleSystem;
class ProgressBar;
class Sprite;
struct Touch;
struct TouchListener;
}  // namespace engine

namespace orbelune {

class BoardScene : public engine::Layer {
  public:
    BoardScene(engine::Engine& engine, SceneSettings settings);
    ~BoardScene() override;

    // A new scene holding one new layer of mode M, built; left empty when the build fails.
    template <class M>
    static std::unique_ptr<engine::Scene> create_scene(engine::Engine& engine) {
        auto scene = engine::Scene::create(engine);
        auto layer = std::make_unique<M>(engine);
        if (layer->init())
            scene->add_child(std::move(layer));
        return scene;
    }

    // The build: head-up display, back key, start panel and the stars of the level.
    bool init();
    const SceneSettings& settings() const { return settings_; }

    // The start button: makes the board's touch listener and sends the panel away.
    void button_touch();
    // The start fill and the arrival of the pieces.
    void positioning();
    void move_Fruit();
    // A tap on a cell, and its flood fill.
    void TouchToHandle(int row, int col);
    void markFruit(Balloon* piece, int row, int col, int colour);
    // Settling, the wobble of a landing and the refill.
    void ReallocateFruits();
    void effect(int row, int col);
    void Regenerate_fruits();
    // The line blasters of the win celebration.
    void col_eleminator();
    void row_eleminator();
    // The level-end test: acts on the first call that finds the level over.
    void level_complete();
    // Replay and level list (the panels' buttons).
    void pageCahnge();
    void pageCahnge1();

    engine::Node* start_panel = nullptr;
    engine::Node* win_panel = nullptr;
    engine::Node* fail_panel = nullptr;
    board::Grid grid{};
    std::vector<Balloon*> marked_list;
    std::vector<Balloon*> refill_list;
    int marked_colour = 0;
    int marked_children = 0;
    int collect_left = 0;
    int score = 0;
    engine::ProgressBar* progress_bar = nullptr;
    engine::Label* score_label = nullptr;
    engine::Label* moves_label = nullptr;
    engine::Label* target_label = nullptr;
    engine::Sprite* background = nullptr;
    float flight_time = 0;
    float burst_time = 0;
    engine::Label* collect_label = nullptr;
    engine::TouchListener* touch_listener = nullptr;

  protected:
    // ---- Seams. Launch values: copy the mode's statics / write them back for a replay. ----
    virtual void copy_launch_values() = 0;
    virtual void restore_launch_values() = 0;

    // ---- The build. ----
    // The objective on the head-up display; default: the target picture and `target_label`.
    virtual void build_objective();
    // What the start panel shows of the objective (labels on `panel`).
    virtual void decorate_start_panel(engine::Node& panel) = 0;
    // Last step of the build: clocks, figures, per-frame updates.
    virtual void build_extras() {}

    // ---- The start fill. ----
    // Seconds a piece takes to reach its cell; default (row + col) × 0.1.
    virtual double arrival_time(int row, int col) const;
    // Right after a piece is made (bombs, ingredients, markers of the start fill).
    virtual void on_piece_made(Balloon&) {}
    // Writes the mode's counters into the head-up display once the pieces are made.
    virtual void show_counters() = 0;

    // ---- A tap. ----
    // Whether board touches are resolved now; default: while the level is in play.
    virtual bool takes_taps() const;
    // After a touch on a cell has been resolved, whatever it did (clocks start here).
    virtual void after_cell_touch() {}
    // A group of `count` pieces of `colour` pops; runs before anything else of the pop.
    virtual void on_pop_start(int /*colour*/, int /*count*/) {}
    // One move is spent: lower the mode's moves and show them.
    virtual void spend_move() = 0;
    // Points per percent of the progress bar; default 40.
    virtual int bar_points_per_percent() const { return 40; }
    // What a popped piece sends off before it turns empty; default: its burst and, when it
    // carries a marker, the marker flight.
    virtual void send_flying(Balloon& piece);
    // A marker was collected by a pop, and (later) its flight arrived.
    virtual void count_marker();
    virtual void marker_arrived() {}

    // ---- Settling and refill. ----
    // After the falls are set going, before the refill (bottom-row collections start here).
    virtual void after_settling() {}
    // A refilled piece has its new colour picture (scale 0); `index` of `count` in the list.
    virtual void on_refilled(Balloon& /*piece*/, size_t /*index*/, size_t /*count*/) {}
    // A refilled piece has landed; default: the level-end test.
    virtual void refill_landed() { level_complete(); }

    // ---- The level end. ----
    // Runs on every call of `level_complete`, before the test.
    virtual void before_end_test() {}
    virtual bool level_over() const = 0;
    virtual bool level_won() const = 0;
    // First step of a win, before the unlock and the bonus (clocks stop here).
    virtual void on_win() {}
    virtual int win_bonus() const = 0;
    // The fail branch; default: the reference panel (settings), its replay button, the
    // mode's labels and the full-page advertisement.
    virtual void show_fail_panel();
    virtual void decorate_fail_panel(engine::Node& panel) = 0;

    // ---- Helpers for the modes. ----
    // "%i" of `value` into a label (nothing when the label does not exist).
    static void show_number(engine::Label* label, int value);
    // A sound effect of the game scene: once, centred, pitch and gain 1.
    void play_effect(std::string_view file);
    // A label of a number: anchor (0.5, 0.5) at `at` in `parent`.
    engine::Label* add_number(engine::Node& parent, const char* font, int value, engine::Vec2 at,
                              float scale, int z_order);
    engine::Label* add_level_number(engine::Node& panel, engine::Vec2 at);
    // A layout placed for sliding in (anchor (0, 0), at (0, -1000)) and added; null when it
    // could not be loaded.
    engine::Node* load_panel(const char* layout, int z_order);
    // load_panel, then a move-by (0, 1000) over 0.3 s.
    engine::Node* slide_in_panel(const char* layout, int z_order);
    // Binds a panel button's click; false when the panel lacks it.
    bool bind_button(engine::Node& panel, ButtonPath path, void (BoardScene::*handler)());
    // The burst particles of a popped piece (settings' scale and life), added to the scene.
    // It removes itself once spent, unless the caller keeps it to remove it later.
    engine::ParticleSystem* make_burst(const Balloon& piece, bool removes_itself = true);
    // What a popped piece sends off in the collecting modes: its burst, and a copy of its
    // picture (empty by now) at z-order 50 that waits `burst_time`, runs `flight`, and then
    // takes itself and the burst away.
    void send_burst_and_copy(Balloon& piece, engine::ActionPtr flight);
    // The two-leg flight of a collected piece: a pulse, a swing out to (480, 400) and a curve
    // up to `end` through `control1`, `control2`; each leg lasts `d`.
    static engine::ActionPtr collect_flight(float d, engine::Vec2 end = {240, 700},
                                            engine::Vec2 control1 = {400, 700},
                                            engine::Vec2 control2 = {290, 780});
    // The reference marker flight of a popped piece that carries a marker.
    void fly_marker(const Balloon& piece);
    void enable_input(bool on);

    void on_exit() override;

  private:
    bool on_board_touch(const engine::Touch& touch);
    void on_key_released(int code);
    void build_background();
    void build_progress_bar();
    void build_moves_display();
    void build_score_display();
    void build_start_panel();
    void show_start_stars(int stars);
    void restore_lone_piece();
    void pop();
    engine::ActionPtr landing_sequence(const Balloon& piece);
    void clear_cell(Balloon& piece, bool vertical);
    void start_win();
    void build_win_panel();

    SceneSettings settings_;
    std::vector<std::unique_ptr<Balloon>> pieces_;
};

}  // namespace orbelune
