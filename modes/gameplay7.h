// Bomb collection: five bombs stand in the top row with a countdown that falls with every
// move. A bomb that sinks to the bottom row is collected 0.6 s after the board settles and
// flies to the bomb counter. Collecting the bombs asked for wins; running out of moves first
// loses, with an explosion. The board slides in from the right.
#pragma once

#include <array>
#include <memory>

#include "board/board_scene.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class gameplay7 : public orbelune::BoardScene {
  public:
    // Level parameters, written by the launchers; the live counters during play.
    // `bomb` may go below 0 when two bombs land in one sweep; below 1 means none is missing.
    static inline thread_local int bomb = 0;
    // The countdown shown on every bomb, always launched equal to `moves`.
    static inline thread_local int bomb_touch = 0;
    static inline thread_local int moves = 0;

    explicit gameplay7(engine::Engine& engine);
    static std::unique_ptr<engine::Scene> createScene(engine::Engine& engine) {
        return create_scene<gameplay7>(engine);
    }

    // The sweep of the bottom row: every bomb there is collected, and each collection lets
    // the board settle and refill again.
    void gifts();

    int level_bomb = 0;
    int level_moves = 0;
    int level_bomb_touch = 0;
    engine::Sprite* bomb_icon = nullptr;
    engine::Label* bomb_count_label = nullptr;
    // The countdowns of the five bombs, in the order they were made; null once collected.
    std::array<engine::Label*, 5> bomb_labels{};

  protected:
    void copy_launch_values() override;
    void restore_launch_values() override;
    void build_objective() override;
    void decorate_start_panel(engine::Node& panel) override;
    double arrival_time(int row, int col) const override;
    void on_piece_made(Balloon& piece) override;
    void show_counters() override;
    bool takes_taps() const override;
    void spend_move() override;
    int bar_points_per_percent() const override;
    void send_flying(Balloon& piece) override;
    void after_settling() override;
    void before_end_test() override;
    bool level_over() const override;
    bool level_won() const override;
    int win_bonus() const override;
    void show_fail_panel() override;
    void decorate_fail_panel(engine::Node& panel) override;

  private:
    void collect(Balloon& piece);
    size_t bombs_made_ = 0;
};
