// orbelune-assets OUTPUT_DIR: writes OUTPUT_DIR/assets/..., OUTPUT_DIR/docs/assets.png and the
// application icons in OUTPUT_DIR/packaging/icons.
// The same input always gives the same bytes, so the committed tree can be checked.
#include <cstdio>
#include <filesystem>

#include "kit.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orbelune-assets OUTPUT_DIR\n");
        return 2;
    }
    const assets::Face face(assets::face_path);
    if (!face.ok()) {
        std::fprintf(stderr, "error: cannot load the font %s (install fonts-comfortaa)\n",
                     assets::face_path);
        return 1;
    }
    assets::Output out{std::filesystem::path(argv[1])};
    assets::Kit kit{out, face};

    assets::make_pieces(kit);
    assets::make_board_extras(kit);
    assets::make_hud(kit);
    assets::make_stars(kit);
    assets::make_buttons(kit);
    assets::make_menu_pictures(kit);
    assets::make_panels(kit);
    assets::make_level_pages(kit);
    assets::make_backgrounds(kit);
    assets::make_dog(kit);
    assets::make_fonts(kit);
    assets::make_particles(kit);
    assets::make_layouts(kit);
    assets::make_sounds(kit);
    assets::make_music(kit);
    assets::make_contact_sheet(kit);
    assets::make_app_icon(kit);
    return out.failed() ? 1 : 0;
}
