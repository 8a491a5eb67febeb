#include "engine/platform/sdl_app.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/audio/recording_audio.h"
#include "engine/audio/sdl_audio.h"
#include "engine/core/engine.h"
#include "engine/platform/application.h"
#include "engine/platform/content_density.h"
#include "engine/platform/focus_control.h"
#include "engine/platform/host_bridge.h"
#include "engine/platform/sdl_focus_input.h"
#include "engine/platform/sdl_input.h"
#include "engine/platform/sdl_window_place.h"
#include "engine/render/focus_ring.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/sdl_renderer.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// Pixels across below which a software renderer draws particles upright (see SceneRenderer).
constexpr float software_upright_particles = 24;

// The window and its drawing, opened when the app creates its window view.
class Display : public FrameControl {
  public:
    Display(Engine& engine, const SdlAppOptions& options) : engine_(engine), options_(options) {}
    ~Display() override {
        scene_.reset();
        renderer_.reset();
        if (sdl_renderer_)
            SDL_DestroyRenderer(sdl_renderer_);
        if (surface_)
            SDL_FreeSurface(surface_);
        if (window_)
            SDL_DestroyWindow(window_);
    }

    bool open(const std::string& title) {
        if (sdl_renderer_)
            return true;
        if (options_.offscreen) {
            surface_ = SDL_CreateRGBSurfaceWithFormat(0, options_.offscreen_width,
                                                      options_.offscreen_height, 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
            sdl_renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
            engine_.set_frame_size(
                {float(options_.offscreen_width), float(options_.offscreen_height)});
            update_density(options_.offscreen_width, options_.offscreen_height);
        } else {
            int w = 480, h = 800, x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
            bool fullscreen = options_.fullscreen;
            if (!options_.window_file.empty()) {
                place_ = std::make_unique<SdlWindowPlace>(options_.window_file, engine_.log());
                w = place_->width(), h = place_->height(), x = place_->x(), y = place_->y();
                fullscreen = fullscreen || place_->fullscreen();
            } else {
                fit_to_screen(&w, &h);
            }
            Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
            if (fullscreen)
                flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            window_ = SDL_CreateWindow(title.c_str(), x, y, w, h, flags);
            if (!window_) {
                std::fprintf(stderr, "orbelune: cannot open a window: %s\n", SDL_GetError());
                return false;
            }
            sdl_renderer_ = SDL_CreateRenderer(window_, -1, 0);
            if (!sdl_renderer_) {
                // A video driver with no framebuffer of its own (Wayland) has no software
                // renderer: take whatever SDL can draw with there.
                SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "", SDL_HINT_OVERRIDE);
                sdl_renderer_ = SDL_CreateRenderer(window_, -1, 0);
            }
            update_frame_size();
        }
        if (!sdl_renderer_) {
            std::fprintf(stderr, "orbelune: cannot draw: %s\n", SDL_GetError());
            return false;
        }
        renderer_ = std::make_unique<SdlRenderer>(sdl_renderer_);
        scene_ = std::make_unique<SceneRenderer>(engine_, *renderer_, decoder_);
        if (renderer_->software())
            scene_->set_upright_particles_below(software_upright_particles);
        return true;
    }

    bool is_open() const { return scene_ != nullptr; }
    SDL_Window* window() const { return window_; }

    void update_frame_size() {
        if (!window_)
            return;
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (w > 0 && h > 0)
            engine_.set_frame_size({float(w), float(h)});
        // What the drawable really has (more than the window's points on a high-density
        // screen), also when the window went to another screen.
        int drawable_w = 0, drawable_h = 0;
        if (sdl_renderer_ &&
            SDL_GetRendererOutputSize(sdl_renderer_, &drawable_w, &drawable_h) == 0)
            update_density(drawable_w, drawable_h);
        // A new size is a new framebuffer: nothing of the last frame is left in it.
        if (scene_)
            scene_->invalidate();
    }

    // The window moved or changed its size; kept for the next run when the game ends.
    void window_changed() {
        if (place_)
            place_->window_changed(window_);
    }
    void keep_window_place() {
        if (place_)
            place_->save(window_);
    }

    void toggle_fullscreen() {
        if (!window_)
            return;
        const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        update_frame_size();
    }

    // Draws the frame and shows it; `always` shows it even when nothing changed (the window
    // was uncovered).
    void draw(bool always) {
        if (!scene_)
            return;
        if (scene_->render() || always)
            renderer_->present();
    }

    // The keyboard focus ring, laid over the scene from the next frame on.
    void show_focus(const std::optional<FocusControl::Ring>& ring) {
        if (scene_)
            scene_->set_overlay(ring ? focus_ring_quads(ring->area, ring->corner_radius)
                                     : std::vector<OverlayQuad>{});
    }

    Engine& engine() override { return engine_; }

    bool screenshot(const std::filesystem::path& file, std::string* error) override {
        if (!scene_) {
            if (error)
                *error = "nothing is drawn yet";
            return false;
        }
        scene_->render();
        const auto pixels = renderer_->read_pixels(error);
        renderer_->present();
        return pixels && save_png(*pixels, file, error);
    }

  private:
    // The picture set for the pixels the game's box covers on the drawable (the whole
    // drawable while the design area is stretched over all of it): the textures follow from
    // the next frame on, a few a frame, without a restart.
    void update_density(int box_w, int box_h) {
        engine_.set_content_density(content_density_for(box_w, box_h, engine_.design_size()));
    }

    // The default 480 x 800 shrinks, keeping its shape, on a screen too small for it.
    static void fit_to_screen(int* w, int* h) {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
            return;
        // Leave room for the window's frame and title bar.
        const double room_w = usable.w * 0.95, room_h = usable.h * 0.92;
        const double scale = std::min({1.0, room_w / *w, room_h / *h});
        *w = int(std::lround(*w * scale));
        *h = int(std::lround(*h * scale));
    }

    Engine& engine_;
    const SdlAppOptions& options_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_renderer_ = nullptr;
    SdlImageDecoder decoder_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<SdlWindowPlace> place_;
};

void request_context(const GLContextAttrs& a) {
    // Only an OpenGL renderer (chosen with SDL_RENDER_DRIVER) creates a context that uses them.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
}

class Loop {
  public:
    Loop(Application& app, Engine& engine, Display& display, SdlAudio* audio,
         const SdlAppOptions& options)
        : app_(app), engine_(engine), display_(display), audio_(audio), options_(options) {
        if (!options_.offscreen)
            focus_input_ = std::make_unique<SdlFocusInput>();
    }

    int run() {
        const bool scripted = bool(options_.before_frame);
        Clock::time_point last = Clock::now();
        Clock::time_point next = last;
        bool shown = false;
        while (!quit_ && !engine_.has_ended()) {
            poll();
            if (quit_ || engine_.has_ended())
                break;
            if (!engine_.animating()) {
                // In the background: no frames at all, only wait for the window to come back.
                if (redraw_)
                    display_.draw(true), redraw_ = false;
                wait(-1);
                last = next = Clock::now();
                continue;
            }
            const Clock::time_point now = Clock::now();
            if (!options_.offscreen && now < next) {
                const auto ms = std::chrono::ceil<std::chrono::milliseconds>(next - now).count();
                wait(int(ms));
                continue;
            }
            const double interval = std::max(engine_.animation_interval(), 0.001);
            double dt = std::chrono::duration<double>(now - last).count();
            // Scripted runs are exact; a stall (a drag of the window, a debugger) is one frame.
            dt = scripted ? interval : std::clamp(dt, 0.0, 4 * interval);
            last = now;
            next += std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(interval));
            if (next < now)
                next = now;
            if (scripted && !options_.before_frame(display_))
                break;
            engine_.step(float(dt));
            if (engine_.has_ended())
                break;
            focus_.tick(dt);
            focus_.update();
            display_.show_focus(focus_.ring());
            display_.draw(redraw_ || !shown);
            redraw_ = false;
            if (!shown) {
                shown = true;
                // The sound device is opened once there is something on screen.
                if (audio_)
                    audio_->open_device();
            }
        }
        return 0;
    }

  private:
    void poll() {
        if (options_.offscreen)
            return;
        SDL_Event e;
        while (SDL_PollEvent(&e))
            handle(e);
    }

    void wait(int ms) {
        if (options_.offscreen)
            return;
        SDL_Event e;
        const int got = ms < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, ms);
        if (got)
            handle(e);
    }

    void to_background() {
        if (background_)
            return;
        background_ = true;
        input_.cancel_touch(engine_);
        focus_.let_go();
        app_.application_did_enter_background(engine_);
    }

    void to_foreground() {
        if (!background_)
            return;
        background_ = false;
        app_.application_will_enter_foreground(engine_);
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                return;
            case SDL_APP_WILLENTERBACKGROUND:
                to_background();
                return;
            case SDL_APP_DIDENTERFOREGROUND:
                to_foreground();
                return;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        display_.update_frame_size();
                        display_.window_changed();
                        redraw_ = true;
                        break;
                    case SDL_WINDOWEVENT_MOVED:
                        display_.window_changed();
                        break;
                    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                        display_.update_frame_size();
                        redraw_ = true;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        redraw_ = true;
                        break;
                    // Only a window out of sight is in the background, as an app is on a
                    // phone: another window taking the focus leaves the game (and its music)
                    // as the player set it.
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        to_background();
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                        to_foreground();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // The button may be let go over another window: no click comes of it.
                        input_.cancel_touch(engine_);
                        focus_.let_go();
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        quit_ = true;
                        break;
                    default:
                        break;
                }
                return;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F11) {
                    if (!e.key.repeat)
                        display_.toggle_fullscreen();
                    return;
                }
                break;
            default:
                break;
        }
        if (focus_input_ && focus_input_->handle(e, focus_, engine_))
            return;
        input_.handle(e, engine_);
    }

    Application& app_;
    Engine& engine_;
    Display& display_;
    SdlAudio* audio_;
    const SdlAppOptions& options_;
    SdlInput input_;
    FocusControl focus_{engine_};
    std::unique_ptr<SdlFocusInput> focus_input_;
    bool quit_ = false;
    bool background_ = false;
    bool redraw_ = false;
};

// With no display to reach, SDL falls back to a video driver that shows nothing, and a game
// would run unseen for ever. Those drivers are for whoever names one in SDL_VIDEODRIVER.
bool has_display() {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked && *asked)
        return true;
    const char* driver = SDL_GetCurrentVideoDriver();
    for (const char* unseen : {"offscreen", "dummy", "evdev"})
        if (driver && SDL_strcmp(driver, unseen) == 0)
            return false;
    return true;
}

}  // namespace

int run_sdl_app(Application& app, SdlAppOptions options) {
    if (!options.offscreen) {
        // Our frames are small: SDL's own software renderer draws them quickly, starts at
        // once and needs no GPU driver in memory. SDL_RENDER_DRIVER still picks another.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        // Its window surface is then SDL's own shared-memory framebuffer: without this, SDL
        // loads the whole OpenGL stack just to ask which vendor's driver it is.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_APP_NAME, "Orbelune");
    }
    // Offscreen needs no SDL subsystem at all: surfaces and the software renderer work alone.
    if (!options.offscreen && SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "orbelune: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    if (!options.offscreen && !has_display()) {
        std::fprintf(stderr, "orbelune: no display to open; set DISPLAY or use --offscreen\n");
        SDL_Quit();
        return 1;
    }
    int code = 1;
    {
        SdlAudio* sdl_audio = nullptr;
        EngineConfig config;
        config.asset_root = options.asset_root;
        config.store_file = options.store_file;
        config.seed = options.seed;
        if (options.offscreen) {
            auto quiet = std::make_unique<RecordingAudio>();
            quiet->set_recording(false);
            config.audio = std::move(quiet);
        } else {
            auto audio = std::make_unique<SdlAudio>();
            sdl_audio = audio.get();
            config.audio = std::move(audio);
        }
        config.host = std::move(options.host);
        Engine engine(std::move(config));
        if (sdl_audio)
            sdl_audio->set_files(&engine.files());
        if (options.on_engine)
            options.on_engine(engine);

        Display display(engine, options);
        bool display_failed = false;
        engine.on_window_view([&](WindowView& view) {
            if (!display.open(view.title))
                display_failed = true;
        });
        if (!options.offscreen)
            request_context(app.gl_context_attrs());
        const bool launched = app.application_did_finish_launching(engine);
        if (launched && !display.is_open() && !display_failed)
            display_failed = !display.open(engine.window_view() ? engine.window_view()->title : "");
        if (launched && !display_failed) {
            code = Loop(app, engine, display, sdl_audio, options).run();
            display.keep_window_place();
        } else if (!launched)
            std::fprintf(stderr, "orbelune: the app did not launch\n");
    }
    SDL_Quit();
    return code;
}

}  // namespace engine
