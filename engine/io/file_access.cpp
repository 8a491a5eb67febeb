#include "engine/io/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

std::string errno_text(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

const char* kind_of(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder, not a file";
    if (S_ISFIFO(mode))
        return "a FIFO, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device, not a regular file";
    if (S_ISSOCK(mode))
        return "a socket, not a regular file";
    return "not a regular file";
}

FileRead judge(const struct stat& info, size_t max_bytes, std::string* error) {
    if (!S_ISREG(info.st_mode)) {
        *error = kind_of(info.st_mode);
        return FileRead::not_regular;
    }
    if (uint64_t(info.st_size) > max_bytes) {
        *error = std::to_string(info.st_size) + " bytes, more than " + std::to_string(max_bytes);
        return FileRead::too_large;
    }
    return FileRead::ok;
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (put == 0)
                errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(size_t(put));
    }
    return true;
}

// Closes `fd` after writing; a close that fails (a network disk, a quota) is a failed write.
bool close_written(int fd, bool ok, const std::string& name, std::string* error) {
    const int saved = errno;
    if (::close(fd) != 0 && ok) {
        *error = errno_text("cannot close " + name);
        return false;
    }
    errno = saved;
    return ok;
}

// A rename that never replaces what is at `to`.
SetAside rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to,
                           std::string* error) {
#if defined(__GLIBC__)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return SetAside::renamed;
    if (errno == EEXIST)
        return SetAside::taken;
    if (errno != EINVAL && errno != ENOSYS) {
        *error = errno_text("cannot rename " + from.string());
        return SetAside::failed;
    }
#endif
    // Without an atomic test, a look first: the folder is one game's (see DataFolderLock).
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0)
        return SetAside::taken;
    if (errno != ENOENT) {
        *error = errno_text("cannot look at " + to.string());
        return SetAside::failed;
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
        *error = errno_text("cannot rename " + from.string());
        return SetAside::failed;
    }
    return SetAside::renamed;
}

}  // namespace

FileRead read_regular_file(const std::filesystem::path& file, size_t max_bytes, std::string* bytes,
                           std::string* error) {
    // Judged before opening: opening a device or a FIFO can have effects of its own.
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return FileRead::missing;
        *error = errno_text("cannot open");
        return FileRead::failed;
    }
    if (const FileRead kind = judge(info, max_bytes, error); kind != FileRead::ok)
        return kind;
    // Non-blocking, should a FIFO have taken the file's place since: it is then refused below
    // instead of waiting for a writer that never comes.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return FileRead::missing;
        *error = errno_text("cannot open");
        return FileRead::failed;
    }
    FileRead result = FileRead::ok;
    if (::fstat(fd, &info) != 0) {
        *error = errno_text("cannot read");
        result = FileRead::failed;
    } else {
        result = judge(info, max_bytes, error);
    }
    // At most one byte past the limit: a file growing while it is read is still refused.
    char buffer[16 * 1024];
    while (result == FileRead::ok) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            *error = errno_text("cannot read");
            result = FileRead::failed;
        } else if (got == 0) {
            break;
        } else if (bytes->size() + size_t(got) > max_bytes) {
            *error = "more than " + std::to_string(max_bytes) + " bytes";
            result = FileRead::too_large;
        } else {
            bytes->append(buffer, size_t(got));
        }
    }
    ::close(fd);
    if (result != FileRead::ok)
        bytes->clear();
    return result;
}

std::optional<std::filesystem::path> write_temporary(const std::filesystem::path& prefix,
                                                     std::string_view bytes, bool sync,
                                                     std::string* error) {
    std::string name = prefix.string() + "XXXXXX";
    // mkstemp opens with O_CREAT | O_EXCL: a name already taken, by a file or by a link to
    // anywhere, is never opened.
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        *error = errno_text("cannot create " + name);
        return std::nullopt;
    }
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    bool ok = write_all(fd, bytes);
    if (!ok)
        *error = errno_text("cannot write " + name);
    if (ok && sync && ::fsync(fd) != 0) {
        *error = errno_text("cannot sync " + name);
        ok = false;
    }
    if (!close_written(fd, ok, name, error)) {
        ::unlink(name.c_str());
        return std::nullopt;
    }
    return std::filesystem::path(name);
}

bool replace_file(const std::filesystem::path& from, const std::filesystem::path& to,
                  std::string* error) {
    if (::rename(from.c_str(), to.c_str()) == 0)
        return true;
    *error = errno_text("cannot replace " + to.string());
    return false;
}

SetAside set_aside(const std::filesystem::path& file, const std::filesystem::path& to,
                   std::string* error) {
    // A second name first: the file never leaves its place, so a game killed right after
    // still finds it. Flags 0: a link at `file` is itself given the name, never followed.
    if (::linkat(AT_FDCWD, file.c_str(), AT_FDCWD, to.c_str(), 0) == 0)
        return SetAside::linked;
    if (errno == EEXIST)
        return SetAside::taken;
    // Folders, and file systems without hard links: the file moves instead.
    return rename_no_replace(file, to, error);
}

bool put_back(const std::filesystem::path& aside, const std::filesystem::path& file) {
    std::string ignored;
    return rename_no_replace(aside, file, &ignored) == SetAside::renamed;
}

bool sync_folder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

void remove_leftovers(const std::filesystem::path& prefix) {
    const std::filesystem::path folder =
        prefix.has_parent_path() ? prefix.parent_path() : std::filesystem::path(".");
    const std::string start = prefix.filename().string();
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!it->path().filename().string().starts_with(start))
            continue;
        std::error_code ignored;
        // symlink_status: a link is removed itself, whatever it points to.
        if (!std::filesystem::is_directory(it->symlink_status(ignored)))
            std::filesystem::remove(it->path(), ignored);
    }
}

bool write_whole_file(const std::filesystem::path& file, std::string_view bytes,
                      std::string* error) {
    // O_NONBLOCK: a FIFO without a reader in the file's place is an error, not a hang.
    const int fd = ::open(file.c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0) {
        *error = errno_text("cannot create " + file.string());
        return false;
    }
    bool ok = write_all(fd, bytes);
    if (!ok)
        *error = errno_text("cannot write " + file.string());
    if (!close_written(fd, ok, file.string(), error)) {
        ::unlink(file.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
