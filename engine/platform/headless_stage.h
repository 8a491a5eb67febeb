// The whole app without a window, stepped at a fixed 1/60 s: what every test, tool and
// benchmark runs on. Taps are in design coordinates; audio and host calls are recorded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/recording_audio.h"
#include "engine/core/engine.h"
#include "engine/platform/application.h"
#include "engine/platform/test_host.h"

namespace engine {

class Node;
class Label;
class KeyValueStore;

struct HeadlessOptions {
    std::filesystem::path asset_root;
    std::filesystem::path data_dir;  // the store lives in data_dir/progress.txt
    uint64_t seed = 1;
    std::string host_class;
    std::set<std::string> host_methods;
    bool capture_log = true;  // keep log lines for reading instead of printing them
    bool record_audio = true;
    bool sync_store = true;  // tests with throw-away data folders turn the disk sync off
    // Screen pixels a design pixel covers, as a backend would set it: a renderer attached to
    // the stage draws the pictures of that density's set (Engine::set_content_density).
    int density = 1;
};

class HeadlessStage {
  public:
    static constexpr float frame_time = 1.0f / 60;

    explicit HeadlessStage(HeadlessOptions options);
    ~HeadlessStage();

    // Runs the launch call-backs of the app (it must outlive the stage's use of it).
    bool launch(Application& app);
    void step(int frames = 1);
    // A tap: press and release at one design point, delivered in the next frame (stepped).
    void tap(float x, float y);
    void tap(Vec2 p) { tap(p.x, p.y); }
    // A drag from one point to another over `frames` frames; the finger rests there for
    // `hold` frames (none: a flick), then lifts in a frame of its own.
    void drag(Vec2 from, Vec2 to, int frames = 10, int hold = 0);
    void release_key(int code);
    void scroll_wheel(Vec2 at, float amount);
    void enter_background();
    void enter_foreground();

    Engine& engine() { return *engine_; }
    Scene* running_scene() const { return engine_->running_scene(); }
    // Searches the running scene depth-first.
    Node* find(std::string_view name) const;
    std::vector<Node*> find_all(std::string_view name) const;
    // Every label under the running scene, in tree order.
    std::vector<Label*> labels() const;
    RecordingAudio& audio() { return *audio_; }
    TestHost& host() { return *host_; }
    KeyValueStore& store();
    const std::vector<std::string>& log_lines() const { return log_->lines; }
    void clear_log() { log_->lines.clear(); }

  private:
    struct LogBuffer {
        std::vector<std::string> lines;
    };
    std::shared_ptr<LogBuffer> log_;
    RecordingAudio* audio_ = nullptr;
    TestHost* host_ = nullptr;
    Application* app_ = nullptr;
    std::unique_ptr<Engine> engine_;
    int next_touch_ = 1;
};

}  // namespace engine
