// The checks the soak makes on a game scene after every frame: the board holds its 81 pieces
// with sane kinds, never shows an empty piece while it waits for a tap, never sits idle with
// input switched off, and ends the level at most once. One watch per game (scene instance).
// Mode-specific checks go in mode_checks() (board_watch.cpp), keyed by the mode.
#pragma once

#include <string>
#include <vector>

#include "board/board_scene.h"
#include "engine/core/engine.h"

namespace soak {

class BoardWatch {
  public:
    explicit BoardWatch(const orbelune::BoardScene& scene) : scene_(scene) {}

    // Checks the scene as the frame left it; appends what is wrong to `failures`.
    void after_frame(engine::Engine& engine, std::vector<std::string>& failures);

    bool started() const { return filled_; }
    bool ended() const { return level_ends_ > 0; }
    bool won() const { return scene_.win_panel != nullptr; }
    // True while the level is in play, the start panel gone and input on: a tap counts.
    bool waiting_for_tap(engine::Engine& engine) const;

  private:
    void check_pieces(std::vector<std::string>& failures);
    void check_waiting(engine::Engine& engine, std::vector<std::string>& failures);
    void check_end(std::vector<std::string>& failures);
    bool pieces_at_rest() const;

    const orbelune::BoardScene& scene_;
    bool filled_ = false;
    int idle_frames_without_input_ = 0;
    bool was_in_play_ = false;
    int level_ends_ = 0;
    int end_panels_ = 0;
    const engine::Node* end_panel_ = nullptr;
    bool reported_lock_ = false;
};

// Frames the board may sit at rest with input off before it counts as a soft lock.
inline constexpr int soft_lock_frames = 300;

}  // namespace soak
