/*
 * Takes the bar's size from its picture, or a default Size when none is found, and keeps the fill
 * percentage within range.
 */
#include "engine/core/progress_bar.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/io/resources.h"

namespace engine {

ProgressBar::ProgressBar(Engine& engine, std::string_view image) : Node(engine), texture_(image) {
    set_anchor({0.5f, 0.5f});
    const auto size = engine.resources().image_size(texture_);
    set_content_size(size ? *size : Size{});
}

void ProgressBar::set_percent(float percent) {
    percent_ = std::clamp(percent, 0.0f, 100.0f);
}

}  // namespace engine
