// Every game static back to its start-of-process value. The statics are per thread; a tool or
// test that plays many games on one thread starts each from the same state with this.
#pragma once

namespace orbelune {

void reset_game_statics();

}  // namespace orbelune
