#include "modes/colour_rules.h"

namespace orbelune::colours {

using engine::Vec2;

namespace {

constexpr Vec2 off_the_bottom{265, 0};

}  // namespace

// The tests read the live counters, so a colour that is not asked passes "not equal to 0" once
// it has gone below zero: red and green copies then fly as if all three were asked.
Vec2 fly_target(int colour, const Counters& now) {
    const bool red_and_green_only = now.yellow == 0;
    switch (colour) {
        case yellow:
            return now.yellow > 0 ? Vec2{315, 560} : off_the_bottom;
        case red:
            if (now.red <= 0)
                return off_the_bottom;
            return now.green > 0 && red_and_green_only ? Vec2{185, 580} : Vec2{155, 560};
        case green:
            if (now.green <= 0)
                return off_the_bottom;
            return now.red > 0 && red_and_green_only ? Vec2{285, 580} : Vec2{245, 650};
        default:
            return off_the_bottom;
    }
}

Vec2 icon_point(int colour, const Counters& asked, Vec2 yellow_at) {
    switch (colour) {
        case green:
            return asked.red > 0 && asked.yellow == 0 ? Vec2{260, 580} : Vec2{220, 590};
        case red:
            return asked.green > 0 && asked.yellow == 0 ? Vec2{160, 580} : Vec2{130, 560};
        default:
            return yellow_at;
    }
}

}  // namespace orbelune::colours
