/*
 * Checks that a data folder has one holder at a time and that a symbolic link at the lock file's
 * name is refused. Each test builds locks on its own temporary folder and reads their state. A
 * lock's lifetime is its hold, so destroying the object frees the folder.
 */
#include "engine/io/data_folder_lock.h"

#include <gtest/gtest.h>

#include <optional>

#include "temp_dir.h"

namespace engine {
namespace {

using State = DataFolderLock::State;

TEST(DataFolderLock, OneHolderAtATimeAndTheFolderIsFreeAgainWhenItLetsGo) {
    testing::TempDir dir;
    const auto folder = dir / "new" / "orbelune";  // made when missing
    // Kept in an optional so that reset() can end the hold in mid-test.
    std::optional<DataFolderLock> first(std::in_place, folder);
    EXPECT_EQ(first->state(), State::held) << first->error();
    // A second open of the lock file is a second holder, as another process would be.
    EXPECT_EQ(DataFolderLock(folder).state(), State::in_use);
    // The refused temporary above is already destroyed here, so this second refusal shows that its
    // destructor did not release the first holder's lock.
    EXPECT_EQ(DataFolderLock(folder).state(), State::in_use) << "a refusal takes nothing";
    first.reset();
    EXPECT_EQ(DataFolderLock(folder).state(), State::held);
    EXPECT_EQ(DataFolderLock(dir / "another").state(), State::held) << "folders are apart";
}

TEST(DataFolderLock, NeverFollowsALinkInTheLockFilesPlace) {
    testing::TempDir dir;
    const auto folder = dir / "data";
    std::filesystem::create_directories(folder);
    testing::write_text(dir / "outside", "not the game's");
    std::filesystem::create_symlink(dir / "outside", folder / DataFolderLock::file_name);
    const DataFolderLock lock(folder);
    EXPECT_EQ(lock.state(), State::unavailable);
    EXPECT_NE(lock.error().find(DataFolderLock::file_name), std::string::npos) << lock.error();
    EXPECT_EQ(testing::read_text(dir / "outside"), "not the game's");
}

}  // namespace
}  // namespace engine
