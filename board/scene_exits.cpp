// The ways out of a game scene: replay with the launch values, the level list, and the back
// key, which leaves only when the host's "hideAd" can be called.
#include "app/host_calls.h"
#include "board/board_scene.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "progress/hello_world.h"
#include "progress/navigation.h"

namespace orbelune {

void BoardScene::pageCahnge() {
    // This scene lives on until the end of the frame: its per-frame check (the dog at the
    // house, the clock) must not end the replayed level in the flag set below.
    unschedule_update();
    restore_launch_values();
    // The replay restarts the music whatever the music setting.
    if (HelloWorld::audio)
        HelloWorld::audio->play_background_music("gamemusic.ogg", true);
    HelloWorld::level_cmplt = true;
    engine().replace_scene(make_mode_scene(engine(), settings().mode));
}

void BoardScene::pageCahnge1() {
    engine().replace_scene(make_level_select(engine()));
}

void BoardScene::on_key_released(int code) {
    if (settings().back_key_log)
        engine().log().debug("&&&&&&&&&&&&&&&&&&----------------%d", code);
    if (code != engine::key::back)
        return;
    if (!orbelune::call_host(engine(), "hideAd"))
        return;
    engine().replace_scene(make_level_select(engine()), engine::TransitionKind::fade,
                           settings().back_fade);
}

}  // namespace orbelune
