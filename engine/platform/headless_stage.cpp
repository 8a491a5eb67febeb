/*
 * Runs an app on an Engine given recording audio and a test host, so that the caller decides when
 * each frame happens. The constructor builds the engine, launch() hands it to the app, and the
 * input helpers queue events and then step the engine to have them delivered. Lookups walk the
 * running scene's tree and return nothing when there is no scene.
 */
#include "engine/platform/headless_stage.h"

#include <cstdio>

#include "engine/core/label.h"
#include "engine/core/node.h"

namespace engine {

HeadlessStage::HeadlessStage(HeadlessOptions options) : log_(std::make_shared<LogBuffer>()) {
    auto audio = std::make_unique<RecordingAudio>();
    audio->set_recording(options.record_audio);
    // The raw pointer is taken before ownership moves into the config; audio() and host() hand out
    // objects this stage does not own.
    audio_ = audio.get();
    auto host = std::make_unique<TestHost>(options.host_class, options.host_methods);
    host_ = host.get();
    EngineConfig config;
    config.asset_root = options.asset_root;
    if (!options.data_dir.empty())
        config.store_file = options.data_dir / "progress.txt";
    config.seed = options.seed;
    config.store_sync = options.sync_store;
    config.audio = std::move(audio);
    config.host = std::move(host);
    if (options.capture_log) {
        // The sink holds its own share of the buffer rather than `this`, so the lines live as long
        // as either side needs them. With capture_log off the buffer simply stays empty.
        auto buffer = log_;
        config.log_sink = [buffer](std::string_view line) { buffer->lines.emplace_back(line); };
    }
    engine_ = std::make_unique<Engine>(std::move(config));
    engine_->set_content_density(options.density);
}

HeadlessStage::~HeadlessStage() = default;

bool HeadlessStage::launch(Application& app) {
    // Kept even when the launch returns false, so the background and foreground calls still reach
    // the app afterwards.
    app_ = &app;
    (void)app.gl_context_attrs();
    return app.application_did_finish_launching(*engine_);
}

void HeadlessStage::step(int frames) {
    // A count of zero runs no frame, which drag() relies on for its default hold.
    for (int i = 0; i < frames; ++i)
        engine_->step(frame_time);
}

void HeadlessStage::tap(float x, float y) {
    // One fresh id per gesture ties its events together and keeps it apart from earlier gestures.
    const int id = next_touch_++;
    engine_->queue_input(TouchEvent{TouchPhase::began, {x, y}, id});
    engine_->queue_input(TouchEvent{TouchPhase::ended, {x, y}, id});
    step();
}

// Takes one frame for the press, `frames` for the moves, `hold` at rest and one for the lift: 12
// steps with the defaults.
void HeadlessStage::drag(Vec2 from, Vec2 to, int frames, int hold) {
    const int id = next_touch_++;
    engine_->queue_input(TouchEvent{TouchPhase::began, from, id});
    step();
    for (int i = 1; i <= frames; ++i) {
        // Starting at i = 1 skips a move to the starting point, and the last t is exactly 1, so
        // the final move lands on `to`. With 10 frames the first move covers a tenth of the way.
        const float t = float(i) / float(frames);
        engine_->queue_input(TouchEvent{TouchPhase::moved, from + (to - from) * t, id});
        step();
    }
    step(hold);
    engine_->queue_input(TouchEvent{TouchPhase::ended, to, id});
    step();
}

void HeadlessStage::release_key(int code) {
    engine_->queue_input(KeyEvent{code, true});
    engine_->queue_input(KeyEvent{code, false});
    step();
}

void HeadlessStage::scroll_wheel(Vec2 at, float amount) {
    engine_->queue_input(ScrollEvent{at, amount});
    step();
}

void HeadlessStage::enter_background() {
    // Does nothing before launch(), when there is no app to tell.
    if (app_)
        app_->application_did_enter_background(*engine_);
}

void HeadlessStage::enter_foreground() {
    if (app_)
        app_->application_will_enter_foreground(*engine_);
}

Node* HeadlessStage::find(std::string_view name) const {
    Scene* scene = running_scene();
    return scene ? scene->find_descendant(name) : nullptr;
}

namespace {
// Visits a node before its children, which gives the results their tree order. The callback must
// not change the child lists, since they are being iterated.
template <class F>
void walk(Node* node, F&& f) {
    f(node);
    for (const auto& c : node->children())
        walk(c.get(), f);
}
}  // namespace

std::vector<Node*> HeadlessStage::find_all(std::string_view name) const {
    std::vector<Node*> out;
    // The walk starts at the scene itself, so a scene with a matching name is in the result too.
    if (Scene* scene = running_scene())
        walk(scene, [&](Node* n) {
            if (n->name() == name)
                out.push_back(n);
        });
    return out;
}

std::vector<Label*> HeadlessStage::labels() const {
    std::vector<Label*> out;
    if (Scene* scene = running_scene())
        walk(scene, [&](Node* n) {
            if (n->kind() == NodeKind::label)
                out.push_back(static_cast<Label*>(n));
        });
    return out;
}

KeyValueStore& HeadlessStage::store() {
    return engine_->store();
}

}  // namespace engine
