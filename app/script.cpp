/*
 * Turns the text of a script into a list of steps, then plays that list into the engine frame by
 * frame. The parser checks the whole text before anything runs, including that touches follow one
 * another as a single finger would, so the runner can play the steps without checking them again.
 * The runner keeps its place between calls in a countdown of waited frames, a drag in progress and
 * the index of the next step, and looks at them in that order. Input goes into the engine's queue;
 * window keys and screenshots go out through the caller's callbacks.
 */
#include "app/script.h"

#include <strings.h>
#include <array>
#include <charconv>
#include <cmath>
#include <type_traits>
#include <utility>

#include "engine/core/engine.h"
#include "engine/io/decimal.h"

namespace orbelune {

namespace {

// The returned views point into `line`, so they hold as long as the script text does. Runs of
// blanks count as one: "tap  240 400" gives three words.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
            ++at;
        size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t')
            ++end;
        // Blanks at the end of a line leave `end` equal to `at`, and no empty word is added.
        if (end > at)
            out.push_back(line.substr(at, end - at));
        at = end;
    }
    return out;
}

// True when the whole of `text` is a number that fits T. On false `*out` may already have been
// written, which does no harm here because a failed line ends the parse.
template <class T>
bool number(std::string_view text, T* out) {
    if constexpr (std::is_floating_point_v<T>) {
        const auto value = engine::parse_decimal(text);
        if (value)
            *out = T(*value);
        // The check is made on the converted value, so a number that became infinite in T is
        // refused as well.
        return value && std::isfinite(*out);
    } else {
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
        // from_chars stops quietly at the first character it cannot use, so without the test of
        // `end` "12x" would pass as 12.
        return ec == std::errc() && end == text.data() + text.size();
    }
}

// Sizes are compared first because strncasecmp looks at just that many characters: "Back" would
// otherwise match the start of "BackSpace".
bool same_name(std::string_view word, std::string_view name) {
    return word.size() == name.size() && strncasecmp(word.data(), name.data(), word.size()) == 0;
}

// Key names as X writes them (xdotool's), any case; the phone's back key has three.
constexpr std::array<std::pair<const char*, int>, 3> game_keys = {
    {{"Escape", engine::key::back}, {"BackSpace", engine::key::back}, {"Back", engine::key::back}}};
constexpr std::array<std::pair<const char*, ScriptKey>, 8> window_keys = {{
    {"Up", ScriptKey::up},
    {"Down", ScriptKey::down},
    {"Left", ScriptKey::left},
    {"Right", ScriptKey::right},
    {"Return", ScriptKey::enter},
    {"Enter", ScriptKey::enter},
    {"space", ScriptKey::enter},
    {"F11", ScriptKey::fullscreen},
}};

// Fills either `code` or `window_key`. The runner tells the two apart by `window_key` being none,
// so the game's keys must leave it alone.
bool key_of(std::string_view word, ScriptStep* step) {
    if (number(word, &step->code))
        return true;
    for (const auto& [name, value] : game_keys)
        if (same_name(word, name)) {
            step->code = value;
            return true;
        }
    for (const auto& [name, value] : window_keys)
        if (same_name(word, name)) {
            step->window_key = value;
            return true;
        }
    return false;
}

}  // namespace

// All or nothing: the first bad line drops the steps read so far. `error` may be null, and is left
// untouched on success.
std::optional<std::vector<ScriptStep>> parse_script(std::string_view text,
                                                    const std::filesystem::path& base,
                                                    std::string* error) {
    std::vector<ScriptStep> steps;
    int line_number = 0;
    int finger_down_at = 0;  // line of the press whose finger is still down, or 0
    size_t at = 0;
    // A final newline leaves `at` equal to the size, which gives one more, empty line that is
    // skipped; the same happens with an empty text.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        // Moved on before the checks below, so that skipping a blank line cannot loop forever.
        at = end + 1;
        ++line_number;
        // Files with CRLF line ends would otherwise carry the '\r' into the last word.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const auto w = words(line);
        if (w.empty() || w[0].starts_with('#'))
            continue;
        auto fail = [&](const std::string& why) -> std::optional<std::vector<ScriptStep>> {
            if (error)
                *error = "line " + std::to_string(line_number) + ": " + why;
            return std::nullopt;
        };
        const std::string_view verb = w[0];
        ScriptStep step;
        step.line = line_number;
        // `n` leaves out the verb itself. It is tested first in each condition, which keeps the
        // reads of w[1] and on within bounds.
        auto want = [&](size_t n) { return w.size() == n + 1; };
        if (verb == "wait") {
            step.kind = ScriptStep::Kind::wait;
            if (!want(1) || !number(w[1], &step.frames) || step.frames < 0)
                return fail("wait wants a number of frames (0 or more)");
        } else if (verb == "tap") {
            step.kind = ScriptStep::Kind::tap;
            if (!want(2) || !number(w[1], &step.x) || !number(w[2], &step.y))
                return fail("tap wants two numbers, X and Y in the design area");
        } else if (verb == "press" || verb == "move" || verb == "release") {
            step.kind = verb == "press"  ? ScriptStep::Kind::press
                        : verb == "move" ? ScriptStep::Kind::move
                                         : ScriptStep::Kind::release;
            if (!want(2) || !number(w[1], &step.x) || !number(w[2], &step.y))
                return fail(std::string(verb) + " wants two numbers, X and Y in the design area");
        } else if (verb == "drag") {
            step.kind = ScriptStep::Kind::drag;
            // At least one frame, since continue_drag divides by this count.
            if (!want(5) || !number(w[1], &step.x) || !number(w[2], &step.y) ||
                !number(w[3], &step.to_x) || !number(w[4], &step.to_y) ||
                !number(w[5], &step.frames) || step.frames < 1)
                return fail("drag wants X1 Y1 X2 Y2 and a number of frames (1 or more)");
        } else if (verb == "wheel") {
            step.kind = ScriptStep::Kind::wheel;
            if (!want(1) || !number(w[1], &step.notches) || step.notches == 0)
                return fail("wheel wants a number of notches, positive away from the player");
        } else if (verb == "key") {
            step.kind = ScriptStep::Kind::key;
            if (!want(1) || !key_of(w[1], &step))
                return fail(
                    "key wants a key name (Escape, BackSpace, Back, Up, Down, Left, Right, "
                    "Return, F11) or a key code");
        } else if (verb == "shot") {
            step.kind = ScriptStep::Kind::shot;
            if (!want(1) || !w[1].ends_with(".png"))
                return fail("shot wants one file name ending in .png");
            step.file = std::filesystem::path(w[1]);
            if (step.file.is_relative())
                step.file = base / step.file;
        } else if (verb == "quit") {
            // No kind is set here: a new ScriptStep is already a quit.
            if (!want(0))
                return fail("quit takes nothing after it");
        } else {
            return fail("unknown step '" + std::string(verb) +
                        "' (wait, tap, press, move, release, drag, wheel, key, shot or quit)");
        }
        // One finger: what moves or lifts it must follow a press, and a new touch must wait
        // until it is lifted.
        const bool needs_finger =
            step.kind == ScriptStep::Kind::move || step.kind == ScriptStep::Kind::release;
        // Tap and drag lift their own finger, so they need it up at the start but leave
        // `finger_down_at` at 0.
        const bool puts_finger_down = step.kind == ScriptStep::Kind::press ||
                                      step.kind == ScriptStep::Kind::tap ||
                                      step.kind == ScriptStep::Kind::drag;
        if (needs_finger && finger_down_at == 0)
            return fail(std::string(verb) + " needs a press before it");
        if (puts_finger_down && finger_down_at != 0)
            return fail(std::string(verb) + " while the finger pressed on line " +
                        std::to_string(finger_down_at) + " is still down");
        if (step.kind == ScriptStep::Kind::press)
            finger_down_at = line_number;
        if (step.kind == ScriptStep::Kind::release)
            finger_down_at = 0;
        steps.push_back(std::move(step));
        if (end == text.size())
            break;
    }
    return steps;
}

// Queues one move, and the lift together with the last one. For "drag 0 0 100 0 4" the calls move
// x to 25, 50, 75 and 100, and the fourth also ends the touch.
void ScriptRunner::continue_drag(engine::Engine& engine) {
    const ScriptStep& step = *dragging_;
    const float t = float(++drag_frame_) / float(step.frames);
    pointer_x_ = step.x + (step.to_x - step.x) * t;
    pointer_y_ = step.y + (step.to_y - step.y) * t;
    engine.queue_input(
        engine::TouchEvent{engine::TouchPhase::moved, {pointer_x_, pointer_y_}, touch_id_});
    if (drag_frame_ < step.frames)
        return;
    engine.queue_input(
        engine::TouchEvent{engine::TouchPhase::ended, {pointer_x_, pointer_y_}, touch_id_});
    dragging_ = nullptr;
}

bool ScriptRunner::before_frame(engine::Engine& engine, const Screenshot& screenshot,
                                const WindowKey& window_key) {
    if (waiting_ > 0) {
        --waiting_;
        return true;
    }
    if (dragging_) {
        continue_drag(engine);
        return true;
    }
    auto touch = [&](engine::TouchPhase phase, float x, float y) {
        pointer_x_ = x, pointer_y_ = y;
        engine.queue_input(engine::TouchEvent{phase, {x, y}, touch_id_});
    };
    // Steps that take no frame `continue` to the next one, so several shots in a row are saved in
    // one call.
    while (next_ < steps_.size()) {
        const ScriptStep& step = steps_[next_++];
        // Negative ids: a scripted touch is never taken for one of the mouse's.
        if (step.kind == ScriptStep::Kind::tap || step.kind == ScriptStep::Kind::press ||
            step.kind == ScriptStep::Kind::drag)
            touch_id_ = -step.line;
        switch (step.kind) {
            case ScriptStep::Kind::wait:
                if (step.frames == 0)
                    continue;
                // "wait 3" stores 2: this call and the next two let a frame pass, and the fourth
                // runs the following step.
                waiting_ = step.frames - 1;  // this frame is the first of them
                return true;
            case ScriptStep::Kind::tap:
                touch(engine::TouchPhase::began, step.x, step.y);
                touch(engine::TouchPhase::ended, step.x, step.y);
                return true;
            case ScriptStep::Kind::press:
                touch(engine::TouchPhase::began, step.x, step.y);
                return true;
            case ScriptStep::Kind::move:
                touch(engine::TouchPhase::moved, step.x, step.y);
                return true;
            case ScriptStep::Kind::release:
                touch(engine::TouchPhase::ended, step.x, step.y);
                return true;
            case ScriptStep::Kind::drag:
                touch(engine::TouchPhase::began, step.x, step.y);
                // Points into `steps_`, which must not change while the drag runs. The first move
                // comes with the next call, hence FRAMES + 1 frames.
                dragging_ = &step;
                drag_frame_ = 0;
                return true;
            case ScriptStep::Kind::wheel:
                engine.queue_input(engine::ScrollEvent{{pointer_x_, pointer_y_}, step.notches});
                return true;
            case ScriptStep::Kind::key:
                if (step.window_key != ScriptKey::none) {
                    // Without a callback the key does nothing, but the step still takes its frame.
                    if (window_key)
                        window_key(step.window_key);
                    return true;
                }
                engine.queue_input(engine::KeyEvent{step.code, true});
                engine.queue_input(engine::KeyEvent{step.code, false});
                return true;
            case ScriptStep::Kind::shot: {
                std::string why;
                // A failed shot is noted and the script goes on; the caller reads the messages
                // from failures().
                if (!screenshot || !screenshot(step.file, &why))
                    failures_.push_back("line " + std::to_string(step.line) + ": cannot save " +
                                        step.file.string() + ": " + why);
                continue;
            }
            case ScriptStep::Kind::quit:
                engine.end();
                return false;
        }
    }
    // Reached when no step is left. A last step that takes a frame has returned true, so the end
    // is reported one call later.
    return !end_when_done_;
}

}  // namespace orbelune
