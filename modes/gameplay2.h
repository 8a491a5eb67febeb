// Ingredients. The scene class is still to be written on the board core
// (board/board_scene.h); its level parameters already exist for the launchers.
#pragma once

class gameplay2 {
  public:
    // Level parameters, written by the launchers; the live counters during play.
    static inline thread_local int moves = 0;
    static inline thread_local int ingrdt1 = 0;
    static inline thread_local int ingrdt2 = 0;
    static inline thread_local int ingrdt3 = 0;
};
