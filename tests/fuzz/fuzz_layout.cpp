// Layout files on arbitrary text, with the real assets behind them so that picture and font
// names resolve: never a crash, a refused file gives a reason, and an accepted tree can join
// a running scene, play its figures and live through a few frames.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/recording_audio.h"
#include "engine/core/armature.h"
#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/io/file_system.h"
#include "engine/io/layout_loader.h"
#include "engine/platform/test_host.h"
#include "fuzz_check.h"

namespace {

std::unique_ptr<engine::Engine> make_engine() {
    engine::EngineConfig config;
    config.asset_root = ORBELUNE_SOURCE_ASSETS;
    config.audio = std::make_unique<engine::RecordingAudio>();
    config.host = std::make_unique<engine::TestHost>("fuzz/Host", std::set<std::string>{});
    config.log_sink = [](std::string_view) {};
    auto e = std::make_unique<engine::Engine>(std::move(config));
    e->files().add_search_path("res");
    return e;
}

void play_figures(engine::Node& node) {
    if (node.kind() == engine::NodeKind::armature) {
        auto& figure = static_cast<engine::Armature&>(node);
        figure.play("walking", 5, true);
    }
    for (const auto& child : node.children())
        play_figures(*child);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // A fresh engine per input: nothing cached by one input changes the next.
    auto e = make_engine();
    const int64_t before = e->live_nodes();
    std::string error;
    auto root = engine::parse_layout(*e, text, "fuzz.csb", &error);
    if (!root) {
        FUZZ_CHECK(!error.empty(), "a refused layout gives a reason");
        FUZZ_CHECK(e->live_nodes() == before, "a refused layout leaves no node behind");
        return 0;
    }
    auto scene = engine::Scene::create(*e);
    engine::Node* tree = scene->add_child(std::move(root));
    e->run_with_scene(std::move(scene));
    play_figures(*tree);
    for (int frame = 0; frame < 3; ++frame)
        e->step(1.0f / 60);
    (void)tree->node_to_world();
    (void)tree->bounding_box();
    return 0;
}
