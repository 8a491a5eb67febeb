// A gamepad through SDL's game controller interface, with no hardware: SDL's virtual joystick
// stands in for a pad, and its events go through the desktop's focus input as a real pad's
// would. The pad and the left stick move the focus, A presses, B is the back key.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/button.h"
#include "engine/platform/focus_control.h"
#include "engine/platform/sdl_focus_input.h"
#include "support/test_engine.h"

namespace {

using testing_support::TestEngine;

struct Gamepad : ::testing::Test {
    TestEngine t;
    engine::Scene* scene = t.run_scene();
    engine::FocusControl focus{*t};
    std::unique_ptr<engine::SdlFocusInput> input;
    SDL_Joystick* pad = nullptr;
    int device = -1;
    int clicks[3] = {};
    int backs = 0;

    // Three buttons in a row, the middle one the main one, and a back key listener.
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            auto b = engine::Button::create(*t, "");
            b->set_content_size({80, 40});
            b->set_position(120.0f + 120.0f * float(i), 400);
            b->add_click_listener([this, i] { ++clicks[i]; });
            if (i == 1)
                b->set_focus_role(engine::FocusRole::main);
            scene->add(std::move(b));
        }
        engine::KeyboardListener keys;
        keys.on_released = [this](int code) { backs += code == engine::key::back; };
        t->event_dispatcher().add_keyboard_listener(scene, std::move(keys));

        input = std::make_unique<engine::SdlFocusInput>();
        attach();
        ASSERT_EQ(input->controllers(), 1u) << "the pad was opened as a game controller";
    }
    // Plugs in a virtual pad with every button and axis of a game controller.
    void attach() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        device = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device, 0) << SDL_GetError();
        pad = SDL_JoystickOpen(device);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
        pump();
    }
    void unplug() {
        SDL_JoystickClose(pad);
        pad = nullptr;
        ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
        device = -1;
        pump();
    }
    void TearDown() override {
        if (pad)
            SDL_JoystickClose(pad);
        if (device >= 0)
            SDL_JoystickDetachVirtual(device);
        input.reset();
    }

    // SDL's events so far, through the focus input; then a frame of the game.
    void pump() {
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            input->handle(e, focus, *t);
        t.step();
        focus.update();
    }
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(pad, b, down ? 1 : 0);
        pump();
    }
    void tap(SDL_GameControllerButton b) {
        button(b, true);
        button(b, false);
    }
    void stick_x(int value) {
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, Sint16(value));
        pump();
    }
    void stick_y(int value) {
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, Sint16(value));
        pump();
    }
    int focused_y() {
        const auto ring = focus.ring();
        return ring ? int(ring->area.origin.y + ring->area.size.height / 2) : -1;
    }
    int focused_x() {
        const auto ring = focus.ring();
        return ring ? int(ring->area.origin.x + ring->area.size.width / 2) : -1;
    }
};

TEST_F(Gamepad, ThePadAndTheStickMoveAPressesBGoesBack) {
    tap(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(focused_x(), 240) << "the first move shows the focus on the main button";
    tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(focused_x(), 360);

    // The stick moves once as it leans past the line, and again only after coming back.
    stick_x(-30000);
    EXPECT_EQ(focused_x(), 240);
    stick_x(-12000);  // still leaning, inside the dead band's edge
    EXPECT_EQ(focused_x(), 240);
    stick_x(0);
    stick_x(-30000);
    EXPECT_EQ(focused_x(), 120);
    stick_x(0);

    tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(clicks[0], 1) << "A clicked the focused button";
    EXPECT_EQ(clicks[1] + clicks[2], 0);

    tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(backs, 1) << "B is the back key";
}

TEST_F(Gamepad, TheStickPushedAwayMovesUpAndPulledBackMovesDown) {
    auto above = engine::Button::create(*t, "");
    above->set_content_size({80, 40});
    above->set_position(240, 600);  // above the middle button: y grows upwards here
    scene->add(std::move(above));
    tap(SDL_CONTROLLER_BUTTON_DPAD_LEFT);  // shows the focus on the middle button
    ASSERT_EQ(focused_y(), 400);
    stick_y(-30000);  // SDL counts a stick pushed away from the player as negative
    EXPECT_EQ(focused_y(), 600) << "up is up";
    stick_y(0);
    stick_y(30000);
    EXPECT_EQ(focused_y(), 400) << "and down is down";
}

TEST_F(Gamepad, AHeldPadDirectionRepeatsUntilItIsLetGo) {
    tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);  // shows the focus on the middle button
    tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    ASSERT_EQ(focused_x(), 360);
    button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    EXPECT_EQ(focused_x(), 240) << "one step at once";
    focus.tick(engine::FocusControl::repeat_delay - 0.05);
    EXPECT_EQ(focused_x(), 240);
    focus.tick(0.1);
    EXPECT_EQ(focused_x(), 120) << "held: the next step after the delay";
    button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    focus.tick(1);
    EXPECT_EQ(focused_x(), 240) << "let go: no more steps";
}

TEST_F(Gamepad, AnUnpluggedPadIsClosedAndLeavesNothingHeld) {
    tap(SDL_CONTROLLER_BUTTON_DPAD_LEFT);  // shows the focus
    button(SDL_CONTROLLER_BUTTON_A, true);
    button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    unplug();
    EXPECT_EQ(input->controllers(), 0u);
    // SDL lets go of what the pad held as it goes: the press ends as a release would.
    EXPECT_EQ(clicks[1], 1);
    focus.tick(1);
    EXPECT_EQ(focused_x(), 360) << "the held direction moved once and stopped";

    attach();
    ASSERT_EQ(input->controllers(), 1u);
    tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(clicks[2], 1) << "the next pad presses again";
}

}  // namespace
