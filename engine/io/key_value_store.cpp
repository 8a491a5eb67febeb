#include "engine/io/key_value_store.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/io/file_access.h"

namespace engine {

namespace {

// Past this many, something keeps breaking the file and more copies would not help.
constexpr int max_damaged_copies = 100;

// A full store is a few KB: anything larger is not one, and is never read whole.
constexpr size_t max_store_bytes = size_t(1) << 20;

std::filesystem::path folder_of(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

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
    // Temporaries of a write that was killed: the folder is one game's (DataFolderLock), so
    // none of them is being written now.
    remove_leftovers(file_.string() + ".tmp");
    std::string bytes;
    std::string error;
    StoreText text;
    switch (read_regular_file(file_, max_store_bytes, &bytes, &error)) {
        case FileRead::missing:
            return;
        case FileRead::failed:
            never_write_ = true;
            persistent_ = false;
            warned_ = true;
            log_.warning("cannot read the store file %s (%s); progress is kept in memory only",
                         file_.c_str(), error.c_str());
            return;
        case FileRead::not_regular:
        case FileRead::too_large:
            // Nothing in it is read; it is set aside like any damaged file.
            text.damaged = true;
            text.problem = error;
            break;
        case FileRead::ok:
            text = parse_store_text(bytes);
            break;
    }
    values_ = std::move(text.values);
    if (text.damaged)
        repair(text.problem);
}

void KeyValueStore::repair(const std::string& problem) {
    std::filesystem::path aside;
    std::string error;
    const SetAside how = set_aside_damaged(&aside, &error);
    if (how != SetAside::linked && how != SetAside::renamed) {
        // The damaged original cannot be kept aside, so it must not be overwritten either.
        never_write_ = true;
        persistent_ = false;
        warned_ = true;
        log_.warning(
            "damaged store file %s (%s), %zu keys read; cannot keep a copy of it (%s), "
            "progress is kept in memory only",
            file_.c_str(), problem.c_str(), values_.size(), error.c_str());
        return;
    }
    log_.warning("damaged store file %s (%s), %zu keys read; the original is kept as %s",
                 file_.c_str(), problem.c_str(), values_.size(), aside.c_str());
    // Replaces the damaged file now, so the next start reads a clean one.
    dirty_ = true;
    write_now();
    // Moved away and no clean file in its place (a full disk): the original goes back rather
    // than leave the next start with nothing, and is then never overwritten, having no copy.
    if (dirty_ && how == SetAside::renamed && put_back(aside, file_))
        never_write_ = true;
}

SetAside KeyValueStore::set_aside_damaged(std::filesystem::path* aside, std::string* error) {
    // Never a copy: a second name (or a rename) cannot be left half-written on a full disk,
    // and never replaces an earlier damaged file.
    const std::string base = file_.string() + ".damaged";
    for (int n = 0; n < max_damaged_copies; ++n) {
        *aside = n == 0 ? base : base + "." + std::to_string(n);
        const SetAside how = set_aside(file_, *aside, error);
        if (how == SetAside::taken)
            continue;
        if (how != SetAside::failed)
            sync_folder(folder_of(file_));
        return how;
    }
    *error = "too many damaged copies";
    return SetAside::failed;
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
    // A new temporary of our own each time: a file or link planted under a fixed name is
    // never written through, and two writers never share one.
    const auto temporary =
        write_temporary(file_.string() + ".tmp.", format_store_text(values_), sync_, error);
    if (!temporary)
        return false;
    if (!replace_file(*temporary, file_, error)) {
        std::filesystem::remove(*temporary, ec);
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
