/*
 * Takes the lock on a data folder under different conditions and checks the state and message it
 * reports. The first test holds and releases locks within one process. The others prepare a folder
 * and take the lock through take_as_player(), which moves to an unprivileged child process when
 * the tests run as root, because root would pass the permission checks being tested. The child
 * sends its result back through a pipe as one digit followed by the message.
 */
#include "engine/io/data_folder_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>

#include "temp_dir.h"

namespace engine {
namespace {

using State = DataFolderLock::State;

TEST(DataFolderLock, OneHolderAtATimeAndTheFolderIsFreeAgainWhenItLetsGo) {
    testing::TempDir dir;
    const auto folder = dir / "new" / "orbelune";  // made when missing
    // Built in place inside an optional, so that reset() can destroy the lock, and so release it,
    // in the middle of the test.
    std::optional<DataFolderLock> first(std::in_place, folder);
    EXPECT_EQ(first->state(), State::held) << first->error();
    // A second open of the lock file is a second holder, as another process would be.
    EXPECT_EQ(DataFolderLock(folder).state(), State::in_use);
    EXPECT_EQ(DataFolderLock(folder).state(), State::in_use) << "a refusal takes nothing";
    first.reset();
    // The temporary lives only until the end of this statement, so the folder is free again
    // afterwards.
    EXPECT_EQ(DataFolderLock(folder).state(), State::held);
    EXPECT_EQ(DataFolderLock(dir / "another").state(), State::held) << "folders are apart";
}

// What a player (not root, whom no permission stops) would get: run in a child process that
// has become "nobody" when the tests run as root. Returns the lock's state and message.
struct Taken {
    // The setup failures below also return held. The callers expect refused or read_only, so a
    // failed pipe or child fails the test and shows its message.
    State state = State::held;
    std::string error;
};
Taken take_as_player(const std::filesystem::path& folder) {
    if (::geteuid() != 0) {
        const DataFolderLock lock(folder);
        return {lock.state(), lock.error()};
    }
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0)
        return {State::held, "no pipe"};
    // Only the child gives up its rights, which it could not take back; the parent stays root for
    // the rest of the tests.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_fds[0]);
        // The group must change first: once the user is no longer root, the process may not change
        // its group.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(99);
        const DataFolderLock lock(folder);
        // The state must stay a single digit, as the parent reads just the first character as the
        // state: "2abc" becomes state 2 and message "abc".
        const std::string out = std::to_string(int(lock.state())) + lock.error();
        if (::write(pipe_fds[1], out.data(), out.size()) < 0)
            ::_exit(98);
        ::_exit(0);
    }
    ::close(pipe_fds[1]);
    std::string got;
    char buffer[512];
    // The read ends only when every write end is closed. The parent has closed its own above, and
    // the child's closes when it exits.
    for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
        got.append(buffer, size_t(n));
    ::close(pipe_fds[0]);
    // Waiting comes after reading, since a child blocked on a full pipe would never exit. It also
    // clears the finished child from the process table.
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that fails to change its user exits before it writes anything, so empty output
    // stands for that failure.
    if (got.empty())
        return {State::held, "the child could not become another user"};
    return {State(got[0] - '0'), got.substr(1)};
}

TEST(DataFolderLock, ALockThatCannotBeTakenRefusesNamingTheFileAndLeavesItAsItWas) {
    const struct {
        const char* what;
        // Puts an obstacle at the path of the lock file; dir is the temporary folder above the
        // data folder, where a link can point outside it.
        std::function<void(const std::filesystem::path& lock, const std::filesystem::path& dir)>
            make;
        const char* says;
    } cases[] = {
        {"a folder", [](auto& lock, auto&) { std::filesystem::create_directory(lock); },
         "is a folder"},
        {"a link to a file",
         [](auto& lock, auto& dir) {
             // The known text shows later whether taking the lock followed the link and changed
             // the file behind it.
             testing::write_text(dir / "outside", "not the game's");
             std::filesystem::create_symlink(dir / "outside", lock);
         },
         "is a symbolic link"},
        {"a link to nothing",
         [](auto& lock, auto& dir) { std::filesystem::create_symlink(dir / "nowhere", lock); },
         "is a symbolic link"},
        {"a FIFO", [](auto& lock, auto&) { ::mkfifo(lock.c_str(), 0644); }, "not a regular file"},
        {"a file the player cannot read",
         [](auto& lock, auto&) {
             testing::write_text(lock, "");
             std::filesystem::permissions(lock, std::filesystem::perms::none);
         },
         "Permission denied"},
    };
    for (const auto& c : cases) {
        testing::TempDir dir;
        const auto folder = dir / "data";
        std::filesystem::create_directories(folder);
        // Open to the player, who could write a store there: so the lock must hold.
        std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
        std::filesystem::permissions(folder, std::filesystem::perms::all);
        const auto lock_file = folder / DataFolderLock::file_name;
        c.make(lock_file, dir.path());
        // symlink_status() looks at the link itself. Following it would report the target's type,
        // and a link to nothing would seem not to exist.
        const auto before = std::filesystem::symlink_status(lock_file).type();
        const Taken taken = take_as_player(folder);
        EXPECT_EQ(taken.state, State::refused) << c.what << ": " << taken.error;
        EXPECT_NE(taken.error.find(lock_file.string()), std::string::npos) << taken.error;
        EXPECT_NE(taken.error.find(c.says), std::string::npos) << c.what << ": " << taken.error;
        EXPECT_NE(taken.error.find("--data-dir"), std::string::npos) << "what to do";
        EXPECT_EQ(std::filesystem::symlink_status(lock_file).type(), before) << c.what;
        // Only the case with a link to a file creates this one.
        if (std::filesystem::exists(dir / "outside")) {
            EXPECT_EQ(testing::read_text(dir / "outside"), "not the game's");
        }
    }
}

TEST(DataFolderLock, AFolderNothingCanBeWrittenInIsReadOnlyWithTheRealReason) {
    testing::TempDir dir;
    const auto folder = dir / "data";
    std::filesystem::create_directories(folder);
    // The other user needs search permission on the parent too, or the data folder could not be
    // reached at all.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    using std::filesystem::perms;
    // Write permission is missing for both owner and others, since the player is the owner in an
    // ordinary run and another user when the tests run as root. The exec bits still let names in
    // the folder be looked up.
    std::filesystem::permissions(
        folder, perms::owner_read | perms::owner_exec | perms::others_read | perms::others_exec);
    const Taken taken = take_as_player(folder);
    EXPECT_EQ(taken.state, State::read_only) << taken.error;
    EXPECT_NE(taken.error.find("Permission denied"), std::string::npos)
        << "the create's reason, not the fallback's: " << taken.error;
    EXPECT_FALSE(std::filesystem::exists(folder / DataFolderLock::file_name));
}

}  // namespace
}  // namespace engine
