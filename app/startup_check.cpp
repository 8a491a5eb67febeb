/*
 * Finds the first file among the given layouts and pictures that cannot be read or that its loader
 * refuses. check_startup_assets builds a throwaway engine and hands the names one by one to a
 * Checker. A layout is built into a node tree, Referenced gathers the picture and font names from
 * it, and each font leads on to its page pictures. Pictures and fonts share one set of names
 * already checked, and the first problem ends the whole check.
 */
#include "app/startup_check.h"

#include <memory>
#include <set>
#include <string_view>

#include "engine/audio/recording_audio.h"
#include "engine/core/button.h"
#include "engine/core/engine.h"
#include "engine/core/label.h"
#include "engine/core/node.h"
#include "engine/core/progress_bar.h"
#include "engine/core/sprite.h"
#include "engine/io/bitmap_font.h"
#include "engine/io/file_system.h"
#include "engine/io/image_info.h"
#include "engine/io/layout_loader.h"
#include "engine/platform/host_bridge.h"

namespace orbelune {

namespace {

// The check needs an engine to build layouts with, but no host and no sound.
class NoHost : public engine::HostBridge {
  public:
    // Every lookup answers that there is no such method, so there is nothing to call or release.
    bool get_static_method_info(engine::MethodInfo&, std::string_view, std::string_view,
                                std::string_view) override {
        return false;
    }
    void call_static_void_method(const engine::MethodInfo&) override {}
    void release_class_ref(const engine::MethodInfo&) override {}
};

// Names of the pictures and fonts a built layout refers to, in tree order.
struct Referenced {
    std::vector<std::string> pictures;
    std::vector<std::string> fonts;

    void add_picture(const std::string& name) {
        if (!name.empty())
            pictures.push_back(name);
    }
    // Walks the tree from the top, a node before its children. Empty names are left out, as there
    // is no file to check for them.
    void collect(const engine::Node& node) {
        if (auto* sprite = dynamic_cast<const engine::Sprite*>(&node))
            add_picture(sprite->texture());
        if (auto* button = dynamic_cast<const engine::Button*>(&node)) {
            add_picture(button->normal_texture());
            add_picture(button->pressed_texture());
            add_picture(button->disabled_texture());
        }
        if (auto* bar = dynamic_cast<const engine::ProgressBar*>(&node))
            add_picture(bar->texture());
        if (auto* label = dynamic_cast<const engine::Label*>(&node); label) {
            if (!label->font_name().empty())
                fonts.push_back(label->font_name());
        }
        for (const auto& child : node.children())
            collect(*child);
    }
};

class Checker {
  public:
    explicit Checker(engine::Engine& engine) : engine_(engine) {}

    // Fonts are checked before pictures, so when both are damaged the font is the one reported.
    // Layout names are not put in checked_: one listed twice is read twice.
    std::optional<StartupProblem> layout(const std::string& name) {
        std::string error;
        const auto text = read(name, &error);
        if (!text)
            return StartupProblem{name, error};
        auto root = engine::parse_layout(engine_, *text, name, &error);
        if (!root)
            return StartupProblem{name, error};
        Referenced refs;
        refs.collect(*root);
        for (const auto& font_name : refs.fonts)
            if (auto problem = font(font_name))
                return problem;
        for (const auto& picture_name : refs.pictures)
            if (auto problem = picture(picture_name))
                return problem;
        return std::nullopt;
    }

    std::optional<StartupProblem> picture(const std::string& name) {
        // A name already in the set needs no second look, because a failure would have ended the
        // check. Names are compared as text: "a.png" and "res/a.png" are two entries and are read
        // separately.
        if (!checked_.insert(name).second)
            return std::nullopt;
        std::string error;
        const auto bytes = read(name, &error);
        // The tests stop at the first that fails, so the reason reported is the one that test left
        // in `error`.
        if (!bytes || !engine::read_image_size(*bytes, &error) ||
            !engine::image_is_whole(*bytes, &error))
            return StartupProblem{name, error};
        return std::nullopt;
    }

  private:
    std::optional<StartupProblem> font(const std::string& name) {
        if (!checked_.insert(name).second)
            return std::nullopt;
        std::string error;
        const auto text = read(name, &error);
        if (!text)
            return StartupProblem{name, error};
        const auto parsed = engine::parse_bitmap_font(*text, name, &error);
        if (!parsed)
            return StartupProblem{name, error};
        // Pages go through picture(), so one shared by two fonts is read once.
        for (const auto& page : parsed->pages)
            if (auto problem = picture(page))
                return problem;
        return std::nullopt;
    }

    std::optional<std::string> read(const std::string& name, std::string* error) {
        return engine_.files().read_file(name, error);
    }

    // Only a reference: the engine must outlive the checker.
    engine::Engine& engine_;
    std::set<std::string> checked_;
};

}  // namespace

StartupAssets first_screen_assets() {
    return {{"loading.csb", "Layer11.csb"}, {"res/ppBtn.png"}};
}

std::optional<StartupProblem> check_startup_assets(const std::filesystem::path& asset_root,
                                                   const StartupAssets& assets) {
    engine::EngineConfig config;
    config.asset_root = asset_root;
    config.audio = std::make_unique<engine::RecordingAudio>();
    config.host = std::make_unique<NoHost>();
    // The nodes built here look their pictures up too; the check reports, they stay quiet.
    config.log_sink = [](std::string_view) {};
    engine::Engine engine(std::move(config));
    // Added before the first read, so that names given without the folder are looked for in res as
    // well.
    engine.files().add_search_path("res");
    Checker checker(engine);
    for (const auto& name : assets.layouts)
        if (auto problem = checker.layout(name))
            return problem;
    for (const auto& name : assets.pictures)
        if (auto problem = checker.picture(name))
            return problem;
    return std::nullopt;
}

// The folder named is the asset root itself, even when the file was looked for in its res folder.
std::string describe(const StartupProblem& problem, const std::filesystem::path& asset_root) {
    return "cannot start: " + problem.file + " is missing or damaged (" + problem.reason + ") in " +
           asset_root.string();
}

}  // namespace orbelune
