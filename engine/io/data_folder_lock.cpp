#include "engine/io/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

// What stands in the lock file's place when it is not a plain file, or nothing.
const char* odd_kind(const std::filesystem::path& file) {
    struct stat st;
    if (::lstat(file.c_str(), &st) != 0)
        return nullptr;
    if (S_ISLNK(st.st_mode))
        return "a symbolic link";
    if (S_ISDIR(st.st_mode))
        return "a folder";
    if (!S_ISREG(st.st_mode))
        return "not a regular file";
    return nullptr;
}

}  // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec && !std::filesystem::is_directory(folder)) {
        // No folder, and none can be made: nothing can be saved there either.
        state_ = State::read_only;
        error_ = "cannot make the data folder " + folder.string() + ": " + ec.message();
        return;
    }
    const std::filesystem::path file = folder / file_name;
    const std::string remedy =
        "; remove it, or start the game with --data-dir pointing to another folder";
    if (const char* kind = odd_kind(file)) {
        error_ = "cannot lock the data folder: " + file.string() + " is " + kind + remedy;
        return;
    }
    // Never through a link, never blocking on a FIFO put there, and not inherited by the
    // programs the game starts (a browser opened by a button would hold the folder after
    // the game has ended).
    constexpr int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | flags, 0644);
    if (fd_ < 0) {
        const int create_errno = errno;
        if (create_errno == EACCES || create_errno == EROFS) {
            fd_ = ::open(file.c_str(), O_RDONLY | flags);  // a lock needs no write access
            if (fd_ < 0 && errno == ENOENT) {
                // No lock file, and none can be made: the folder takes no writes at all.
                state_ = State::read_only;
                error_ = "cannot write in the data folder " + folder.string() + ": " +
                         std::strerror(create_errno);
                return;
            }
        }
        if (fd_ < 0) {
            error_ = "cannot lock the data folder: cannot open " + file.string() + ": " +
                     std::strerror(errno) + remedy;
            return;
        }
    }
    struct stat st;
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        error_ =
            "cannot lock the data folder: " + file.string() + " is not a regular file" + remedy;
    } else if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::held;
        return;
    } else if (errno == EWOULDBLOCK) {
        state_ = State::in_use;
    } else {
        error_ = "cannot lock the data folder: cannot lock " + file.string() + ": " +
                 std::strerror(errno) + remedy;
    }
    ::close(fd_);
    fd_ = -1;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

}  // namespace engine
