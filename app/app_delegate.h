// The application object: window and frame settings at launch, and what going to the
// background and coming back do (stop and restart the frame loop and the music).
#pragma once

#include "engine/platform/application.h"

class AppDelegate : public engine::Application {
  public:
    engine::GLContextAttrs gl_context_attrs() override;
    bool application_did_finish_launching(engine::Engine& engine) override;
    void application_did_enter_background(engine::Engine& engine) override;
    void application_will_enter_foreground(engine::Engine& engine) override;
};
