// The main menu's quiet line for what the platform has to tell the player (a new version
// waiting, progress that cannot be kept): one line of the game's own font near the bottom of
// the screen, a tap on it answers it. Never shown in a level.
#pragma once

#include <memory>

#include "engine/core/node.h"

namespace engine {
class Button;
}

class NoticeLine : public engine::Node {
  public:
    explicit NoticeLine(engine::Engine& engine);
    static std::unique_ptr<NoticeLine> create(engine::Engine& engine) {
        return std::make_unique<NoticeLine>(engine);
    }

  private:
    void refresh();

    engine::Button* line_ = nullptr;
    int shown_id_ = 0;
    int revision_ = -1;
};
