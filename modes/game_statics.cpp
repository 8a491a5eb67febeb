/*
 * Assigns fixed values to the progress, page and mode statics, for the calling thread alone. Fruit
 * and colour scenes work on references to their mode's counters, so a reset during play reaches
 * the running level at once. There a fruit_left of 0 already counts as won, so call this between
 * games.
 */
#include "modes/game_statics.h"

#include "app/mainpage.h"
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
#include "progress/hello_world.h"

namespace orbelune {

void reset_game_statics() {
    HelloWorld::unlock_level = 0;
    HelloWorld::current_level = 0;
    HelloWorld::no_of_stars.fill(0);
    HelloWorld::best_score.fill(0);
    HelloWorld::score_divident = 0;
    HelloWorld::level_cmplt = false;
    HelloWorld::audio = nullptr;
    // The one static here that goes back to true; the others return to zero, false or null.
    mainpage::background_music = true;
    gameplay4::target = gameplay4::moves = 0;
    gameplay9::target = gameplay9::moves = 0;
    gameplay6::moves = 0;
    gameplay7::bomb = gameplay7::bomb_touch = gameplay7::moves = 0;
    gameplay1::fruit_left = gameplay1::moves = 0;
    gameplay11::fruit_left = 0;
    gameplay2::moves = gameplay2::ingrdt1 = gameplay2::ingrdt2 = gameplay2::ingrdt3 = 0;
    gameplay10::moves = gameplay10::ingrdt1 = gameplay10::ingrdt2 = gameplay10::ingrdt3 = 0;
    gameplay3::Red = gameplay3::Green = gameplay3::Yellow = gameplay3::moves = 0;
    gameplay8::Red = gameplay8::Green = gameplay8::Yellow = gameplay8::moves = 0;
}

}  // namespace orbelune
