// A bar that shows a picture cut to a percentage of its width, filling from one side.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/node.h"

namespace engine {

enum class BarDirection { from_left, from_right };

class ProgressBar : public Node {
  public:
    ProgressBar(Engine& engine, std::string_view image);
    static std::unique_ptr<ProgressBar> create(Engine& engine, std::string_view image) {
        return std::make_unique<ProgressBar>(engine, image);
    }
    NodeKind kind() const override { return NodeKind::progress_bar; }

    const std::string& texture() const { return texture_; }
    // Kept within 0..100: a value above 100 shows a full bar.
    void set_percent(float percent);
    float percent() const { return percent_; }
    void set_direction(BarDirection d) { direction_ = d; }
    BarDirection direction() const { return direction_; }

  private:
    std::string texture_;
    float percent_ = 0;
    BarDirection direction_ = BarDirection::from_left;
};

}  // namespace engine
