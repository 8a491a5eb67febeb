// Integers stored by text key in one small text file ("progress.txt"), replaced atomically
// on flush. A damaged, unreadable or unwritable file never stops the game and is never
// silently destroyed: the store then keeps working in memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/core/log.h"
#include "engine/io/file_access.h"
#include "engine/io/store_file.h"

namespace engine {

class KeyValueStore {
  public:
    // Loads `file` now. A missing file is an empty store. A damaged one keeps its readable
    // keys, is set aside as "<file>.damaged" (".damaged.1", ... when taken; a second name or
    // a rename, never a copy) and replaced by a clean file at once. Anything that is not a
    // regular file of at most 1 MiB (a FIFO, a device, a folder, a huge file) is damaged and
    // never read. An unreadable file leaves the store in memory only, and so does an empty
    // path: such a store never touches the disk. Leftover temporaries are removed.
    KeyValueStore(std::filesystem::path file, Log& log);

    int get_int(std::string_view key, int default_value = 0) const;
    // Keys are non-empty, printable and hold no '='; other keys are refused with an error line.
    void set_int(std::string_view key, int value);

    // Writes the file when something changed since the last write: a new "<file>.tmp.XXXXXX"
    // of its own, synced, renamed over the file, folder synced; the folder is created when missing.
    // When that fails the values stay in memory, one warning is logged and later flushes try again
    // quietly.
    void flush();
    // Syncing to the disk is what makes a flush survive a power cut; tests that make thousands
    // of throw-away stores turn it off. A damaged file's copy is always synced.
    void set_sync(bool on) { sync_ = on; }
    // Inside a running app the flushes asked for during one frame become one write at the end
    // of that frame (a screen that flushes once per level then costs one synced write, not a
    // hundred). The file still only ever holds a whole old or new content.
    void set_batch_frames(bool on) { batch_frames_ = on; }
    // Writes what the frame's flushes asked for; the engine calls it after every frame.
    void end_of_frame();

    // False while the values cannot reach the disk (unreadable file, read-only or full folder).
    bool persistent() const { return persistent_; }
    // Store files actually written (flushes that reached the disk) since construction.
    int writes() const { return writes_; }
    const std::filesystem::path& file() const { return file_; }
    const StoreValues& values() const { return values_; }

    // $ORBELUNE_DATA_DIR, else $XDG_DATA_HOME/orbelune, else $HOME/.local/share/orbelune.
    static std::filesystem::path default_data_dir();

  private:
    void load();
    void repair(const std::string& problem);
    SetAside set_aside_damaged(std::filesystem::path* aside, std::string* error);
    void write_now();
    bool write_file(std::string* error);

    std::filesystem::path file_;
    Log& log_;
    StoreValues values_;
    bool dirty_ = false;
    bool persistent_ = true;
    bool sync_ = true;
    bool batch_frames_ = false;
    bool flush_asked_ = false;
    bool never_write_ = false;  // the file on disk could not be read: writing would destroy it
    bool warned_ = false;
    int writes_ = 0;
};

}  // namespace engine
