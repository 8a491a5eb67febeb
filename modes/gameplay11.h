// Fruit collection against the clock. The scene class is still to be written on the board core
// (board/board_scene.h); its level parameters already exist for the launchers.
#pragma once

class gameplay11 {
  public:
    // Level parameters, written by the launchers; the live counters during play.
    static inline thread_local int fruit_left = 0;
};
