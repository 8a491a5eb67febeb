#include "engine/platform/web_app.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/audio/web_audio.h"
#include "engine/core/engine.h"
#include "engine/io/file_system.h"
#include "engine/io/key_value_store.h"
#include "engine/platform/application.h"
#include "engine/platform/content_density.h"
#include "engine/platform/focus_control.h"
#include "engine/platform/web_host_bridge.h"
#include "engine/platform/web_picture_decoder.h"
#include "engine/platform/web_probe.h"
#include "engine/render/focus_ring.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/webgl_renderer.h"

// Defined by engine/platform/web_context_library.js.
extern "C" {
void orbelune_web_cannot_play(const char* reason);
void orbelune_web_can_play_again();
}

// Defined by engine/platform/web_library.js.
extern "C" {
void orbelune_web_start(void* app, float design_width, float design_height);
int orbelune_web_asset_state(const char* path);
int orbelune_web_picture_state(int density, const char* path);
void orbelune_web_set_density(int density);
void orbelune_web_store_changed();
void orbelune_web_frame_drawn(double cpu_ms, const char* screen);
void orbelune_web_waiting(int waiting);
void orbelune_web_ended();
void orbelune_web_notice_tapped(int id);
int orbelune_web_next_warm_picture(char* path, int size);
}

namespace engine {

namespace {

// Where the runtime puts the streamed files and where IndexedDB's copy of the store lives.
constexpr const char* asset_root = "/assets";
constexpr const char* store_file = "/data/progress.txt";

enum AssetState { unknown = 0, on_its_way = 1, arrived = 2 };

// A frame that comes a little early still counts: animation frames jitter around 1/60 s.
constexpr double early_ms = 3;

// A frame that left this much of its 1/60 s unused decodes one picture the next screens will
// show (the runtime names them as they arrive): a screen's first frame then finds them ready
// instead of decoding them all at once, a long stall on a phone.
constexpr double warm_budget_ms = 8;

class WebApp {
  public:
    WebApp(Application& app, WebAppOptions options) : app_(app) {
        EngineConfig config;
        config.asset_root = asset_root;
        config.store_file = store_file;
        config.seed = options.seed;
        config.audio = std::make_unique<WebAudio>(
            [this](std::string_view name) { return asset_path(name, nullptr); });
        config.host = options.host ? std::move(options.host) : std::make_unique<WebHostBridge>();
        engine_ = std::make_unique<Engine>(std::move(config));
        focus_ = std::make_unique<FocusControl>(*engine_);
        engine_->notices().on_tapped([](int id) { orbelune_web_notice_tapped(id); });
        if (options.on_engine)
            options.on_engine(*engine_);
        engine_->on_window_view([this](WindowView&) { open_display(); });
    }

    bool launch() {
        // The picture set is known before the first scene reads its pictures' sizes.
        int w = 0, h = 0;
        emscripten_get_canvas_element_size("#screen", &w, &h);
        update_density(w, h);
        launched_ = app_.application_did_finish_launching(*engine_);
        if (!launched_) {
            std::fprintf(stderr, "orbelune: the app did not launch\n");
            return false;
        }
        if (!open_display())
            return false;
        writes_seen_ = engine_->store().writes();
        last_ms_ = emscripten_get_now();
        const Size design = engine_->design_size();
        orbelune_web_start(this, design.width, design.height);
        emscripten_set_main_loop_arg([](void* self) { static_cast<WebApp*>(self)->frame(); }, this,
                                     0, false);
        return true;
    }

    void frame() {
        const double now = emscripten_get_now();
        const double elapsed = now - last_ms_;
        last_ms_ = now;
        if (context_lost_) {
            wait_for_context(elapsed);
            return;
        }
        if (!engine_->animating()) {
            // In the background: no steps, and no catching up afterwards.
            owed_ms_ = 0;
            return;
        }
        if (waiting_) {
            if (!pictures_arrived())
                return;
            set_waiting(false);
            draw(now);
            return;
        }
        // One step per 1/60 s whatever the screen's rate: a 120 Hz screen steps every other
        // frame, a 90 Hz one two frames in three. A stall is not made up for.
        const double interval_ms = std::max(engine_->animation_interval(), 0.001) * 1000;
        owed_ms_ = std::min(owed_ms_ + elapsed, 4 * interval_ms);
        if (owed_ms_ < interval_ms - early_ms)
            return;
        owed_ms_ -= interval_ms;
        engine_->step(float(interval_ms / 1000));
        if (engine_->has_ended()) {
            end();
            return;
        }
        sync_store();
        if (!pictures_arrived()) {
            set_waiting(true);
            return;
        }
        draw(now);
    }

    // --- from the page ---
    void touch(int phase, float x, float y) {
        // A touch begun on a lost context's blank screen is dropped, all of it; one begun
        // before goes on to its end.
        if (phase == 0)
            touch_dropped_ = context_lost_;
        if (touch_dropped_)
            return;
        const Vec2 at = engine_->window_to_design({x, y});
        TouchPhase p = TouchPhase::cancelled;
        switch (phase) {
            case 0:
                focus_->pointer_used();
                p = TouchPhase::began;
                ++touch_id_;
                break;
            case 1:
                p = TouchPhase::moved;
                break;
            case 2:
                p = TouchPhase::ended;
                break;
            default:
                break;
        }
        engine_->queue_input(TouchEvent{p, at, touch_id_});
        deliver_now();
    }

    void key(int code, bool pressed) {
        engine_->queue_input(KeyEvent{code, pressed});
        deliver_now();
    }

    // Input reaches the game inside the browser's own event handler, so that what a button
    // does runs within the player's gesture: a browser opens a window (the host's addresses)
    // only from there. While the game waits for pictures it is held for the next step.
    void deliver_now() {
        if (launched_ && !waiting_ && !context_lost_)
            engine_->deliver_input();
    }

    // From the page: a line for the player, shown by the game (PlayerNotices).
    void notice(int id, const char* text, bool lasting) {
        engine_->notices().post(id, text ? text : "", lasting);
    }

    // The page's arrow, W A S D, Enter and Space keys and mouse moves (web_runtime.js).
    void focus(int action, bool pressed) {
        if (action >= 0 && action <= 3) {
            if (pressed)
                focus_->move(FocusMove(action));
        } else if (action == 4) {
            pressed ? focus_->press() : focus_->release_press();
        } else if (action == 5) {
            focus_->pointer_used();
        }
        deliver_now();
    }

    void visibility(bool visible) {
        if (!launched_ || visible == !background_)
            return;
        background_ = !visible;
        if (background_) {
            focus_->let_go();  // the page may never hear the key come up
            sync_store();      // a hidden page may be closed without another word
        }
        if (background_)
            app_.application_did_enter_background(*engine_);
        else
            app_.application_will_enter_foreground(*engine_);
    }

    void resize(float css_width, float css_height, int pixel_width, int pixel_height) {
        engine_->set_frame_size({css_width, css_height});
        update_density(pixel_width, pixel_height);
        if (renderer_)
            renderer_->set_screen_size(pixel_width, pixel_height);
        if (scene_)
            scene_->invalidate();
    }

    // What tests and benchmarks read (web_probe.h), answered as JSON text that stays valid
    // until the next question.
    const char* answer(std::string text) {
        reply_ = std::move(text);
        return reply_.c_str();
    }
    const Engine& engine() const { return *engine_; }
    bool waiting() const { return waiting_; }

    // For the browser tests: the frame on screen drawn again, whole, so that they can compare
    // it with what was drawn in part. Tells whether the frame before kept the screen's pixels,
    // and how many regions have started from the backdrop layer's copy so far.
    const char* redraw_whole() {
        const bool kept = scene_ && scene_->last_frame().kept_screen;
        const long layer_regions = scene_ ? scene_->layer_regions_drawn() : 0;
        if (scene_) {
            scene_->invalidate();
            scene_->render();
            renderer_->present();
        }
        return answer(std::string(R"({"kept":)") + (kept ? "true" : "false") +
                      R"(,"layerRegions":)" + std::to_string(layer_regions) + "}");
    }

    // --- the WebGL context, lost and given back (phones take it from pages in the
    // background). While it is lost the game is held as it is, with no steps, so that the
    // same scene comes back; everything drawn is made again from the files already here.
    void context_lost() {
        context_lost_ = true;
        lost_waited_ms_ = 0;
        if (renderer_)
            renderer_->context_lost();
        scene_.reset();
        renderer_.reset();
        focus_->let_go();
    }

    void context_restored() {
        if (!context_lost_)
            return;
        if (emscripten_webgl_make_context_current(context_) != EMSCRIPTEN_RESULT_SUCCESS ||
            !make_renderer()) {
            scene_.reset();
            renderer_.reset();
            tell_cannot_play("lost");
            return;
        }
        context_lost_ = false;
        last_ms_ = emscripten_get_now();
        owed_ms_ = 0;
        if (told_cannot_play_) {
            told_cannot_play_ = false;
            orbelune_web_can_play_again();
        }
    }

  private:
    // How long a lost WebGL context may stay lost while the page is shown before the player
    // is told that the game cannot go on here. A browser that gives it back does so at once
    // when it can; one that gives it back later still finds the game waiting.
    static constexpr double give_up_on_context_ms = 5000;

    void wait_for_context(double elapsed_ms) {
        if (background_ || told_cannot_play_)
            return;
        // A long gap between two frames is time the page was not shown.
        lost_waited_ms_ += std::min(elapsed_ms, 100.0);
        if (lost_waited_ms_ >= give_up_on_context_ms) {
            std::fprintf(stderr, "orbelune: the WebGL context was lost and not given back\n");
            tell_cannot_play("lost");
        }
    }

    // Returning true asks the browser to give a lost context back when it can.
    static EM_BOOL on_context_lost(int, const void*, void* self) {
        static_cast<WebApp*>(self)->context_lost();
        return EM_TRUE;
    }
    static EM_BOOL on_context_restored(int, const void*, void* self) {
        static_cast<WebApp*>(self)->context_restored();
        return EM_TRUE;
    }

    void tell_cannot_play(const char* reason) {
        told_cannot_play_ = true;
        orbelune_web_cannot_play(reason);
    }

    bool open_display() {
        if (renderer_ || context_lost_)
            return true;
        EmscriptenWebGLContextAttributes attrs;
        emscripten_webgl_init_context_attributes(&attrs);
        // Every frame is opaque: no alpha, depth or stencil buffer is needed. The drawing
        // buffer is kept from frame to frame, so that only what changed is drawn again: on
        // a high-density screen a whole frame is millions of pixels filled several times.
        attrs.alpha = false;
        attrs.depth = false;
        attrs.stencil = false;
        attrs.antialias = false;
        attrs.premultipliedAlpha = false;
        attrs.preserveDrawingBuffer = true;
        attrs.majorVersion = 2;
        // The renderer draws with core WebGL only: turning on each of the browser's dozens of
        // extensions at the start would cost a wait for the GPU process per extension.
        attrs.enableExtensionsByDefault = false;
        EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
            emscripten_webgl_create_context("#screen", &attrs);
        if (context <= 0) {
            attrs.majorVersion = 1;
            context = emscripten_webgl_create_context("#screen", &attrs);
        }
        if (context <= 0 ||
            emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
            std::fprintf(stderr, "orbelune: this browser cannot draw with WebGL\n");
            tell_cannot_play("webgl");
            return false;
        }
        context_ = context;
        if (!make_renderer()) {
            renderer_.reset();
            tell_cannot_play("webgl");
            return false;
        }
        emscripten_set_webglcontextlost_callback("#screen", this, true, on_context_lost);
        emscripten_set_webglcontextrestored_callback("#screen", this, true, on_context_restored);
        return true;
    }

    // The renderer and the scene's textures on the current context, at its drawing buffer's
    // size; the pictures are decoded again from their files as they are drawn.
    bool make_renderer() {
        // The page made the context first (web_runtime.js): its attributes are the ones
        // that hold, whatever was asked here.
        EmscriptenWebGLContextAttributes got;
        const bool kept =
            emscripten_webgl_get_context_attributes(context_, &got) == EMSCRIPTEN_RESULT_SUCCESS &&
            got.preserveDrawingBuffer;
        renderer_ = std::make_unique<WebGLRenderer>(kept);
        if (!renderer_->ready())
            return false;
        int w = 0, h = 0;
        emscripten_webgl_get_drawing_buffer_size(context_, &w, &h);
        renderer_->set_screen_size(w, h);
        update_density(w, h);
        scene_ = std::make_unique<SceneRenderer>(*engine_, *renderer_, decoder_);
        scene_->textures().set_on_the_way(
            [this](std::string_view name) { return picture_state(name) == on_its_way; });
        return true;
    }

    // The picture set for the pixels the drawing buffer has (the page keeps the canvas the
    // game's box); the page's runtime downloads that set's pictures when it has not, and the
    // textures follow a few a frame as they arrive.
    void update_density(int pixel_width, int pixel_height) {
        const int density = content_density_for(pixel_width, pixel_height, engine_->design_size());
        if (density != engine_->content_density())
            engine_->set_content_density(density);
        orbelune_web_set_density(density);
    }

    // A picture's state in the set of the current density, found along the search paths:
    // on its way while its file (or the 1x one standing in for it) is still coming or is
    // being decoded by the browser.
    int picture_state(std::string_view name) const {
        if (!is_safe_asset_name(name) || name.front() == '/')
            return unknown;
        for (const std::string& folder : engine_->files().search_paths()) {
            const std::string candidate =
                folder.empty() ? std::string(name) : folder + "/" + std::string(name);
            const int s = orbelune_web_picture_state(engine_->content_density(), candidate.c_str());
            if (s != unknown)
                return s;
        }
        return unknown;
    }

    // The path under the asset root that a name finds along the search paths, as the file
    // system would, but also for files still on their way (and sounds, which never become
    // files: the runtime decodes them itself).
    std::string asset_path(std::string_view name, int* state) const {
        if (!is_safe_asset_name(name) || name.front() == '/')
            return {};
        for (const std::string& folder : engine_->files().search_paths()) {
            std::string candidate =
                folder.empty() ? std::string(name) : folder + "/" + std::string(name);
            const int s = orbelune_web_asset_state(candidate.c_str());
            if (s != unknown) {
                if (state)
                    *state = s;
                return candidate;
            }
        }
        return {};
    }

    // Asked every frame: a picture that has arrived may still be being decoded.
    bool pictures_arrived() { return scene_->pictures_arrived(); }

    void set_waiting(bool on) {
        waiting_ = on;
        orbelune_web_waiting(on ? 1 : 0);
    }

    void draw(double started_ms) {
        focus_->update();
        // Kept inside the screen by as far as the ring's lines reach, as on the desktop.
        const auto ring = focus_->ring(focus_ring_reach);
        scene_->set_overlay(ring ? focus_ring_quads(ring->area, ring->corner_radius)
                                 : std::vector<OverlayQuad>{});
        scene_->render();
        renderer_->present();
        const std::string screen = web_probe::screen_name(*engine_);
        orbelune_web_frame_drawn(emscripten_get_now() - started_ms, screen.c_str());
        if (emscripten_get_now() - started_ms < warm_budget_ms)
            warm_one_picture();
    }

    void warm_one_picture() {
        char path[512];
        if (orbelune_web_next_warm_picture(path, int(sizeof path)) > 0)
            scene_->textures().get(path);
    }

    // The store file was written: its copy in IndexedDB follows at once.
    void sync_store() {
        if (engine_->store().writes() == writes_seen_)
            return;
        writes_seen_ = engine_->store().writes();
        orbelune_web_store_changed();
    }

    void end() {
        emscripten_cancel_main_loop();
        sync_store();
        engine_->audio().stop_background_music();
        orbelune_web_ended();
    }

    Application& app_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<FocusControl> focus_;
    WebPictureDecoder decoder_;
    std::unique_ptr<WebGLRenderer> renderer_;
    std::unique_ptr<SceneRenderer> scene_;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    bool context_lost_ = false;
    bool told_cannot_play_ = false;
    bool touch_dropped_ = false;
    double lost_waited_ms_ = 0;
    bool launched_ = false;
    bool background_ = false;
    bool waiting_ = false;
    double last_ms_ = 0;
    double owed_ms_ = 0;
    int writes_seen_ = 0;
    int touch_id_ = 0;
    std::string reply_;
};

}  // namespace

bool run_web_app(Application& app, WebAppOptions options) {
    // Lives as long as the page: the browser calls its frames and its input.
    auto* web = new WebApp(app, std::move(options));
    if (web->launch())
        return true;
    delete web;
    return false;
}

}  // namespace engine

// Called by the page's runtime with the pointer it was given in orbelune_web_start.
extern "C" {

EMSCRIPTEN_KEEPALIVE void orbelune_web_touch(void* app, int phase, float x, float y) {
    static_cast<engine::WebApp*>(app)->touch(phase, x, y);
}

EMSCRIPTEN_KEEPALIVE void orbelune_web_key(void* app, int code, int pressed) {
    static_cast<engine::WebApp*>(app)->key(code, pressed != 0);
}

EMSCRIPTEN_KEEPALIVE void orbelune_web_notice(void* app, int id, const char* text, int lasting) {
    static_cast<engine::WebApp*>(app)->notice(id, text, lasting != 0);
}

EMSCRIPTEN_KEEPALIVE void orbelune_web_focus(void* app, int action, int pressed) {
    static_cast<engine::WebApp*>(app)->focus(action, pressed != 0);
}

EMSCRIPTEN_KEEPALIVE void orbelune_web_visibility(void* app, int visible) {
    static_cast<engine::WebApp*>(app)->visibility(visible != 0);
}

EMSCRIPTEN_KEEPALIVE void orbelune_web_resize(void* app, float css_width, float css_height,
                                              int pixel_width, int pixel_height) {
    static_cast<engine::WebApp*>(app)->resize(css_width, css_height, pixel_width, pixel_height);
}

EMSCRIPTEN_KEEPALIVE const char* orbelune_web_describe(void* app) {
    auto* web = static_cast<engine::WebApp*>(app);
    return web->answer(engine::web_probe::describe(web->engine(), web->waiting()));
}

EMSCRIPTEN_KEEPALIVE const char* orbelune_web_find(void* app, const char* name) {
    auto* web = static_cast<engine::WebApp*>(app);
    return web->answer(engine::web_probe::find(web->engine(), name));
}

EMSCRIPTEN_KEEPALIVE const char* orbelune_web_find_text(void* app, const char* text) {
    auto* web = static_cast<engine::WebApp*>(app);
    return web->answer(engine::web_probe::find_text(web->engine(), text));
}

EMSCRIPTEN_KEEPALIVE const char* orbelune_web_redraw_whole(void* app) {
    return static_cast<engine::WebApp*>(app)->redraw_whole();
}

EMSCRIPTEN_KEEPALIVE const char* orbelune_web_pictures(void* app) {
    auto* web = static_cast<engine::WebApp*>(app);
    return web->answer(engine::web_probe::pictures(web->engine()));
}
}
