// Puts every game static back to its start-of-process value. Statics are thread-local and
// tests share a thread, so each test starts with this.
#pragma once

// The mode and progress headers come along: the tests that reset the statics read them.
#include "app/mainpage.h"
#include "modes/game_statics.h"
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

namespace testing_support {

inline void reset_game_statics() {
    orbelune::reset_game_statics();
}

}  // namespace testing_support
