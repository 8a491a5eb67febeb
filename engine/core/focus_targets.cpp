/*
 * Walks the running scene's touch listeners from the topmost down and turns what it finds into
 * focus targets in world coordinates. Buttons are tested one by one until a listener with a focus
 * grid ends the walk; its cells are added only if no button was taken before it. A result
 * therefore holds either buttons or the cells of a single grid, not a mixture. Each push to
 * `targets` goes with one to `scrolls`, so that an index means the same target in both.
 */
#include "engine/core/focus_targets.h"

#include <algorithm>

#include "engine/core/button.h"
#include "engine/core/engine.h"
#include "engine/core/scroll_view.h"

namespace engine {

namespace {

Rect world_box(const Node& node, Rect local) {
    const Affine t = node.node_to_world();
    const Vec2 corners[4] = {t.apply(local.origin),
                             t.apply(local.origin + Vec2{local.size.width, 0}),
                             t.apply(local.origin + Vec2{0, local.size.height}),
                             t.apply(local.origin + Vec2{local.size.width, local.size.height})};
    Vec2 low = corners[0], high = corners[0];
    for (const Vec2& c : corners) {
        low = {std::min(low.x, c.x), std::min(low.y, c.y)};
        high = {std::max(high.x, c.x), std::max(high.y, c.y)};
    }
    return {low, {high.x - low.x, high.y - low.y}};
}

Rect world_box(const Node& node) {
    return world_box(node, {{0, 0}, node.content_size()});
}

Rect joined(const Rect& a, const Rect& b) {
    const Vec2 low{std::min(a.origin.x, b.origin.x), std::min(a.origin.y, b.origin.y)};
    const Vec2 high{std::max(a.origin.x + a.size.width, b.origin.x + b.size.width),
                    std::max(a.origin.y + a.size.height, b.origin.y + b.size.height)};
    return {low, {high.x - low.x, high.y - low.y}};
}

// The node's box with those of everything drawn on it (a level button's stars).
Rect drawn_box(const Node& node) {
    Rect box = world_box(node);
    // A child that fails the test is skipped with its whole subtree, so a picture under a holder
    // node of zero size does not widen the box.
    for (const auto& child : node.children())
        if (child->visible() && child->displayed_opacity() > 0 && child->content_size().width > 0 &&
            child->content_size().height > 0)
            box = joined(box, drawn_box(*child));
    return box;
}

Vec2 centre(const Rect& r) {
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

ScrollView* enclosing_scroll_view(const Node& node) {
    for (Node* p = node.parent(); p; p = p->parent())
        if (p->kind() == NodeKind::scroll_view)
            return static_cast<ScrollView*>(p);
    return nullptr;
}

void add_cells(FoundTargets& out, const Node& owner, const TouchListener& listener) {
    const FocusGrid& g = *listener.focus_grid;
    // Keeps the divisions below from dividing by zero; `grid` then stays false.
    if (g.rows <= 0 || g.columns <= 0)
        return;
    const Size cell{g.area.size.width / float(g.columns), g.area.size.height / float(g.rows)};
    for (int row = 0; row < g.rows; ++row)
        for (int col = 0; col < g.columns; ++col) {
            const Rect local{
                g.area.origin + Vec2{cell.width * float(col), cell.height * float(row)}, cell};
            const Rect area = world_box(owner, local);
            // Cells are numbered row by row from the bottom: with 5 columns, row 2, column 3 is
            // cell 2 * 5 + 3 = 13.
            out.targets.push_back({&listener, row * g.columns + col, area,
                                   row == g.main_row && col == g.main_column, area});
            out.scrolls.push_back(nullptr);
        }
    out.grid = true;
}

}  // namespace

FoundTargets find_focus_targets(Engine& engine) {
    FoundTargets out;
    Scene* scene = engine.running_scene();
    if (!scene || engine.in_transition())
        return out;
    const Rect screen{{0, 0}, engine.design_size()};
    // Asked in the order a touch would ask them: a button drawn above another covers it.
    for (const auto& [owner, listener] : engine.event_dispatcher().touch_listeners(scene)) {
        if (listener->focus_grid) {
            const auto& takes = listener->focus_grid->takes_touches;
            if (out.targets.empty() && (!takes || takes()))
                add_cells(out, *owner, *listener);
            // Leaves the loop even when no cells were added, so buttons drawn below the grid are
            // not offered.
            break;
        }
        if (owner->kind() != NodeKind::button)
            continue;
        const auto& button = static_cast<const Button&>(*owner);
        if (!button.enabled() || button.focus_role() == FocusRole::skip ||
            button.displayed_opacity() == 0)
            continue;
        const Rect area = world_box(button);
        if (area.size.width <= 0 || area.size.height <= 0)
            continue;
        const Vec2 at = centre(area);
        ScrollView* scroll = enclosing_scroll_view(button);
        // Inside a scrolling window anything of the content counts: the window scrolls to it.
        const bool reachable =
            scroll ? world_box(*scroll->inner_container()).contains(at) : screen.contains(at);
        if (!reachable)
            continue;
        // Only the centre decides whether an earlier target covers this one. At equal height, with
        // x 0 to 100 taken, a button from 40 to 140 (centre 90) is dropped, while one from 80 to
        // 180 (centre 130) stays.
        if (std::any_of(out.targets.begin(), out.targets.end(),
                        [&](const FocusTarget& t) { return t.area.contains(at); }))
            continue;
        out.targets.push_back(
            {listener, 0, area, button.focus_role() == FocusRole::main, drawn_box(button)});
        out.scrolls.push_back(scroll);
    }
    return out;
}

}  // namespace engine
