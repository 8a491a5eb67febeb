// Short lines the platform has for the player (a new version waiting, progress that cannot be
// kept), which the game shows where it chooses, in its own look. The platform posts them; the
// game asks for the one to show and says when it was shown and when it was tapped. A notice
// that does not last is shown once; a lasting one until it is tapped or withdrawn.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PlayerNotices {
  public:
    struct Notice {
        int id = 0;
        std::string text;
        bool lasting = false;
    };

    // Replaces a notice of the same id.
    void post(int id, std::string_view text, bool lasting);
    void withdraw(int id);
    // The oldest notice not yet shown, else the oldest lasting one, or null.
    const Notice* next() const;
    // On screen now: a notice that does not last is not handed out again.
    void shown(int id);
    // The player tapped it: it is gone, and the platform hears of it.
    void tapped(int id);
    // The platform's answer to a tap (a restart, say).
    void on_tapped(std::function<void(int id)> handler) { on_tapped_ = std::move(handler); }
    // Changes whenever the list does, so that a screen can tell when to look again.
    int revision() const { return revision_; }

  private:
    struct Entry {
        Notice notice;
        bool shown = false;
    };
    std::vector<Entry> entries_;
    std::function<void(int)> on_tapped_;
    int revision_ = 0;
};

}  // namespace engine
