// Every asset the game loads exists and loads with the engine's own loaders, and every layout
// holds the nodes the game looks up, with the right types.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/armature.h"
#include "engine/core/button.h"
#include "engine/core/progress_bar.h"
#include "engine/core/scroll_view.h"
#include "engine/io/file_system.h"
#include "engine/io/layout_loader.h"
#include "engine/io/resources.h"
#include "support/test_engine.h"

namespace {

// Reads one asset name per line, skipping empty lines and those that start with '#'. A file that
// cannot be opened gives an empty list, which the size check in the first test catches.
std::vector<std::string> manifest() {
    std::ifstream in(ORBELUNE_SOURCE_ASSETS "/../tools/assets/manifest.txt");
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            names.push_back(line);
    return names;
}

// The size test comes first because the unsigned subtraction after it would wrap round for a name
// shorter than the suffix.
bool ends_with(const std::string& s, const char* suffix) {
    const std::string t(suffix);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

struct AssetManifest : ::testing::Test {
    testing_support::TestEngine t{ORBELUNE_SOURCE_ASSETS};
    // Lets a name without the "res/" prefix be found in that folder too.
    void SetUp() override { t->files().add_search_path("res"); }
};

// Reads each file as raw bytes first, then hands it to the loader that its extension picks. A name
// with none of these extensions is only read.
TEST_F(AssetManifest, EveryNameLoadsWithTheEnginesLoaders) {
    const auto names = manifest();
    ASSERT_GT(names.size(), 60u) << "the manifest is missing";
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        std::string error;
        auto bytes = t->files().read_file(name, &error);
        // An ASSERT leaves the whole test, so the names after a file that cannot be read are not
        // tried; a failed EXPECT lets the loop go on.
        ASSERT_TRUE(bytes.has_value()) << error;
        if (ends_with(name, ".png") || ends_with(name, ".jpg")) {
            const auto size = t->resources().image_size(name);
            ASSERT_TRUE(size.has_value());
            EXPECT_GT(size->width, 0);
        } else if (ends_with(name, ".fnt")) {
            const auto* font = t->resources().font(name);
            ASSERT_NE(font, nullptr);
            // The characters a font must be able to draw: the ten digits and the minus sign.
            for (char c : std::string("0123456789-"))
                EXPECT_NE(font->glyph(c), nullptr) << c;
        } else if (ends_with(name, ".plist")) {
            const auto* def = t->resources().particles(name);
            ASSERT_NE(def, nullptr);
            // A particle file names its picture inside itself, so that picture is checked through
            // the definition.
            EXPECT_TRUE(t->resources().image_size(def->texture).has_value());
        } else if (ends_with(name, ".csb")) {
            EXPECT_NE(engine::load_layout(*t, name), nullptr);
        } else if (ends_with(name, ".ogg")) {
            // Only the signature that opens every Ogg page is compared; the sound is not decoded.
            EXPECT_EQ(bytes->substr(0, 4), "OggS");
        }
    }
    // Catches problems that a loader logs while still returning a result. The message, with its
    // front(), is evaluated only on failure, when the log has an entry.
    EXPECT_TRUE(t.log->empty()) << t.log->front();
}

enum class Type { node, button, bar, scroll, armature };

struct Expected {
    const char* layout;
    std::vector<const char*> path;  // from the root, direct children by name
    Type type;
};

// A missing node arrives as null and fails for every type, since dynamic_cast of null gives null.
bool has_type(engine::Node* n, Type type) {
    switch (type) {
        case Type::node:
            return n != nullptr;
        case Type::button:
            return dynamic_cast<engine::Button*>(n) != nullptr;
        case Type::bar:
            return dynamic_cast<engine::ProgressBar*>(n) != nullptr;
        case Type::scroll:
            return dynamic_cast<engine::ScrollView*>(n) != nullptr;
        case Type::armature:
            return dynamic_cast<engine::Armature*>(n) != nullptr;
    }
    return false;
}

// Checks a table of layout, path and type row by row, then three things the table cannot express:
// the dog's animation, the scroll view's pages and the number of level buttons.
TEST_F(AssetManifest, LayoutsHoldTheNodesTheGameLooksUp) {
    std::vector<Expected> expected = {
        {"loading.csb", {"LoadingBar_1"}, Type::bar},
        {"Layer11.csb", {"Image_9"}, Type::node},
        {"Layer11.csb", {"Image_4"}, Type::node},
        {"Layer11.csb", {"Image_3"}, Type::node},
        {"Layer11.csb", {"orbe"}, Type::node},
        {"Layer11.csb", {"splash"}, Type::node},
        {"Layer11.csb", {"lune"}, Type::node},
        {"Layer.csb", {"Scroll"}, Type::scroll},
        {"Layer7.csb", {"Button_1"}, Type::button},
        {"Layer8.csb", {"Button_1"}, Type::button},
        {"Layer3.csb", {"Button_1"}, Type::button},
        {"Layer3.csb", {"Button_2"}, Type::button},
        {"Layer1.csb", {"Image_1", "Button_2"}, Type::button},
        {"Layer2.csb", {"Button_1"}, Type::button},
        {"Layer9.csb", {"Image_1", "Button_2"}, Type::button},
        {"Layer91.csb", {"Image_1", "Button_2"}, Type::button},
        {"Layer15.csb", {"Button_1"}, Type::button},
        {"Layer16.csb", {"Button_1"}, Type::button},
        {"doglayer.csb", {"ArmatureNode_1"}, Type::armature},
    };
    // These six sit one level down, inside Image_2, so their path has two steps.
    for (const char* b :
         {"Button_13", "Button_14", "Button_15", "Button_16", "Button_17", "Button_18"})
        expected.push_back({"Layer11.csb", {"Image_2", b}, Type::button});
    // The four layouts share one shape, a button and three images, which adds sixteen rows.
    for (const char* layout : {"Layer4.csb", "Layer5.csb", "Layer6.csb", "Layer12.csb"}) {
        expected.push_back({layout, {"Button_1"}, Type::button});
        for (const char* image : {"Image_8", "Image_9", "Image_10"})
            expected.push_back({layout, {image}, Type::node});
    }
    for (const auto& e : expected) {
        SCOPED_TRACE(std::string(e.layout) + " " + e.path.back());
        auto root = engine::load_layout(*t, e.layout);
        ASSERT_NE(root, nullptr);
        // A borrowed pointer into the tree that root owns. Once a step finds nothing it stays null
        // to the end of the path, and the type check below reports it.
        engine::Node* n = root.get();
        for (const char* step : e.path)
            n = n ? n->get_child_by_name(step) : nullptr;
        EXPECT_TRUE(has_type(n, e.type));
    }
    auto dog = engine::load_layout(*t, "doglayer.csb");
    auto* armature = dynamic_cast<engine::Armature*>(dog->get_child_by_name("ArmatureNode_1"));
    ASSERT_NE(armature, nullptr);
    EXPECT_TRUE(armature->has_animation("walking"));
    auto select = engine::load_layout(*t, "Layer.csb");
    auto* scroll = dynamic_cast<engine::ScrollView*>(select->get_child_by_name("Scroll"));
    ASSERT_NE(scroll, nullptr);
    int buttons = 0;
    // The pages are Image_16 to Image_23 inside the scroll view's inner container. Only their
    // direct children are counted, and only the sum is checked, not how many each page holds.
    for (int page = 16; page <= 23; ++page) {
        auto* p = scroll->inner_container()->get_child_by_name("Image_" + std::to_string(page));
        ASSERT_NE(p, nullptr) << page;
        for (const auto& c : p->children())
            buttons += dynamic_cast<engine::Button*>(c.get()) != nullptr;
    }
    EXPECT_EQ(buttons, 100);
}

}  // namespace
