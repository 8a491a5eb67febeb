// Score target against the clock. The scene class is still to be written on the board core
// (board/board_scene.h); its level parameters already exist for the launchers.
// moves: lowered by each pop but shown nowhere and never ending the level.
#pragma once

class gameplay9 {
  public:
    // Level parameters, written by the launchers; the live counters during play.
    static inline thread_local int target = 0;
    static inline thread_local int moves = 0;
};
