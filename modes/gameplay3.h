// Colour collection with moves. The scene class is still to be written on the board core
// (board/board_scene.h); its level parameters already exist for the launchers.
// Red, Green, Yellow: colours 4, 3 and 0.
#pragma once

class gameplay3 {
  public:
    // Level parameters, written by the launchers; the live counters during play.
    static inline thread_local int Red = 0;
    static inline thread_local int Green = 0;
    static inline thread_local int Yellow = 0;
    static inline thread_local int moves = 0;
};
