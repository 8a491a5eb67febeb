// Every game static back to its start-of-process value. The statics are per thread and a
// worker thread plays many games one after another: each starts from the same state.
#pragma once

namespace orbelune::lab {

void reset_game_statics();

}  // namespace orbelune::lab
