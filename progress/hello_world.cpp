// The level select screen: a hundred level buttons on eight scrolling pages, locks on the
// levels not yet open and the best stars over the open ones. Every build merges this run's
// progress into the store, so the screen always shows the record as it stands.
#include "progress/hello_world.h"

#include <algorithm>
#include <string_view>

#include "app/mainpage.h"
#include "engine/audio/audio.h"
#include "engine/core/button.h"
#include "engine/core/engine.h"
#include "engine/core/scroll_view.h"
#include "engine/core/sprite.h"
#include "engine/io/layout_loader.h"
#include "progress/navigation.h"
#include "progress/progress_record.h"

namespace {

// Node names of the pages in the layout, in the order that LevelButton::page counts them, so 0 is
// "Image_16" and 7 is "Image_23". Reordering them would look for buttons on the wrong page.
constexpr std::string_view page_names[] = {"Image_16", "Image_17", "Image_18", "Image_19",
                                           "Image_20", "Image_21", "Image_22", "Image_23"};

// Says where one level's button sits in the layout and what its click runs. The row's position is
// the level index, one less than the level number: index 7 is level 8, found on page 0 as
// "Button_28".
struct LevelButton {
    int page;  // index into page_names
    // Looked up within the row's page, not from the layout's root.
    std::string_view name;
    // A pointer to member, because the launcher needs the live screen to run on. It takes no
    // argument; each levelN function carries its own number.
    void (HelloWorld::*launcher)();
};

// Level order; the layout's button names do not follow the level numbers.
constexpr LevelButton level_button_table[orbelune::level_count] = {
    {0, "Button_5", &HelloWorld::level1},    {0, "Button_4", &HelloWorld::level2},
    {0, "Button_2", &HelloWorld::level3},    {0, "Button_3", &HelloWorld::level4},
    {0, "Button_6", &HelloWorld::level5},    {0, "Button_1", &HelloWorld::level6},
    {0, "Button_7", &HelloWorld::level7},    {0, "Button_28", &HelloWorld::level8},
    {0, "Button_29", &HelloWorld::level9},   {0, "Button_30", &HelloWorld::level10},
    {0, "Button_10", &HelloWorld::level11},  {0, "Button_11", &HelloWorld::level12},
    {1, "Button_15", &HelloWorld::level13},  {1, "Button_16", &HelloWorld::level14},
    {1, "Button_17", &HelloWorld::level15},  {1, "Button_18", &HelloWorld::level16},
    {1, "Button_19", &HelloWorld::level17},  {1, "Button_20", &HelloWorld::level18},
    {1, "Button_21", &HelloWorld::level19},  {1, "Button_22", &HelloWorld::level20},
    {1, "Button_23", &HelloWorld::level21},  {1, "Button_24", &HelloWorld::level22},
    {1, "Button_27", &HelloWorld::level23},  {1, "Button_31", &HelloWorld::level24},
    {2, "Button_32", &HelloWorld::level25},  {2, "Button_33", &HelloWorld::level26},
    {2, "Button_34", &HelloWorld::level27},  {2, "Button_35", &HelloWorld::level28},
    {2, "Button_36", &HelloWorld::level29},  {2, "Button_37", &HelloWorld::level30},
    {2, "Button_38", &HelloWorld::level31},  {2, "Button_39", &HelloWorld::level32},
    {2, "Button_40", &HelloWorld::level33},  {2, "Button_41", &HelloWorld::level34},
    {2, "Button_42", &HelloWorld::level35},  {2, "Button_43", &HelloWorld::level36},
    {2, "Button_44", &HelloWorld::level37},  {2, "Button_45", &HelloWorld::level38},
    {3, "Button_46", &HelloWorld::level39},  {3, "Button_47", &HelloWorld::level40},
    {3, "Button_48", &HelloWorld::level41},  {3, "Button_49", &HelloWorld::level42},
    {3, "Button_50", &HelloWorld::level43},  {3, "Button_51", &HelloWorld::level44},
    {3, "Button_52", &HelloWorld::level45},  {3, "Button_53", &HelloWorld::level46},
    {3, "Button_54", &HelloWorld::level47},  {3, "Button_56", &HelloWorld::level48},
    {3, "Button_57", &HelloWorld::level49},  {3, "Button_58", &HelloWorld::level50},
    {3, "Button_59", &HelloWorld::level51},  {4, "Button_8", &HelloWorld::level52},
    {4, "Button_9", &HelloWorld::level53},   {4, "Button_12", &HelloWorld::level54},
    {4, "Button_13", &HelloWorld::level55},  {4, "Button_14", &HelloWorld::level56},
    {4, "Button_25", &HelloWorld::level57},  {4, "Button_26", &HelloWorld::level58},
    {4, "Button_55", &HelloWorld::level59},  {4, "Button_60", &HelloWorld::level60},
    {4, "Button_61", &HelloWorld::level61},  {4, "Button_62", &HelloWorld::level62},
    {4, "Button_63", &HelloWorld::level63},  {4, "Button_64", &HelloWorld::level64},
    {5, "Button_65", &HelloWorld::level65},  {5, "Button_66", &HelloWorld::level66},
    {5, "Button_67", &HelloWorld::level67},  {5, "Button_68", &HelloWorld::level68},
    {5, "Button_69", &HelloWorld::level69},  {5, "Button_70", &HelloWorld::level70},
    {5, "Button_71", &HelloWorld::level71},  {5, "Button_72", &HelloWorld::level72},
    {5, "Button_73", &HelloWorld::level73},  {5, "Button_74", &HelloWorld::level74},
    {5, "Button_75", &HelloWorld::level75},  {5, "Button_76", &HelloWorld::level76},
    {5, "Button_77", &HelloWorld::level77},  {5, "Button_78", &HelloWorld::level78},
    {6, "Button_80", &HelloWorld::level79},  {6, "Button_81", &HelloWorld::level80},
    {6, "Button_82", &HelloWorld::level81},  {6, "Button_83", &HelloWorld::level82},
    {6, "Button_84", &HelloWorld::level83},  {6, "Button_85", &HelloWorld::level84},
    {6, "Button_86", &HelloWorld::level85},  {6, "Button_87", &HelloWorld::level86},
    {6, "Button_88", &HelloWorld::level87},  {6, "Button_89", &HelloWorld::level88},
    {6, "Button_90", &HelloWorld::level89},  {6, "Button_92", &HelloWorld::level90},
    {6, "Button_93", &HelloWorld::level91},  {7, "Button_94", &HelloWorld::level92},
    {7, "Button_95", &HelloWorld::level93},  {7, "Button_96", &HelloWorld::level94},
    {7, "Button_97", &HelloWorld::level95},  {7, "Button_98", &HelloWorld::level96},
    {7, "Button_99", &HelloWorld::level97},  {7, "Button_100", &HelloWorld::level98},
    {7, "Button_101", &HelloWorld::level99}, {7, "Button_102", &HelloWorld::level100},
};

// Replaces the button's own picture on a level that is not open yet.
constexpr std::string_view lock_picture = "image1/button lock.png";
// Indexed by stars - 1, so two stars take "star/2star.png". No stars has no picture, and the
// caller must rule that out first.
constexpr std::string_view star_pictures[] = {"star/1star.png", "star/2star.png", "star/3star.png"};

}  // namespace

// Builds the layer apart from the scene and hands it over only once init has succeeded. After a
// failed init the layer is destroyed here and the scene comes back without it.
std::unique_ptr<engine::Scene> HelloWorld::createScene(engine::Engine& engine) {
    auto scene = engine::Scene::create(engine);
    auto layer = std::make_unique<HelloWorld>(engine);
    if (layer->init())
        scene->add_child(std::move(layer));
    return scene;
}

// Works in two passes over the levels: the first finds and wires the buttons, the second merges
// the progress and dresses them. Parts missing from the layout are stepped over, not treated as
// failure.
bool HelloWorld::init() {
    engine::KeyboardListener keys;
    // The callback holds a bare pointer to this layer, so it must not run after the layer is gone.
    keys.on_released = [this](int code) { on_key_released(code); };
    engine().event_dispatcher().add_keyboard_listener(this, std::move(keys));

    // Ownership of the loaded tree moves to this layer, and only the raw pointer is used from here
    // on. If the load gave nothing, root is null and each lookup below yields null in turn.
    auto root_owner = engine::load_layout(engine(), "Layer.csb");
    engine::Node* root = root_owner ? add_child(std::move(root_owner)) : nullptr;

    // The static audio pointer is set only when music is on; otherwise it keeps its earlier value.
    if (mainpage::background_music) {
        audio = &engine().audio();
        audio->play_background_music("gamemusic.ogg", true);
    }

    // The pages live in the scrolled content, not directly under the container.
    auto* scroll =
        root ? dynamic_cast<engine::ScrollView*>(root->get_child_by_name("Scroll")) : nullptr;
    engine::Node* content = scroll ? scroll->inner_container() : nullptr;
    for (int i = 0; i < orbelune::level_count; ++i) {
        // Table and level_buttons share the same index, so a button that is not found leaves a gap
        // at its own place and shifts no other level.
        const LevelButton& entry = level_button_table[i];
        engine::Node* page = content ? content->get_child_by_name(page_names[entry.page]) : nullptr;
        auto* button =
            page ? dynamic_cast<engine::Button*>(page->get_child_by_name(entry.name)) : nullptr;
        // The launcher is copied into the closure, so a click on entry 0 calls level1() on this
        // screen, which calls launch(1).
        if (button)
            button->add_click_listener([this, launcher = entry.launcher] { (this->*launcher)(); });
        // Null is stored too; the second pass tests for it.
        level_buttons[size_t(i)] = button;
    }

    engine::KeyValueStore& store = engine().store();
    // Must come before the loop below, which compares each level with unlock_level.
    orbelune::merge_unlock_level(store);
    for (int i = 0; i < orbelune::level_count; ++i) {
        // Merged before the button is tested, so a level without a button, or a locked one, still
        // gets its stars merged. The index passed is zero-based.
        const int stars = orbelune::merge_stars(store, i);
        engine::Button* button = level_buttons[size_t(i)];
        if (!button)
            continue;
        // unlock_level is the index of the last open level: 0 opens level 1 alone, 4 opens levels
        // 1 to 5. A locked button keeps its click listener, and skips the star mark below.
        if (i > unlock_level) {
            button->load_textures(lock_picture, lock_picture, "");
            button->set_title_font_size(0);  // hides the level number of the layout
            button->set_focus_role(engine::FocusRole::skip);
            continue;
        }
        // The furthest open level gets the main focus. The clamp keeps a match when unlock_level
        // runs past the table: 100 becomes 99, the button of level 100.
        if (i == std::min(unlock_level, orbelune::level_count - 1))
            button->set_focus_role(engine::FocusRole::main);
        // Zero stars draws nothing, and the bounds keep stars - 1 within the three pictures.
        if (stars >= 1 && stars <= 3) {
            // Centred over the button's top edge, in the button's own coordinates.
            auto mark = engine::Sprite::create(engine(), star_pictures[stars - 1]);
            const engine::Size size = button->content_size();
            // On a button 100 wide and 80 high the mark goes to (50, 82).
            mark->set_position(size.width / 2, size.height + 2);
            mark->set_scale(0.7f);
            // As a child of the button, the mark moves with it when the pages scroll.
            button->add_child(std::move(mark));
        }
    }
    // Also reached when the layout did not load, so the back key still works on an empty screen.
    return true;
}

// Only the back key does anything here. The main menu replaces this scene, and createScene builds
// a new layer the next time the screen is wanted.
void HelloWorld::on_key_released(int code) {
    if (code == engine::key::back)
        engine().replace_scene(orbelune::make_main_menu(engine()), engine::TransitionKind::fade,
                               1.0f);
}

namespace orbelune {
// Each call builds a new screen, so locks and stars are worked out again from the merged record.
std::unique_ptr<engine::Scene> make_level_select(engine::Engine& engine) {
    return HelloWorld::createScene(engine);
}
}  // namespace orbelune
