// orbelune-assets OUTPUT_DIR [--report]: writes OUTPUT_DIR/assets/..., the density sets
// OUTPUT_DIR/assets@2x/... and assets@3x/..., OUTPUT_DIR/docs/assets.png and the application
// icons in OUTPUT_DIR/packaging/icons. --report lists how each high-density picture was kept.
// The same input always gives the same bytes, so the committed tree can be checked.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "kit.h"

namespace assets {

// Runs once for each density set, so a step added here is repeated at scales 1, 2 and 3 and has to
// draw by kit.scale. Output needed only once belongs in main's first pass.
void make_pictures(Kit& kit) {
    make_pieces(kit);
    make_board_extras(kit);
    make_hud(kit);
    make_stars(kit);
    make_buttons(kit);
    make_menu_pictures(kit);
    make_panels(kit);
    make_level_pages(kit);
    make_backgrounds(kit);
    make_dog(kit);
    make_fonts(kit);
    make_particles(kit);
}

}  // namespace assets

namespace {

// Reads the tallies that out has gathered so far, so call it after the last make step of a set.
// The totals line is printed even when each is false.
void report(const assets::Output& out, int scale, bool each) {
    int palettes = 0;
    for (const assets::PngChoice& c : out.choices()) {
        palettes += c.palette;
        if (each)
            std::printf("  %dx %-36s %8d bytes (full colour %8d) %s error %.2f\n", scale,
                        c.name.c_str(), c.bytes, c.full_colour_bytes,
                        c.palette ? "palette    " : "full colour", c.error);
    }
    std::printf("%s: %lld bytes", assets::set_folder(scale).c_str(), out.bytes_written());
    if (scale > 1)
        std::printf(" (%d of %zu PNGs with a palette)", palettes, out.choices().size());
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    // With "out --reprot" argc is 3 but each stays false, so a mistyped flag ends in the usage
    // message and exit code 2.
    const bool each = argc == 3 && std::strcmp(argv[2], "--report") == 0;
    if (argc != 2 && !each) {
        std::fprintf(stderr, "usage: orbelune-assets OUTPUT_DIR [--report]\n");
        return 2;
    }
    // Loaded once and lent by reference to the three kits, so it must outlive them. The check
    // comes before the first Output exists.
    const assets::Face face(assets::face_path);
    if (!face.ok()) {
        std::fprintf(stderr, "error: cannot load the font %s (install fonts-comfortaa)\n",
                     assets::face_path);
        return 1;
    }
    const std::filesystem::path root(argv[1]);
    bool failed = false;
    {
        assets::Output out{root};
        assets::Kit kit{out, face};
        assets::make_pictures(kit);
        assets::make_layouts(kit);
        assets::make_sounds(kit);
        assets::make_music(kit);
        assets::make_contact_sheet(kit);
        assets::make_app_icon(kit);
        report(out, 1, each);
        failed = out.failed();
    }
    // Layouts, sounds, music, the contact sheet and the app icon come from the first pass alone.
    for (const int scale : {2, 3}) {
        assets::Output out{root, scale};
        assets::Kit kit{out, face, scale};
        assets::make_pictures(kit);
        report(out, scale, each);
        // A failed set does not stop the later ones; it is remembered and turns the exit code into
        // 1.
        failed = failed || out.failed();
    }
    return failed ? 1 : 0;
}
