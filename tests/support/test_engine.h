// A bare engine for engine tests: recording audio, a test host, a temporary store, and log
// lines kept for reading.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/recording_audio.h"
#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/platform/test_host.h"

namespace testing_support {

std::filesystem::path make_temp_dir(const std::string& prefix);

struct TestEngine {
    explicit TestEngine(std::filesystem::path asset_root = {});
    ~TestEngine();
    engine::Engine& operator*() { return *engine; }
    engine::Engine* operator->() { return engine.get(); }
    // Runs a fresh scene and returns it.
    engine::Scene* run_scene();
    void step(int frames = 1, float dt = 1.0f / 60);

    std::filesystem::path data_dir;
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    engine::RecordingAudio* audio = nullptr;
    engine::TestHost* host = nullptr;
    std::unique_ptr<engine::Engine> engine;
};

}  // namespace testing_support
