// The few file operations that must be exact about what they touch: reading only what is a
// regular file (never blocking on a FIFO or a device), writing through a new file of our own
// (never through a link someone left there), and giving a file a new name without copying
// it. Every POSIX call of the store lives here, so the desktop and the browser builds share
// one behaviour.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class FileRead {
    ok,
    missing,      // nothing there (or a path through a plain file)
    not_regular,  // a folder, FIFO, device or socket, or a link to one
    too_large,    // more than the caller's limit
    failed,       // there, but it cannot be opened or read
};

// Reads the whole of `file` into `bytes` when it is a regular file of at most `max_bytes`.
// Links are followed; what they lead to is judged. `error` tells why for the last three.
FileRead read_regular_file(const std::filesystem::path& file, size_t max_bytes, std::string* bytes,
                           std::string* error);

// A new file "<prefix>XXXXXX" (in the folder of `prefix`) created exclusively, so no file or
// link already there is ever opened, holding `bytes`, synced to the disk when `sync`. Returns
// its path; on failure nothing is left behind and `error` tells why.
std::optional<std::filesystem::path> write_temporary(const std::filesystem::path& prefix,
                                                     std::string_view bytes, bool sync,
                                                     std::string* error);

// Renames `from` over `to` (replacing it atomically).
bool replace_file(const std::filesystem::path& from, const std::filesystem::path& to,
                  std::string* error);

enum class SetAside {
    linked,   // `to` is a second name of the file, which is still in its place too
    renamed,  // the file is now only at `to` (the file system has no second names)
    taken,    // something is already at `to`: nothing was done
    failed,
};
// Gives the file at `file` (whatever it is, links not followed) the name `to` without
// copying any byte and without replacing anything at `to`, so nothing is ever half-written.
SetAside set_aside(const std::filesystem::path& file, const std::filesystem::path& to,
                   std::string* error);
// Undoes a `renamed` set-aside, unless something has taken the original name since.
bool put_back(const std::filesystem::path& aside, const std::filesystem::path& file);

// Makes the renames in `folder` durable.
bool sync_folder(const std::filesystem::path& folder);

// Removes the files and links in the folder of `prefix` whose names start with the name of
// `prefix`: temporaries left by a write that was killed. Folders are left alone.
void remove_leftovers(const std::filesystem::path& prefix);

// Writes `bytes` to `file` (created or emptied), checking every write and the close: a file
// that cannot be written whole (a full disk) is removed, never left cut short.
bool write_whole_file(const std::filesystem::path& file, std::string_view bytes,
                      std::string* error);

}  // namespace engine
