/*
 * Keeps notices in posting order and picks which to show, unshown ones before lasting ones already
 * seen.
 */
#include "engine/core/player_notices.h"

#include <algorithm>

namespace engine {

void PlayerNotices::post(int id, std::string_view text, bool lasting) {
    ++revision_;
    for (Entry& e : entries_)
        if (e.notice.id == id) {
            // Keeps its place in the order but counts as unshown, so next() offers it again.
            e = Entry{{id, std::string(text), lasting}, false};
            return;
        }
    entries_.push_back(Entry{{id, std::string(text), lasting}, false});
}

void PlayerNotices::withdraw(int id) {
    const auto gone = std::remove_if(entries_.begin(), entries_.end(),
                                     [id](const Entry& e) { return e.notice.id == id; });
    // An unknown id leaves the revision as it was.
    if (gone == entries_.end())
        return;
    entries_.erase(gone, entries_.end());
    ++revision_;
}

// The pointer is into entries_, so a later post or withdraw can invalidate it.
const PlayerNotices::Notice* PlayerNotices::next() const {
    for (const Entry& e : entries_)
        if (!e.shown)
            return &e.notice;
    for (const Entry& e : entries_)
        if (e.notice.lasting)
            return &e.notice;
    return nullptr;
}

void PlayerNotices::shown(int id) {
    for (Entry& e : entries_)
        if (e.notice.id == id)
            e.shown = true;
}

void PlayerNotices::tapped(int id) {
    // Withdrawn first, so a notice the handler posts under the same id survives.
    withdraw(id);
    if (on_tapped_) {
        auto handler = on_tapped_;  // the handler may post again
        handler(id);
    }
}

}  // namespace engine
