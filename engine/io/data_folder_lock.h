// One game per data folder: an advisory lock (flock) on "orbelune.lock" inside it, held for
// the whole run and released by the kernel however the game ends, so a second game started
// on the same folder can refuse instead of tearing the first one's saves. The desktop entry
// takes it; the browser page keeps the same rule with its own lock.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class DataFolderLock {
  public:
    enum class State {
        held,    // this process holds the folder
        in_use,  // another process holds it
        // The folder is there but the lock cannot be taken (the lock file is a folder, a link,
        // unreadable, ...): error() says which file, why, and what to do. Played unlocked, a
        // second game could overwrite this one's progress, so the game must not start.
        refused,
        // Nothing can be written in the folder (read-only, or not the player's), so there is
        // no lock file and none can be made, and no game can save there either: nothing to
        // protect. error() has the reason.
        read_only,
    };

    // Creates the folder when missing and tries the lock once, without waiting.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State state() const { return state_; }
    const std::string& error() const { return error_; }

    static constexpr const char* file_name = "orbelune.lock";

  private:
    int fd_ = -1;
    State state_ = State::refused;
    std::string error_;
};

}  // namespace engine
