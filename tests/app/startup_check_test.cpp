/*
 * Runs the startup asset check on the real asset folder, which must pass, and on throwaway copies
 * damaged on purpose, where it must name the broken file and the reason. AssetCopy supplies each
 * copy: a test deletes or rewrites files under its root, then hands that root to
 * check_startup_assets. The result is empty when nothing is wrong, so the tests assert on it
 * before reading its fields. The last test narrows the check to one layout written on the spot, to
 * show that fonts are followed from there.
 */
#include "app/startup_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "support/test_engine.h"

namespace {

namespace fs = std::filesystem;

// A copy of the real assets that a case may break, removed afterwards.
struct AssetCopy {
    AssetCopy() : root(testing_support::make_temp_dir("startup-assets")) {
        fs::copy(ORBELUNE_SOURCE_ASSETS, root, fs::copy_options::recursive);
    }
    ~AssetCopy() {
        // The error_code overload keeps a failed removal from throwing out of the destructor; the
        // folder is then simply left behind.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    // The first `share` of a file's bytes.
    std::string read(const std::string& name, double share) const {
        std::ifstream in(root / name, std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        // The product is rounded down: 1001 bytes at a share of 0.5 leave 500. A share above 1
        // would pad the text with zero bytes instead of cutting it.
        bytes.resize(size_t(double(bytes.size()) * share));
        return bytes;
    }
    void write(const std::string& name, const std::string& bytes) const {
        fs::create_directories((root / name).parent_path());
        std::ofstream(root / name, std::ios::binary | std::ios::trunc) << bytes;
    }
    fs::path root;
};

TEST(StartupCheck, TheRealAssetsPass) {
    const auto problem = orbelune::check_startup_assets(ORBELUNE_SOURCE_ASSETS);
    // The message is evaluated only when the expectation fails, that is, when there is a problem
    // to dereference.
    EXPECT_FALSE(problem) << problem->file << ": " << problem->reason;
}

TEST(StartupCheck, NamesTheFirstMissingOrDamagedFile) {
    const struct Case {
        const char* what;
        std::function<void(const AssetCopy&)> damage;
        const char* file;
        const char* reason;
    } cases[] = {
        {"menu layout missing", [](const AssetCopy& a) { fs::remove(a.root / "Layer11.csb"); },
         "Layer11.csb", "not found"},
        {"loading layout cut short",
         [](const AssetCopy& a) { a.write("loading.csb", R"({"format": "orbelune-layout", "ro)"); },
         "loading.csb", "not valid JSON"},
        {"a button picture of the menu missing",
         [](const AssetCopy& a) { fs::remove(a.root / "image1/btn_rate_p.png"); },
         "image1/btn_rate_p.png", "not found"},
        {"the menu background is not a picture",
         [](const AssetCopy& a) { a.write("image1/menu.jpg", "<html>404</html>"); },
         "image1/menu.jpg", "neither a PNG nor a JPEG"},
        {"a picture cut inside its header",
         [](const AssetCopy& a) {
             // The explicit length of 10 keeps the two zero bytes after the 8-byte PNG signature;
             // without it the string would end at the first zero.
             a.write("image1/loading_fill.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10));
         },
         "image1/loading_fill.png", "truncated"},
        {"the menu background cut in half",
         [](const AssetCopy& a) { a.write("image1/menu.jpg", a.read("image1/menu.jpg", 0.5)); },
         "image1/menu.jpg", "JPEG cut short"},
        {"a PNG of the menu cut short",
         [](const AssetCopy& a) {
             // The read finishes before write() truncates the same file, so the kept 90% comes
             // from the intact picture.
             a.write("image1/btn_rate_p.png", a.read("image1/btn_rate_p.png", 0.9));
         },
         "image1/btn_rate_p.png", "PNG cut short"},
        {"the privacy button picture missing from res/",
         [](const AssetCopy& a) { fs::remove(a.root / "res/ppBtn.png"); }, "res/ppBtn.png",
         "not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that damage from an earlier row cannot be the problem
        // reported for this one.
        AssetCopy assets;
        c.damage(assets);
        const auto problem = orbelune::check_startup_assets(assets.root);
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->file, c.file);
        EXPECT_NE(problem->reason.find(c.reason), std::string::npos) << problem->reason;
        const std::string message = orbelune::describe(*problem, assets.root);
        EXPECT_NE(message.find(c.file), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << "one line: " << message;
    }
}

TEST(StartupCheck, FollowsFontsAndTheirPagesNamedByALayout) {
    AssetCopy assets;
    assets.write("check.csb", R"({"format": "orbelune-layout", "version": 1, "root": {
        "children": [{"type": "Label", "font": "fonts/target.fnt", "text": "1"},
                     {"type": "Button", "normal": "image/moves.png",
                      "title": {"text": "Go", "font": "fonts/font.fnt", "size": 20}}]}})");
    const orbelune::StartupAssets only_check{{"check.csb"}, {}};
    // The intact layout has to pass first, which ties the failures below to the damage done in
    // between.
    EXPECT_FALSE(orbelune::check_startup_assets(assets.root, only_check));

    // A page picture of the button title's font is gone.
    fs::remove(assets.root / "fonts/font.png");
    auto problem = orbelune::check_startup_assets(assets.root, only_check);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->file, "fonts/font.png");

    // A font file that lost its glyphs.
    assets.write("fonts/target.fnt", "common lineHeight=10 base=8 scaleW=8 scaleH=8 pages=1\n");
    // The picture removed above is still gone, so this also pins the order: the label's font,
    // named first in the layout, is reported before the button title's.
    problem = orbelune::check_startup_assets(assets.root, only_check);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->file, "fonts/target.fnt");
}

}  // namespace
