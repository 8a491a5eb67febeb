// The program a button opens (the desktop's URL opener, then a browser) outlives the game:
// it must not carry the data folder's lock with it, or the next game would find the folder
// held by a browser.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>

#include "engine/io/data_folder_lock.h"
#include "engine/platform/open_url.h"
#include "support/test_engine.h"

namespace {

// Puts a stand-in for xdg-open first on PATH for the test's length.
class FakeOpener {
  public:
    explicit FakeOpener(const std::filesystem::path& dir) : started_(dir / "opened") {
        const auto bin = dir / "bin";
        std::filesystem::create_directories(bin);
        // Says it has started, then lives on a while, as a browser would.
        std::ofstream(bin / "xdg-open")
            << "#!/bin/sh\ntouch '" << started_.string() << "'\nexec sleep 3\n";
        std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        old_path_ = path ? path : "";
        ::setenv("PATH", (bin.string() + ":" + old_path_).c_str(), 1);
    }
    ~FakeOpener() { ::setenv("PATH", old_path_.c_str(), 1); }
    bool wait_until_started() const {
        for (int i = 0; i < 500 && !std::filesystem::exists(started_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return std::filesystem::exists(started_);
    }

  private:
    std::filesystem::path started_;
    std::string old_path_;
};

TEST(UrlOpener, DoesNotTakeTheDataFolderLockWithIt) {
    const auto dir = testing_support::make_temp_dir("url-opener-lock");
    const auto data = dir / "data";
    FakeOpener opener(dir);
    std::optional<engine::DataFolderLock> game(std::in_place, data);
    ASSERT_EQ(game->state(), engine::DataFolderLock::State::held) << game->error();
    std::string error;
    ASSERT_TRUE(engine::open_url("https://example.org/privacy", &error)) << error;
    ASSERT_TRUE(opener.wait_until_started()) << "the opener never ran";
    game.reset();  // the game ends; the opener lives on
    EXPECT_EQ(engine::DataFolderLock(data).state(), engine::DataFolderLock::State::held)
        << "the next game finds the folder free while the opener still runs";
    std::filesystem::remove_all(dir);
}

}  // namespace
