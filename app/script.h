// Scripted runs: a text file of steps that drives the game frame by frame, for screenshots
// and end-to-end checks. One step a line; blank lines and lines starting with '#' are skipped.
// X Y are points of the 480 x 800 design area, origin bottom-left.
//
//   wait FRAMES               let FRAMES frames pass (1/60 s each)
//   tap X Y                   press and release at (X, Y); takes one frame
//   press X Y                 put the finger down at (X, Y); takes one frame
//   move X Y                  move the finger that is down to (X, Y); takes one frame
//   release X Y               lift the finger that is down, at (X, Y); takes one frame
//   drag X1 Y1 X2 Y2 FRAMES   press at (X1, Y1), move to (X2, Y2) in even steps over FRAMES
//                             frames and lift it there with the last one: FRAMES + 1 frames
//   wheel N                   turn the mouse wheel N notches where the finger last was (the
//                             middle at first); positive is away from the player, as SDL
//                             counts; takes one frame
//   key NAME|CODE             press and release a key: Escape, BackSpace or Back (the back
//                             key), Up, Down, Left, Right and Return (the focus's keys), F11
//                             (full screen), or an engine key code (6 is the back key); takes
//                             one frame
//   shot FILE.png             save what is on screen now; takes no frame
//   quit                      end the game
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

// Keys that the window answers itself, not the game: the focus's and full screen.
enum class ScriptKey { none, up, down, left, right, enter, fullscreen };

struct ScriptStep {
    enum class Kind { wait, tap, press, move, release, drag, wheel, key, shot, quit };
    Kind kind = Kind::quit;
    int frames = 0;                          // wait, drag
    float x = 0, y = 0;                      // tap, press, move, release; where a drag starts
    float to_x = 0, to_y = 0;                // where a drag ends
    float notches = 0;                       // wheel
    int code = 0;                            // key, when it is the game's
    ScriptKey window_key = ScriptKey::none;  // key, when it is the window's
    std::filesystem::path file;              // shot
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
    using WindowKey = std::function<void(ScriptKey key)>;

    explicit ScriptRunner(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}

    // Called before each frame: queues this frame's input and takes screenshots. Returns
    // false once the game should end (a quit step, or the last step when `end_when_done`).
    // `window_key` presses the window's keys; without it they do nothing.
    bool before_frame(engine::Engine& engine, const Screenshot& screenshot,
                      const WindowKey& window_key = {});
    void set_end_when_done(bool on) { end_when_done_ = on; }
    bool done() const { return next_ >= steps_.size() && waiting_ == 0 && !dragging_; }
    // Screenshots that could not be saved, one message each.
    const std::vector<std::string>& failures() const { return failures_; }

  private:
    // The next frame of a drag in progress.
    void continue_drag(engine::Engine& engine);

    std::vector<ScriptStep> steps_;
    size_t next_ = 0;
    int waiting_ = 0;
    const ScriptStep* dragging_ = nullptr;
    int drag_frame_ = 0;
    int touch_id_ = 0;
    float pointer_x_ = 240, pointer_y_ = 400;  // where the finger last was
    bool end_when_done_ = true;
    std::vector<std::string> failures_;
};

}  // namespace orbelune
