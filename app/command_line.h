// The desktop game's command line, and where it finds its assets.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orbelune {

struct CommandLine {
    bool help = false;
    bool version = false;
    bool fullscreen = false;
    bool offscreen = false;
    // The offscreen surface in pixels (--offscreen-size WxH): twice the design size draws
    // the high-density pictures, as a window of that size would.
    int offscreen_width = 480;
    int offscreen_height = 800;
    std::optional<std::filesystem::path> data_dir;
    std::optional<std::filesystem::path> script;
    std::optional<uint64_t> seed;
};

// `args` without the program name. Options may be written "--opt VALUE" or "--opt=VALUE".
// A bad option gives nothing, with a message for the player in `error`.
std::optional<CommandLine> parse_command_line(std::span<const std::string_view> args,
                                              std::string* error);
std::string usage_text();

// The assets folder: $ORBELUNE_ASSETS when set; else the installed folder beside the
// executable (../share/games/orbelune/assets, as Debian lays out games); else the source
// tree's, for a build tree.
std::filesystem::path find_assets(const std::filesystem::path& executable,
                                  const char* assets_variable,
                                  const std::filesystem::path& source_assets);

}  // namespace orbelune
