// Before the window opens: the files the first screens cannot do without (the loading and
// main menu layouts, every picture and font they name, the fonts' pages) are read through the
// engine's loaders, so a missing or damaged install stops with one line naming the file
// instead of a game drawn with holes in it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orbelune {

struct StartupAssets {
    std::vector<std::string> layouts;   // with every picture and font their nodes name
    std::vector<std::string> pictures;  // pictures the screens add in code
};

// The loading screen and the main menu.
StartupAssets first_screen_assets();

struct StartupProblem {
    std::string file;    // the asset name
    std::string reason;  // what the loader said
};

// Reads `assets` under `asset_root` (and its "res" folder, as the game searches) and returns
// the first file that is missing or that its loader refuses. Logs nothing.
std::optional<StartupProblem> check_startup_assets(
    const std::filesystem::path& asset_root, const StartupAssets& assets = first_screen_assets());

// "cannot start: <file> is missing or damaged (<reason>) in <asset_root>"
std::string describe(const StartupProblem& problem, const std::filesystem::path& asset_root);

}  // namespace orbelune
