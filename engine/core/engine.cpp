/*
 * Owns the running scene and drives each frame through it. A step hands queued input to the scene,
 * runs actions and then per-frame updates, advances a transition, applies a waiting scene change,
 * and finally sweeps and destroys removed nodes. Scene changes are only recorded when requested,
 * so the caller's scene stays alive until the step reaches the change. Nodes that leave go to a
 * graveyard first, which lets code still running on them finish.
 */
#include "engine/core/engine.h"

#include "engine/audio/audio.h"
#include "engine/core/node.h"
#include "engine/io/file_system.h"
#include "engine/io/key_value_store.h"
#include "engine/io/resources.h"
#include "engine/platform/host_bridge.h"

namespace engine {

Engine::Engine(EngineConfig config)
    : random_(config.seed),
      files_(std::make_unique<FileSystem>(config.asset_root)),
      audio_(std::move(config.audio)),
      host_(std::move(config.host)) {
    if (config.log_sink)
        log_.set_sink(std::move(config.log_sink));
    resources_ = std::make_unique<Resources>(*files_, log_);
    store_ = std::make_unique<KeyValueStore>(config.store_file, log_);
    store_->set_sync(config.store_sync);
    store_->set_batch_frames(true);
}

Engine::~Engine() {
    // Scenes first, while the managers they unregister from still exist.
    transition_.reset();
    pending_.reset();
    if (running_)
        running_->exit_tree(true);
    running_.reset();
    collect_garbage();
    store_->end_of_frame();
}

void Engine::set_window_view(std::unique_ptr<WindowView> view) {
    view_ = std::move(view);
    if (view_ && view_hook_)
        view_hook_(*view_);
}

void Engine::set_design_resolution(Size size, ResolutionPolicy) {
    design_ = size;
}

void Engine::set_content_density(int density) {
    density_ = density < 1 ? 1 : density > 3 ? 3 : density;
    resources_->set_density(density_);
}

// Flips y because window pixels count down from the top. With a 960x1600 frame and a 480x800
// design, pixel (240, 400) becomes (120, 600). An empty frame dimension gives scale 1 instead of a
// division by zero.
Vec2 Engine::window_to_design(Vec2 pixel) const {
    const float sx = frame_.width > 0 ? design_.width / frame_.width : 1;
    const float sy = frame_.height > 0 ? design_.height / frame_.height : 1;
    return {pixel.x * sx, (frame_.height - pixel.y) * sy};
}

void Engine::run_with_scene(std::unique_ptr<Scene> scene) {
    if (running_) {
        replace_scene(std::move(scene));
        return;
    }
    running_ = std::move(scene);
    if (running_)
        running_->enter_tree();
}

void Engine::replace_scene(std::unique_ptr<Scene> scene) {
    if (!scene)
        return;
    // A second request before the change is applied replaces the first, whose scene is destroyed
    // without ever entering the tree.
    pending_ = std::make_unique<Pending>(Pending{std::move(scene), std::nullopt, 0});
}

void Engine::replace_scene(std::unique_ptr<Scene> scene, TransitionKind kind, float duration) {
    if (!scene)
        return;
    pending_ = std::make_unique<Pending>(Pending{std::move(scene), kind, duration});
}

void Engine::bury(std::unique_ptr<Node> node) {
    if (node)
        graveyard_.push_back(std::move(node));
}

void Engine::apply_pending_scene() {
    // A change asked for during a transition waits until that transition is over.
    if (!pending_ || transition_)
        return;
    // Taken out of the member before enter_tree, so a scene change requested while the new scene
    // enters is kept for a later frame.
    std::unique_ptr<Pending> next = std::move(pending_);
    std::unique_ptr<Scene> old = std::move(running_);
    running_ = std::move(next->scene);
    running_->enter_tree();
    // The old scene stays in the tree for the length of the transition; without a kind, an old
    // scene or a positive duration, the swap is immediate.
    if (next->kind && old && next->duration > 0) {
        transition_ = std::make_unique<TransitionState>(
            TransitionState{*next->kind, next->duration, 0, std::move(old)});
        return;
    }
    if (old) {
        old->exit_tree(true);
        bury(std::move(old));
    }
}

void Engine::finish_transition() {
    std::unique_ptr<Scene> old = std::move(transition_->from);
    transition_.reset();
    old->exit_tree(true);
    bury(std::move(old));
}

void Engine::step(float dt) {
    if (!animating_ || ended_)
        return;
    ++frames_;
    // No input reaches either scene while a transition runs.
    std::vector<InputEvent> input = std::move(input_);
    input_.clear();
    // The queue is already emptied here, so input that arrived during a transition is dropped, not
    // replayed afterwards.
    if (!transition_)
        dispatch(input);
    actions_.update(dt);
    scheduler_.update(dt);
    if (transition_) {
        transition_->elapsed += dt;
        if (transition_->elapsed >= transition_->duration)
            finish_transition();
    }
    // Runs after the transition check, so a change that waited for a transition can start in the
    // frame that ends it.
    apply_pending_scene();
    collect_garbage();
    store_->end_of_frame();
}

void Engine::deliver_input() {
    if (!animating_ || ended_ || transition_ || input_.empty())
        return;
    std::vector<InputEvent> input = std::move(input_);
    input_.clear();
    dispatch(input);
}

void Engine::dispatch(const std::vector<InputEvent>& input) {
    for (const auto& event : input)
        events_.dispatch(event, running_.get());
}

void Engine::collect_garbage() {
    // Finished actions are swept too, but only when the manager says some finished.
    if (stale_entries_ || actions_.has_finished()) {
        // Must precede the destruction below: the action manager reads flags on the target nodes
        // to find stale entries.
        actions_.compact();
        scheduler_.compact();
        events_.compact();
        stale_entries_ = false;
    }
    // Destroying nodes may bury more (children removed in destructors); loop until quiet.
    while (!graveyard_.empty()) {
        std::vector<std::unique_ptr<Node>> dead = std::move(graveyard_);
        graveyard_.clear();
        dead.clear();
    }
}

}  // namespace engine
