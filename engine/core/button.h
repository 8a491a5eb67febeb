// A touch target with normal, pressed and disabled pictures, a title and a click handler.
// It swallows the touches it claims; a click is a release inside the button.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/node.h"

namespace engine {

class Label;
struct TouchListener;

// How keyboard and gamepad focus treats a button: `main` is where the focus first shows on
// its screen; `skip` leaves out a button that is there but leads nowhere (a locked level).
enum class FocusRole { normal, main, skip };

class Button : public Node {
  public:
    Button(Engine& engine, std::string_view normal, std::string_view pressed = "",
           std::string_view disabled = "");
    ~Button() override;
    static std::unique_ptr<Button> create(Engine& engine, std::string_view normal,
                                          std::string_view pressed = "",
                                          std::string_view disabled = "") {
        return std::make_unique<Button>(engine, normal, pressed, disabled);
    }
    NodeKind kind() const override { return NodeKind::button; }

    // Replaces the three pictures; "" leaves that state without a picture.
    void load_textures(std::string_view normal, std::string_view pressed,
                       std::string_view disabled);
    const std::string& normal_texture() const { return normal_; }
    const std::string& pressed_texture() const { return pressed_; }
    const std::string& disabled_texture() const { return disabled_; }
    // The picture to draw now, by state.
    const std::string& current_texture() const;

    void add_click_listener(std::function<void()> on_click) { on_click_ = std::move(on_click); }
    // Presses it as a player would (tests and scripted runs use taps instead).
    void click();

    void set_enabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    bool pressed() const { return pressed_now_; }
    void set_swallow_touches(bool on);
    void set_focus_role(FocusRole role) { focus_role_ = role; }
    FocusRole focus_role() const { return focus_role_; }

    // The title: a label child centred on the button; font size 0 hides it.
    void set_title(std::string_view font, std::string_view text, float font_size, Color3 color);
    Label* title_label() const { return title_; }
    void set_title_text(std::string_view text);
    void set_title_font_size(float size);
    float title_font_size() const { return title_size_; }

    // A touch that travels further than this from where it began never clicks (drag).
    static constexpr float drag_slop = 12.0f;

  private:
    bool hit(Vec2 world) const;
    void layout_title();

    std::string normal_, pressed_, disabled_;
    std::function<void()> on_click_;
    bool enabled_ = true;
    bool pressed_now_ = false;
    bool dragged_ = false;
    Label* title_ = nullptr;
    float title_size_ = 0;
    TouchListener* listener_ = nullptr;
    FocusRole focus_role_ = FocusRole::normal;
};

}  // namespace engine
