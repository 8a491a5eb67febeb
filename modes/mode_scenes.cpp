// The one place that knows every mode class: the launchers write a level's row into its
// mode's statics, and a new scene of a mode is made here.
#include "engine/core/node.h"
#include "modes/gameplay1.h"
#include "modes/gameplay10.h"
#include "modes/gameplay11.h"
#include "modes/gameplay2.h"
#include "modes/gameplay3.h"
#include "modes/gameplay4.h"
#include "modes/gameplay6.h"
#include "modes/gameplay7.h"
#include "modes/gameplay8.h"
#include "modes/gameplay9.h"
#include "progress/level_catalogue.h"
#include "progress/navigation.h"

namespace orbelune {

// Only the statics of the row's own mode are written; the others keep what they hold.
void set_mode_parameters(const LevelRow& row) {
    switch (row.mode) {
        case Mode::gameplay4:
            gameplay4::target = row.target;
            gameplay4::moves = row.moves;
            break;
        case Mode::gameplay9:
            gameplay9::target = row.target;
            break;
        case Mode::gameplay6:
            gameplay6::moves = row.moves;
            break;
        case Mode::gameplay7:
            gameplay7::bomb = row.bomb;
            gameplay7::bomb_touch = row.bomb_touch;
            gameplay7::moves = row.moves;
            break;
        case Mode::gameplay1:
            gameplay1::fruit_left = row.fruit_left;
            gameplay1::moves = row.moves;
            break;
        case Mode::gameplay11:
            gameplay11::fruit_left = row.fruit_left;
            break;
        case Mode::gameplay2:
            gameplay2::moves = row.moves;
            gameplay2::ingrdt1 = row.ingrdt1;
            gameplay2::ingrdt2 = row.ingrdt2;
            gameplay2::ingrdt3 = row.ingrdt3;
            break;
        case Mode::gameplay10:
            gameplay10::moves = row.moves;
            gameplay10::ingrdt1 = row.ingrdt1;
            gameplay10::ingrdt2 = row.ingrdt2;
            gameplay10::ingrdt3 = row.ingrdt3;
            break;
        case Mode::gameplay3:
            gameplay3::Red = row.Red;
            gameplay3::Green = row.Green;
            gameplay3::Yellow = row.Yellow;
            gameplay3::moves = row.moves;
            break;
        case Mode::gameplay8:
            gameplay8::Red = row.Red;
            gameplay8::Green = row.Green;
            gameplay8::Yellow = row.Yellow;
            gameplay8::moves = row.moves;
            break;
    }
}

std::unique_ptr<engine::Scene> make_mode_scene(engine::Engine& engine, Mode mode) {
    switch (mode) {
        case Mode::gameplay4:
            return gameplay4::createScene(engine);
        case Mode::gameplay6:
            return gameplay6::createScene(engine);
        case Mode::gameplay7:
            return gameplay7::createScene(engine);
        case Mode::gameplay9:
            return gameplay9::createScene(engine);
        case Mode::gameplay1:
            return gameplay1::createScene(engine);
        case Mode::gameplay11:
            return gameplay11::createScene(engine);
        case Mode::gameplay2:
            return gameplay2::createScene(engine);
        case Mode::gameplay10:
            return gameplay10::createScene(engine);
        case Mode::gameplay3:
            return gameplay3::createScene(engine);
        case Mode::gameplay8:
            return gameplay8::createScene(engine);
    }
    // Not reached: every mode is a case above, and the compiler names one that is missing.
    return nullptr;
}

}  // namespace orbelune
