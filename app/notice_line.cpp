#include "app/notice_line.h"

#include <algorithm>

#include "engine/core/button.h"
#include "engine/core/engine.h"
#include "engine/core/label.h"

namespace {

constexpr float text_height = 20;
constexpr float line_y = 28;
constexpr engine::Color3 text_colour{255, 244, 214};

}  // namespace

NoticeLine::NoticeLine(engine::Engine& engine) : engine::Node(engine) {
    set_name("notice");
    // Posted while the menu is up (a download finishing): looked at every frame, cheaply.
    schedule_update([this](float) { refresh(); });
    refresh();
}

void NoticeLine::refresh() {
    // A menu fading out must not take a notice that the next screen's menu should show.
    if (engine().in_transition())
        return;
    engine::PlayerNotices& notices = engine().notices();
    if (notices.revision() == revision_)
        return;
    revision_ = notices.revision();
    const engine::PlayerNotices::Notice* notice = notices.next();
    if (notice && line_ && notice->id == shown_id_ && line_->title_label() &&
        line_->title_label()->string() == notice->text)
        return;
    if (line_) {
        line_->remove_from_parent();
        line_ = nullptr;
        shown_id_ = 0;
    }
    if (!notice)
        return;
    auto line = engine::Button::create(engine(), "");
    line->set_title("fonts/font.fnt", notice->text, text_height, text_colour);
    // The whole width of the screen takes the tap: a thin line of text is hard to hit.
    const engine::Size design = engine().design_size();
    line->set_content_size({design.width, 3 * text_height});
    line->set_title_font_size(text_height);
    line->set_anchor({0.5f, 0.5f});
    line->set_position(design.width / 2, line_y);
    line->set_swallow_touches(true);
    const int id = shown_id_ = notice->id;
    line->add_click_listener([this, id] {
        // The tap's answer may replace the scene; this line goes first.
        if (line_) {
            line_->remove_from_parent();
            line_ = nullptr;
        }
        engine().notices().tapped(id);
    });
    // The text is scaled down to fit the screen when it is long.
    if (engine::Label* label = line->title_label()) {
        const float width = label->content_size().width * label->scale_x();
        if (width > design.width - 24)
            line->set_title_font_size(text_height * (design.width - 24) / width);
    }
    line_ = add(std::move(line), 10);
    notices.shown(id);
    revision_ = notices.revision();
}
