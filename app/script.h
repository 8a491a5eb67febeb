// Scripted runs: a text file of steps that drives the game frame by frame, for screenshots
// and end-to-end checks. One step a line; blank lines and lines starting with '#' are skipped.
//
//   wait FRAMES    let FRAMES frames pass (1/60 s each)
//   tap X Y        press and release at (X, Y) in the design area; takes one frame
//   key CODE       press and release engine key CODE (6 is the back key); takes one frame
//   shot FILE.png  save what is on screen now; takes no frame
//   quit           end the game
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace orbelune {

struct ScriptStep {
    enum class Kind { wait, tap, key, shot, quit };
    Kind kind = Kind::quit;
    int frames = 0;              // wait
    float x = 0, y = 0;          // tap
    int code = 0;                // key
    std::filesystem::path file;  // shot
    int line = 0;
};

// The steps, or nothing with "line N: reason" in `error`. Relative shot files are taken
// against `base` (the folder the game was started in).
std::optional<std::vector<ScriptStep>> parse_script(std::string_view text,
                                                    const std::filesystem::path& base,
                                                    std::string* error);

class ScriptRunner {
  public:
    using Screenshot = std::function<bool(const std::filesystem::path& file, std::string* error)>;

    explicit ScriptRunner(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}

    // Called before each frame: queues this frame's input and takes screenshots. Returns
    // false once the game should end (a quit step, or the last step when `end_when_done`).
    bool before_frame(engine::Engine& engine, const Screenshot& screenshot);
    void set_end_when_done(bool on) { end_when_done_ = on; }
    bool done() const { return next_ >= steps_.size() && waiting_ == 0; }
    // Screenshots that could not be saved, one message each.
    const std::vector<std::string>& failures() const { return failures_; }

  private:
    std::vector<ScriptStep> steps_;
    size_t next_ = 0;
    int waiting_ = 0;
    bool end_when_done_ = true;
    std::vector<std::string> failures_;
};

}  // namespace orbelune
