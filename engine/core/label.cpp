/*
 * Keeps a text with its font and measures it again at each change, so that the content size
 * follows the text.
 */
#include "engine/core/label.h"

#include "engine/core/engine.h"
#include "engine/io/bitmap_font.h"
#include "engine/io/resources.h"

namespace engine {

Label::Label(Engine& engine, std::string_view font, std::string_view text)
    : Node(engine), font_name_(font) {
    set_anchor({0.5f, 0.5f});
    // Must come before set_string, which measures with font_ at once; a null font gives size zero.
    font_ = engine.resources().font(font_name_);
    set_string(text);
}

void Label::set_string(std::string_view text) {
    text_ = std::string(text);
    relayout();
}

void Label::relayout() {
    if (!font_) {
        set_content_size({});
        return;
    }
    float width = 0, height = 0;
    layout_text(*font_, text_, &width, &height);
    set_content_size({width, height});
}

}  // namespace engine
