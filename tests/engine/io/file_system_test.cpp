/*
 * Checks how an asset name becomes a path and then bytes: search order, folders, refused names,
 * absolute names and exact content. full_path and read_file are asked about the same names, so
 * that the lookup and the read agree. Most tests read the fixture folder; the binary one writes
 * its own file.
 */
#include "engine/io/file_system.h"

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace engine {
namespace {

const std::filesystem::path assets = std::filesystem::path(ORBELUNE_FIXTURES) / "io" / "assets";

TEST(FileSystem, SearchesTheRootFirstThenAddedPathsInOrder) {
    FileSystem files(assets);
    EXPECT_EQ(files.read_file("sub/both.txt", nullptr), "from the root\n");
    EXPECT_FALSE(files.full_path("only_res.txt"));

    files.add_search_path("res");
    EXPECT_EQ(files.read_file("sub/both.txt", nullptr), "from the root\n");
    EXPECT_EQ(files.full_path("only_res.txt"), assets / "res" / "only_res.txt");
    EXPECT_EQ(files.read_file("only_res.txt", nullptr), "only in res\n");
}

TEST(FileSystem, FoldersAreNotFiles) {
    FileSystem files(assets);
    EXPECT_FALSE(files.full_path("sub"));
    std::string error;
    EXPECT_FALSE(files.read_file("sub", &error));
    EXPECT_EQ(error, "not found in the search paths");
}

TEST(FileSystem, NamesCannotLeaveTheAssetRoot) {
    FileSystem files(assets / "sub");  // "../image/tiny.png" would exist from here
    files.add_search_path("..");
    using namespace std::string_literals;
    // The s suffix keeps the bytes after an embedded NUL, which a plain char pointer would lose.
    // Cut at its NUL, the last name would be image/tiny.png, a picture that exists under the
    // parent folder added above.
    for (const std::string& name : {"../image/tiny.png"s, "x/../../image/tiny.png"s, ".."s, ""s,
                                    "both.txt\0"s, "image/tiny.png\0.txt"s}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(files.full_path(name));
        std::string error;
        EXPECT_FALSE(files.read_file(name, &error));
        EXPECT_EQ(error, "not a valid asset name");
    }
    // Dots inside a name are fine.
    EXPECT_TRUE(files.full_path("both.txt"));
    EXPECT_TRUE(is_safe_asset_name("a..b/..c/d.."));
}

TEST(FileSystem, AbsoluteNamesAreUsedAsIs) {
    // This root does not exist, so a hit can come only from the absolute name itself.
    FileSystem files("/nonexistent-root");
    const std::filesystem::path file = assets / "sub" / "both.txt";
    EXPECT_EQ(files.full_path(file.string()), file);
    EXPECT_EQ(files.read_file(file.string(), nullptr), "from the root\n");
}

TEST(FileSystem, ReadsBinaryBytesExactly) {
    testing::TempDir dir;
    // The explicit length of 7 keeps the NUL and what follows it.
    const std::string bytes("a\0b\r\n\xff\x1a", 7);
    testing::write_text(dir / "blob.bin", bytes);
    EXPECT_EQ(FileSystem(dir.path()).read_file("blob.bin", nullptr), bytes);
}

}  // namespace
}  // namespace engine
