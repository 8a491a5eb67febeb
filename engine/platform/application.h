// The app as the platform sees it: the call-backs of launching and of the app going to the
// background and coming back. The SDL2 main loop and the headless stage both drive it.
#pragma once

namespace engine {

class Engine;

struct GLContextAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class Application {
  public:
    virtual ~Application() = default;
    // Asked when the graphics context is set up.
    virtual GLContextAttrs gl_context_attrs() { return {}; }
    virtual bool application_did_finish_launching(Engine& engine) = 0;
    virtual void application_did_enter_background(Engine& engine) = 0;
    virtual void application_will_enter_foreground(Engine& engine) = 0;
};

}  // namespace engine
