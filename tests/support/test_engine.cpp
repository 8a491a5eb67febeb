/*
 * Gives each test engine its own temporary folder, store and in-memory log, and keeps raw pointers
 * to the parts the engine owns.
 */
#include "support/test_engine.h"

#include <unistd.h>
#include <atomic>

namespace testing_support {

std::filesystem::path make_temp_dir(const std::string& prefix) {
    static std::atomic<int> counter{0};
    // The process id keeps parallel test processes apart and the counter keeps folders within one
    // process apart; a leftover from an earlier process with the same id is cleared below.
    auto dir = std::filesystem::temp_directory_path() /
               (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TestEngine::TestEngine(std::filesystem::path asset_root) : data_dir(make_temp_dir("engine-test")) {
    auto a = std::make_unique<engine::RecordingAudio>();
    // Taken before ownership moves into the config; these pointers are only good while the engine
    // lives.
    audio = a.get();
    auto h = std::make_unique<engine::TestHost>("test/Host", std::set<std::string>{"ping"});
    host = h.get();
    engine::EngineConfig config;
    config.asset_root = asset_root.empty() ? data_dir : asset_root;
    config.store_file = data_dir / "progress.txt";
    config.store_sync = false;
    config.audio = std::move(a);
    config.host = std::move(h);
    // The sink holds its own share of the vector, so lines can still be written whatever happens
    // to the member.
    auto lines = log;
    config.log_sink = [lines](std::string_view line) { lines->emplace_back(line); };
    engine = std::make_unique<engine::Engine>(std::move(config));
}

TestEngine::~TestEngine() {
    engine.reset();
    std::error_code ignored;
    std::filesystem::remove_all(data_dir, ignored);
}

engine::Scene* TestEngine::run_scene() {
    auto scene = engine::Scene::create(*engine);
    engine::Scene* raw = scene.get();
    if (engine->running_scene())
        engine->replace_scene(std::move(scene));
    else
        engine->run_with_scene(std::move(scene));
    step();
    return raw;
}

void TestEngine::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i)
        engine->step(dt);
}

}  // namespace testing_support
