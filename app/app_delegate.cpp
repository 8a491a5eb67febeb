/*
 * Sets up the engine at launch and hands it the loading screen as its first scene. The background
 * and foreground handlers mirror each other: each stops or restarts both the frame loop and the
 * music.
 */
#include "app/app_delegate.h"

#include <memory>

#include "app/loading.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/io/file_system.h"

engine::GLContextAttrs AppDelegate::gl_context_attrs() {
    return {8, 8, 8, 8, 24, 8};
}

bool AppDelegate::application_did_finish_launching(engine::Engine& engine) {
    // A window view that is already set is kept, so the title applies only to one made here.
    if (!engine.window_view())
        engine.set_window_view(std::make_unique<engine::WindowView>(engine::WindowView{"My Game"}));
    engine.set_display_stats(false);
    engine.set_design_resolution({480, 800}, engine::ResolutionPolicy::exact_fit);
    engine.set_animation_interval(1.0 / 60);
    engine.files().add_search_path("res");
    // createScene loads its layout at once, so the settings above come before it.
    engine.run_with_scene(loading::createScene(engine));
    return true;
}

void AppDelegate::application_did_enter_background(engine::Engine& engine) {
    engine.stop_animation();
    engine.audio().pause_background_music();
}

void AppDelegate::application_will_enter_foreground(engine::Engine& engine) {
    engine.start_animation();
    engine.audio().resume_background_music();
}
