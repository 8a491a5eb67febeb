// Bomb collection. The scene class is still to be written on the board core
// (board/board_scene.h); its level parameters already exist for the launchers.
// bomb_touch: the countdown shown on every bomb, always launched equal to moves.
#pragma once

class gameplay7 {
  public:
    // Level parameters, written by the launchers; the live counters during play.
    static inline thread_local int bomb = 0;
    static inline thread_local int bomb_touch = 0;
    static inline thread_local int moves = 0;
};
