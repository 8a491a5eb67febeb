// The game on a headless stage: a temporary data directory, a fixed seed, the real assets
// (or a fixture folder), and a host that has all five methods until a test removes one.
#pragma once

#include <filesystem>
#include <memory>

#include "app/app_delegate.h"
#include "engine/platform/headless_stage.h"

namespace testing_support {

struct GameStageOptions {
    uint64_t seed = 1;
    std::filesystem::path assets = ORBELUNE_SOURCE_ASSETS;
    std::filesystem::path data_dir;  // empty: a fresh temporary folder, removed afterwards
};

class GameStage {
  public:
    explicit GameStage(GameStageOptions options = {});
    ~GameStage();
    // Launches the app (loading screen first).
    void launch();
    // Launches and steps past the loading screen to the main menu.
    void launch_to_menu();

    engine::HeadlessStage& operator*() { return *stage_; }
    engine::HeadlessStage* operator->() { return stage_.get(); }
    const std::filesystem::path& data_dir() const { return data_dir_; }

  private:
    std::filesystem::path data_dir_;
    bool owns_dir_;
    AppDelegate app_;
    std::unique_ptr<engine::HeadlessStage> stage_;
};

}  // namespace testing_support
