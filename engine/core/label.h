// Text in a bitmap font. The content size is the laid-out text: advances wide, one line high.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/node.h"

namespace engine {

struct BitmapFont;

enum class TextAlign { left, center, right };

class Label : public Node {
  public:
    Label(Engine& engine, std::string_view font, std::string_view text);
    static std::unique_ptr<Label> create(Engine& engine, std::string_view font,
                                         std::string_view text) {
        return std::make_unique<Label>(engine, font, text);
    }
    NodeKind kind() const override { return NodeKind::label; }

    const std::string& string() const { return text_; }
    void set_string(std::string_view text);
    const std::string& font_name() const { return font_name_; }
    // Null when the font could not be loaded (the label then draws nothing).
    const BitmapFont* font() const { return font_; }
    TextAlign align() const { return align_; }
    void set_align(TextAlign a) { align_ = a; }

  private:
    void relayout();
    std::string font_name_;
    const BitmapFont* font_ = nullptr;
    std::string text_;
    TextAlign align_ = TextAlign::center;
};

}  // namespace engine
