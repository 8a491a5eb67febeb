// The engine object: scene control, the frame step, and the services a game reaches through
// it (files, resources, store, audio, host, random, log). One per running app; no globals.
//
// Frame step order: deliver queued input -> run actions -> run per-frame updates -> apply a
// pending scene change -> (the platform draws) -> end of frame: drop stale entries and destroy
// removed nodes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/action_manager.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/geometry.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/player_notices.h"
#include "engine/core/random.h"
#include "engine/core/scheduler.h"
#include "engine/core/transition.h"

namespace engine {

class Node;
class Scene;
class Audio;
class HostBridge;
class FileSystem;
class Resources;
class KeyValueStore;

enum class ResolutionPolicy { exact_fit };

struct EngineConfig {
    std::filesystem::path asset_root;
    std::filesystem::path store_file;  // empty: a store kept in memory only
    bool store_sync = true;            // false: flushes skip the disk sync (throw-away stores)
    uint64_t seed = 1;
    std::unique_ptr<Audio> audio;      // required
    std::unique_ptr<HostBridge> host;  // required
    Log::Sink log_sink;                // empty: standard error
};

// What the platform shows: the window view the app asks for.
struct WindowView {
    std::string title;
};

class Engine {
  public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- scene control ---
    void run_with_scene(std::unique_ptr<Scene> scene);
    // Takes effect at the end of the current frame's update pass, never inside the caller.
    void replace_scene(std::unique_ptr<Scene> scene);
    void replace_scene(std::unique_ptr<Scene> scene, TransitionKind kind, float duration);
    Scene* running_scene() const { return running_.get(); }
    // During a transition, the scene that is leaving.
    Scene* leaving_scene() const { return transition_ ? transition_->from.get() : nullptr; }
    const TransitionState* transition() const { return transition_.get(); }
    bool in_transition() const { return transition_ != nullptr; }
    void end() { ended_ = true; }
    bool has_ended() const { return ended_; }

    // The frame loop: stopped while the app is in the background.
    void stop_animation() { animating_ = false; }
    void start_animation() { animating_ = true; }
    bool animating() const { return animating_; }
    void set_animation_interval(double seconds) { interval_ = seconds; }
    double animation_interval() const { return interval_; }

    // --- the view and the design resolution ---
    WindowView* window_view() const { return view_.get(); }
    void set_window_view(std::unique_ptr<WindowView> view);
    // The platform is told when the app creates its view (the SDL backend opens the window).
    void on_window_view(std::function<void(WindowView&)> hook) { view_hook_ = std::move(hook); }
    void set_display_stats(bool on) { display_stats_ = on; }
    bool display_stats() const { return display_stats_; }
    void set_design_resolution(Size size, ResolutionPolicy policy);
    Size design_size() const { return design_; }
    Size visible_size() const { return design_; }
    Vec2 visible_origin() const { return {0, 0}; }
    // The size of the window in pixels; exact fit stretches the design area over all of it.
    void set_frame_size(Size pixels) { frame_ = pixels; }
    Size frame_size() const { return frame_; }
    // Window pixel (origin top-left) to design point (origin bottom-left) and back.
    Vec2 window_to_design(Vec2 pixel) const;
    // How many screen pixels a design pixel covers, as the backend sees its screen (1, 2 or
    // 3; others are clamped): pictures are then drawn from the set of that density. Sizes,
    // positions and layouts stay in design units whatever it is.
    void set_content_density(int density);
    int content_density() const { return density_; }

    // --- the frame ---
    // Queued input is delivered at the start of the next frame.
    void queue_input(InputEvent event) { input_.push_back(event); }
    // Queued input delivered at once, where the next step would deliver it: a browser lets
    // a page open a window only inside the player's own event, so its backend hands a touch
    // over there. Held for the next step while the scene is in a transition or not animating.
    void deliver_input();
    void step(float dt);
    uint64_t frame_count() const { return frames_; }
    // Particles are only simulated when something draws them; headless runs skip the work.
    void set_simulate_particles(bool on) { simulate_particles_ = on; }
    bool simulate_particles() const { return simulate_particles_; }

    // --- services ---
    ActionManager& actions() { return actions_; }
    Scheduler& scheduler() { return scheduler_; }
    EventDispatcher& event_dispatcher() { return events_; }
    const EventDispatcher& event_dispatcher() const { return events_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    FileSystem& files() { return *files_; }
    Resources& resources() { return *resources_; }
    KeyValueStore& store() { return *store_; }
    Audio& audio() { return *audio_; }
    HostBridge& host() { return *host_; }
    // What the platform has to tell the player; the game shows it (PlayerNotices).
    PlayerNotices& notices() { return notices_; }

    // A fresh seed per particle system: their randomness never touches the game's.
    uint64_t next_particle_seed() { return ++particle_seed_; }

    // --- bookkeeping for nodes ---
    void bury(std::unique_ptr<Node> node);
    void node_created() { ++live_nodes_; }
    void node_destroyed() { --live_nodes_; }
    int64_t live_nodes() const { return live_nodes_; }
    // Something stopped or left the tree: the end of the frame must sweep the managers.
    void note_stale_entries() { stale_entries_ = true; }
    // Destroys removed nodes now (also run at the end of every frame).
    void collect_garbage();

  private:
    void dispatch(const std::vector<InputEvent>& input);
    void apply_pending_scene();
    void finish_transition();

    Log log_;
    Random random_;
    std::unique_ptr<FileSystem> files_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<HostBridge> host_;
    ActionManager actions_;
    Scheduler scheduler_;
    EventDispatcher events_;
    PlayerNotices notices_;

    std::unique_ptr<Scene> running_;
    struct Pending {
        std::unique_ptr<Scene> scene;
        std::optional<TransitionKind> kind;
        float duration = 0;
    };
    std::unique_ptr<Pending> pending_;
    std::unique_ptr<TransitionState> transition_;
    std::vector<std::unique_ptr<Node>> graveyard_;
    std::vector<InputEvent> input_;

    std::unique_ptr<WindowView> view_;
    std::function<void(WindowView&)> view_hook_;
    bool display_stats_ = false;
    Size design_{480, 800};
    Size frame_{480, 800};
    int density_ = 1;
    bool animating_ = true;
    bool ended_ = false;
    double interval_ = 1.0 / 60;
    uint64_t frames_ = 0;
    bool simulate_particles_ = false;
    uint64_t particle_seed_ = 0;
    int64_t live_nodes_ = 0;
    bool stale_entries_ = true;
};

}  // namespace engine
