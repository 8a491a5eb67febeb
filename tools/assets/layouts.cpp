// Layout files. Panels are full-screen nodes (480 x 800, anchor (0, 0)) whose card
// picture carries the captions; the nodes the game looks up by name are direct
// children where it fetches them directly, or inside "Image_1" where it asks for that.
#include <string>

#include "kit.h"
#include "layout_nodes.h"
#include "level_map.h"
#include "panels.h"

namespace assets {

namespace {

const std::string start_normal = "image1/btn_start.png";
const std::string start_pressed = "image1/btn_start_p.png";
const std::string replay_normal = "image1/btn_replay.png";
const std::string replay_pressed = "image1/btn_replay_p.png";

void save(Kit& kit, const std::string& name, const Json& root) {
    kit.out.text(name, layout_file(root).dump(2) + "\n");
}

Json panel_root(const std::string& name) {
    return node(name, {0, 0}, {480, 800});
}

Json card(const std::string& picture, const std::string& name = "card") {
    return sprite(name, picture, {card_x, card_y}, {0, 0});
}

// A panel whose button is a direct child.
void simple_panel(Kit& kit, const std::string& layout, const std::string& picture,
                  const std::string& normal, const std::string& pressed, Vec button_at) {
    Json root = panel_root(layout.substr(0, layout.find('.')));
    add_child(root, card(picture));
    add_child(root, button("Button_1", normal, pressed, button_at));
    save(kit, layout, root);
}

// A panel whose button sits inside its card "Image_1".
void nested_panel(Kit& kit, const std::string& layout, const std::string& picture,
                  const std::string& normal, const std::string& pressed, Vec button_at) {
    Json root = panel_root(layout.substr(0, layout.find('.')));
    Json& image = add_child(root, card(picture, "Image_1"));
    add_child(image,
              button("Button_2", normal, pressed, {button_at.x - card_x, button_at.y - card_y}));
    save(kit, layout, root);
}

// A panel with three icons "Image_8", "Image_9", "Image_10" above the count labels.
void icon_panel(Kit& kit, const std::string& layout, const std::string& picture,
                const std::string& normal, const std::string& pressed,
                const std::string (&icons)[3], const double (&xs)[3]) {
    Json root = panel_root(layout.substr(0, layout.find('.')));
    add_child(root, card(picture));
    const char* names[3] = {"Image_8", "Image_9", "Image_10"};
    constexpr double icon_y = 357, icon_scale = 1.1, count_y = 300, piece = 50;
    for (int i = 0; i < 3; ++i) {
        Json icon = sprite(names[i], icons[i], {xs[i], icon_y});
        // The game writes each icon's count right under it, at y 300: the plate sits there,
        // behind the icon, in the icon's own (scaled) coordinates.
        Json pill = sprite("count_plate", "image1/count_pill.png",
                           {piece / 2, (count_y - icon_y) / icon_scale + piece / 2});
        with_scale(pill, 1 / icon_scale);
        add_child(icon, with_z(pill, -1));
        add_child(root, with_scale(icon, icon_scale));
    }
    add_child(root, button("Button_1", normal, pressed, {240, 160}));
    save(kit, layout, root);
}

// The title as the loading screen shows it. The main menu starts its pieces here and its
// elastic moves carry them up to rest (243, 670), (204, 573) and (315, 493), so the title
// never jumps when the menu takes over, and still springs into place.
struct TitlePiece {
    const char* name;
    const char* picture;
    Vec at;
};
const TitlePiece title_pieces[] = {{"orbe", "image1/title_orbe.png", {243, 600}},
                                   {"splash", "image1/title_splash.png", {204, 503}},
                                   {"lune", "image1/title_lune.png", {315, 423}}};

void loading(Kit& kit) {
    Json root = node("loading", {0, 0}, {480, 800});
    add_child(root, sprite("background", "image1/menu.jpg", {0, 0}, {0, 0}));
    for (const TitlePiece& piece : title_pieces)
        add_child(root, sprite(std::string("logo_") + piece.name, piece.picture, piece.at));
    add_child(root, sprite("bar_frame", "image1/loading_frame.png", {240, 200}));
    Json bar = loading_bar("LoadingBar_1", "image1/loading_fill.png", {240, 220});
    add_child(root, with_z(bar, 1));
    save(kit, "loading.csb", root);
}

void main_menu(Kit& kit) {
    Json root = node("Layer11", {0, 0}, {480, 800});
    add_child(root, sprite("background", "image1/menu.jpg", {0, 0}, {0, 0}));
    // Decorations drift 650 across and back: clouds and birds start at one side.
    add_child(root, sprite("Image_9", "image1/cloud1.png", {-60, 735}));
    add_child(root, sprite("Image_4", "image1/birds.png", {-90, 615}));
    add_child(root, sprite("Image_3", "image1/cloud2.png", {565, 420}));
    // The title pieces start where the loading screen showed them.
    for (const TitlePiece& piece : title_pieces) {
        Json title = sprite(piece.name, piece.picture, piece.at);
        add_child(root, with_z(title, 2));
    }

    Json hill = sprite("Image_2", "image1/menu_hill.png", {0, 0}, {0, 0});
    with_z(hill, 1);
    add_child(hill,
              button("Button_13", "image1/btn_play.png", "image1/btn_play_p.png", {240, 320}));
    // Folded, the four sit under the settings button; the fan moves them by (+-100, 20) and
    // (+-200, 40), which with these small offsets puts them on a shallow arc.
    add_child(hill, button("Button_15", "image1/btn_more.png", "image1/btn_more_p.png", {240, 94}));
    add_child(hill,
              button("Button_16", "image1/btn_rate.png", "image1/btn_rate_p.png", {235, 103}));
    add_child(hill,
              button("Button_17", "image1/btn_music.png", "image1/btn_music_p.png", {240, 94}));
    add_child(hill,
              button("Button_18", "image1/btn_sound.png", "image1/btn_sound_p.png", {245, 103}));
    Json settings =
        button("Button_14", "image1/btn_settings.png", "image1/btn_settings_p.png", {240, 100});
    add_child(hill, with_z(settings, 2));
    add_child(root, hill);
    save(kit, "Layer11.csb", root);
}

void level_select(Kit& kit) {
    Json root = node("Layer", {0, 0}, {480, 800});
    add_child(root, sprite("background", "image/bg2.jpg", {0, 0}, {0, 0}));
    const auto& pages = level_pages();
    Json scroll;
    scroll["type"] = "ScrollView";
    scroll["name"] = "Scroll";
    scroll["position"] = Json::array({0, 0});
    scroll["size"] = Json::array({480, 800});
    scroll["inner_size"] = Json::array({480, static_cast<int>(page_height * pages.size())});
    scroll["direction"] = "vertical";
    scroll["bar"] = "image1/scroll_bar.png";
    scroll["children"] = Json::array();
    // Page 1 at the bottom: the view opens on it and levels climb upward.
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const LevelPage& page = pages[i];
        Json picture = sprite(page.name, "image1/page" + std::to_string(i + 1) + ".png",
                              {0, page_height * static_cast<double>(i)}, {0, 0});
        const auto slots = level_slots(static_cast<int>(page.buttons.size()));
        for (std::size_t k = 0; k < page.buttons.size(); ++k) {
            const LevelButton& b = page.buttons[k];
            // "100" at the size of the others would touch the button's edges.
            const std::string title = std::to_string(b.level);
            add_child(picture, titled_button(b.name, "image1/level.png", "image1/level_p.png",
                                             {slots[k].x, slots[k].y}, title, "fonts/font.fnt",
                                             title.size() > 2 ? 36 : 44));
        }
        add_child(scroll, picture);
    }
    add_child(root, scroll);
    save(kit, "Layer.csb", root);
}

void dog_layer(Kit& kit) {
    Json root = node("doglayer", {0, 0}, {480, 800});
    add_child(root, dog_armature());
    save(kit, "doglayer.csb", root);
}

}  // namespace

void make_layouts(Kit& kit) {
    loading(kit);
    main_menu(kit);
    level_select(kit);
    dog_layer(kit);

    // Score target: start, fail; and the win panel of every mode.
    simple_panel(kit, "Layer7.csb", "image1/panel_score_start.png", start_normal, start_pressed,
                 {240, 165});
    simple_panel(kit, "Layer8.csb", "image1/panel_score_fail.png", replay_normal, replay_pressed,
                 {240, 140});
    {
        Json root = panel_root("Layer3");
        add_child(root, card("image1/panel_win.png"));
        add_child(root, button("Button_1", replay_normal, replay_pressed, {170, 165}));
        add_child(root,
                  button("Button_2", "image1/btn_list.png", "image1/btn_list_p.png", {310, 165}));
        save(kit, "Layer3.csb", root);
    }
    // Fruit.
    nested_panel(kit, "Layer1.csb", "image1/panel_fruit_start.png", start_normal, start_pressed,
                 {240, 165});
    simple_panel(kit, "Layer2.csb", "image1/panel_fruit_fail.png", replay_normal, replay_pressed,
                 {240, 165});
    // Ingredients: kinds 6, 7, 8 left to right on both panels.
    const std::string ingredients[3] = {"image/6.png", "image/7.png", "image/8.png"};
    icon_panel(kit, "Layer4.csb", "image1/panel_ingredient_start.png", start_normal, start_pressed,
               ingredients, {105, 240, 385});
    icon_panel(kit, "Layer6.csb", "image1/panel_ingredient_fail.png", replay_normal, replay_pressed,
               ingredients, {105, 240, 385});
    // Colours. On the start panel red, yellow, green are Image_8, Image_9, Image_10 with
    // their counts at x 110, 390, 245; on the fail panel the always-shown Image_9 is the
    // centre (green) one, which every colour level asks for.
    const std::string start_colours[3] = {"image/0.png", "image/1.png", "image/4.png"};
    icon_panel(kit, "Layer5.csb", "image1/panel_colour_start.png", start_normal, start_pressed,
               start_colours, {110, 390, 245});
    const std::string fail_colours[3] = {"image/0.png", "image/4.png", "image/1.png"};
    icon_panel(kit, "Layer12.csb", "image1/panel_colour_fail.png", replay_normal, replay_pressed,
               fail_colours, {105, 240, 385});
    // Bombs.
    nested_panel(kit, "Layer9.csb", "image1/panel_bomb_start.png", start_normal, start_pressed,
                 {240, 165});
    nested_panel(kit, "Layer91.csb", "image1/panel_bomb_fail.png", replay_normal, replay_pressed,
                 {240, 160});
    // House.
    simple_panel(kit, "Layer15.csb", "image1/panel_house_start.png", start_normal, start_pressed,
                 {240, 150});
    simple_panel(kit, "Layer16.csb", "image1/panel_house_fail.png", replay_normal, replay_pressed,
                 {240, 160});
}

}  // namespace assets
