/*
 * Builds a headless stage over a data folder, launches the app on it, and on destruction deletes
 * the folder only if it made it itself.
 */
#include "support/game_stage.h"

#include "app/host_calls.h"
#include "support/test_engine.h"

namespace testing_support {

GameStage::GameStage(GameStageOptions options)
    : data_dir_(options.data_dir.empty() ? make_temp_dir("game-test") : options.data_dir),
      owns_dir_(options.data_dir.empty()) {
    engine::HeadlessOptions o;
    o.asset_root = options.assets;
    o.data_dir = data_dir_;
    o.seed = options.seed;
    o.sync_store = false;  // a throw-away folder: no need to wait for the disk
    o.host_class = std::string(orbelune::host_activity);
    o.host_methods = {"fullPageAd", "hideAd", "rateMe", "str", "privacyPolicy"};
    stage_ = std::make_unique<engine::HeadlessStage>(std::move(o));
}

GameStage::~GameStage() {
    // The folder is removed in this body, before members are destroyed, so the stage has to go
    // first or it would outlive its data.
    stage_.reset();
    if (owns_dir_) {
        std::error_code ignored;
        std::filesystem::remove_all(data_dir_, ignored);
    }
}

void GameStage::launch() {
    stage_->launch(app_);
}

void GameStage::launch_to_menu() {
    launch();
    stage_->step(100);
}

}  // namespace testing_support
