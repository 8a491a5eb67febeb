// What one played game leaves behind: how it ended, its final score and stars, and how much
// of the level's budget of moves or clock steps it took.
#pragma once

#include "progress/navigation.h"

namespace orbelune::lab {

enum class GameOutcome {
    won,
    lost,
    unfinished,  // not decided within the lab's frame limit (a board left without any group)
    no_start,    // the level did not open its mode's scene, or its start button never answered
};

struct GameRecord {
    int level = 0;
    int game = 0;  // index of the game within its level
    Mode mode = Mode::gameplay4;
    GameOutcome outcome = GameOutcome::unfinished;
    int score = 0;        // final score, the win's bonus included
    int stars = 0;        // 0 for a lost game
    int moves_used = 0;   // pops
    int clock_steps = 0;  // clock steps taken when the result was decided (clock modes)
    int taps = 0;         // every tap the policy made, lone taps included
    int frames = 0;       // frames from the launch to the decision

    bool played() const { return outcome == GameOutcome::won || outcome == GameOutcome::lost; }
    friend bool operator==(const GameRecord&, const GameRecord&) = default;
};

}  // namespace orbelune::lab
