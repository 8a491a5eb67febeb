#include "engine/io/key_value_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace engine {

namespace {

std::string errno_text(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Reads the whole file; distinguishes "not there" (nothing stored yet) from other failures.
enum class ReadResult { ok, missing, failed };

ReadResult read_whole_file(const std::filesystem::path& path, std::string* bytes,
                           std::string* error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR: a path through a plain file holds nothing either; writing will tell.
        if (errno == ENOENT || errno == ENOTDIR)
            return ReadResult::missing;
        *error = errno_text("cannot open");
        return ReadResult::failed;
    }
    char buffer[16 * 1024];
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            *error = errno_text("cannot read");
            ::close(fd);
            return ReadResult::failed;
        }
        if (got == 0)
            break;
        bytes->append(buffer, size_t(got));
    }
    ::close(fd);
    return ReadResult::ok;
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        bytes.remove_prefix(size_t(put));
    }
    return true;
}

// Creates `path` (flags add O_TRUNC or O_EXCL) with `bytes`, synced to the disk. On failure
// errno tells why.
bool write_synced(const std::string& path, std::string_view bytes, int flags, bool sync,
                  std::string* error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0644);
    if (fd < 0) {
        *error = errno_text("cannot create " + path);
        return false;
    }
    bool ok = write_all(fd, bytes);
    if (!ok) {
        *error = errno_text("cannot write " + path);
    } else if (sync && ::fsync(fd) != 0) {
        *error = errno_text("cannot sync " + path);
        ok = false;
    }
    const int saved = errno;
    if (::close(fd) != 0 && ok) {
        *error = errno_text("cannot close " + path);
        return false;
    }
    errno = saved;
    return ok;
}

bool sync_folder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

std::filesystem::path folder_of(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// Past this many, something keeps breaking the file and more copies would not help.
constexpr int max_damaged_copies = 100;

const char* non_empty_env(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

}  // namespace

KeyValueStore::KeyValueStore(std::filesystem::path file, Log& log)
    : file_(std::move(file)), log_(log) {
    load();
}

void KeyValueStore::load() {
    // No file at all: a store kept in memory only (headless tools and games that need no
    // disk). Flushing must then cost nothing rather than try to write "<nothing>.tmp".
    if (file_.empty()) {
        never_write_ = true;
        persistent_ = false;
        return;
    }
    std::string bytes;
    std::string error;
    switch (read_whole_file(file_, &bytes, &error)) {
        case ReadResult::missing:
            return;
        case ReadResult::failed:
            never_write_ = true;
            persistent_ = false;
            warned_ = true;
            log_.warning("cannot read the store file %s (%s); progress is kept in memory only",
                         file_.c_str(), error.c_str());
            return;
        case ReadResult::ok:
            break;
    }
    StoreText text = parse_store_text(bytes);
    values_ = std::move(text.values);
    if (!text.damaged)
        return;

    std::string aside;
    if (!set_aside_damaged(bytes, &aside)) {
        // The damaged original cannot be kept aside, so it must not be overwritten either.
        never_write_ = true;
        persistent_ = false;
        warned_ = true;
        log_.warning(
            "damaged store file %s (%s), %zu keys read; cannot keep a copy of it (%s), "
            "progress is kept in memory only",
            file_.c_str(), text.problem.c_str(), values_.size(), aside.c_str());
        return;
    }
    log_.warning("damaged store file %s (%s), %zu keys read; the original is kept as %s",
                 file_.c_str(), text.problem.c_str(), values_.size(), aside.c_str());
    // Replaces the damaged file now, so the next start reads a clean one.
    dirty_ = true;
    flush();
}

bool KeyValueStore::set_aside_damaged(std::string_view original, std::string* result) {
    // A synced copy made with O_EXCL never replaces an earlier copy, and the damaged file
    // itself stays in place until the clean file is renamed over it: at no moment is the
    // only copy of the readable keys gone.
    const std::string base = file_.string() + ".damaged";
    for (int n = 0; n < max_damaged_copies; ++n) {
        const std::string target = n == 0 ? base : base + "." + std::to_string(n);
        std::string error;
        if (write_synced(target, original, O_EXCL, true, &error)) {
            sync_folder(folder_of(file_));
            *result = target;
            return true;
        }
        if (errno != EEXIST) {
            *result = error;
            return false;
        }
    }
    *result = "too many damaged copies";
    return false;
}

int KeyValueStore::get_int(std::string_view key, int default_value) const {
    const auto it = values_.find(key);
    return it == values_.end() ? default_value : it->second;
}

void KeyValueStore::set_int(std::string_view key, int value) {
    if (!is_valid_store_key(key)) {
        log_.error("store key \"%.*s\" refused: keys are printable and hold no '='",
                   int(key.size()), key.data());
        return;
    }
    const auto it = values_.find(key);
    if (it != values_.end()) {
        if (it->second == value)
            return;
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    dirty_ = true;
}

void KeyValueStore::flush() {
    if (!dirty_ || never_write_)
        return;
    if (batch_frames_) {
        flush_asked_ = true;
        return;
    }
    write_now();
}

void KeyValueStore::end_of_frame() {
    if (!flush_asked_)
        return;
    flush_asked_ = false;
    if (dirty_ && !never_write_)
        write_now();
}

void KeyValueStore::write_now() {
    std::string error;
    if (!write_file(&error)) {
        persistent_ = false;
        if (!warned_) {
            warned_ = true;
            log_.warning("cannot write the store file %s (%s); progress is kept in memory",
                         file_.c_str(), error.c_str());
        }
        return;
    }
    dirty_ = false;
    persistent_ = true;
    ++writes_;
}

bool KeyValueStore::write_file(std::string* error) {
    const std::filesystem::path folder = folder_of(file_);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        *error = "cannot create " + folder.string() + ": " + ec.message();
        return false;
    }
    const std::string temporary = file_.string() + ".tmp";
    if (!write_synced(temporary, format_store_text(values_), O_TRUNC, sync_, error)) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), file_.c_str()) != 0) {
        *error = errno_text("cannot replace the file");
        ::unlink(temporary.c_str());
        return false;
    }
    // Makes the rename itself durable; the content is already safe either way.
    if (sync_)
        sync_folder(folder);
    return true;
}

std::filesystem::path KeyValueStore::default_data_dir() {
    if (const char* dir = non_empty_env("ORBELUNE_DATA_DIR"))
        return dir;
    // Relative values are invalid for the XDG variable and are ignored.
    if (const char* xdg = non_empty_env("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "orbelune";
    }
    if (const char* home = non_empty_env("HOME")) {
        return std::filesystem::path(home) / ".local" / "share" / "orbelune";
    }
    return std::filesystem::path("orbelune-data");
}

}  // namespace engine
