// What the modes change in the board core as plain data: pictures, layouts, places, timings.
// The defaults are the reference mode; a mode sets only the fields in which it differs.
#pragma once

#include <array>

#include "engine/core/geometry.h"
#include "progress/navigation.h"

namespace orbelune {

enum class MovesDisplay {
    shown,
    transparent,  // built, but drawn fully transparent (the clock modes that still count moves)
    none,
};

// A button on a panel: a direct child of the panel, or of the panel's child `holder`.
struct ButtonPath {
    const char* holder = nullptr;
    const char* button = "Button_1";
};

// Where the start panel puts its star marks for 3, 2 and 1 stored stars.
struct StarMarks {
    std::array<engine::Vec2, 3> three;
    std::array<engine::Vec2, 2> two;
    engine::Vec2 one;
};

struct SceneSettings {
    Mode mode = Mode::gameplay4;  // the replay starts a new scene of this mode

    // The scene build.
    const char* background = "image/bg2.jpg";
    MovesDisplay moves_display = MovesDisplay::shown;

    // The start panel.
    const char* start_layout = "Layer7.csb";
    ButtonPath start_button;
    engine::Vec2 start_level_number_at{300, 600};
    StarMarks start_stars{
        {{{130, 450}, {240, 480}, {350, 450}}}, {{{130, 450}, {240, 480}}}, {130, 450}};

    // The start fill: each piece starts this far from its cell.
    engine::Vec2 start_offset{0, 800};

    // A pop's burst particles.
    float burst_scale = 0.2f;
    float burst_life = 0.2f;

    // Extra wait of a refilled piece between landing and the level-end test.
    float refill_end_delay = 0;

    // The fail panel.
    const char* fail_layout = "Layer8.csb";
    ButtonPath fail_button;
    engine::Vec2 fail_level_number_at{300, 600};
    bool fail_sound_first = false;  // "levelfail.ogg" before the panel is built

    // The win panel.
    float partial_star_scale = 1;     // growth of the marks of a one- or two-star win
    bool win_shows_hud_score = true;  // the head-up score is set to the final score too

    // The back key.
    bool back_key_log = true;
    float back_fade = 0.5f;
};

}  // namespace orbelune
