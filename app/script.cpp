#include "app/script.h"

#include <charconv>
#include <cmath>

#include "engine/core/engine.h"

namespace orbelune {

namespace {

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
            ++at;
        size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t')
            ++end;
        if (end > at)
            out.push_back(line.substr(at, end - at));
        at = end;
    }
    return out;
}

template <class T>
bool number(std::string_view text, T* out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(*out))
            return false;
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::optional<std::vector<ScriptStep>> parse_script(std::string_view text,
                                                    const std::filesystem::path& base,
                                                    std::string* error) {
    std::vector<ScriptStep> steps;
    int line_number = 0;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++line_number;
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
        auto want = [&](size_t n) { return w.size() == n + 1; };
        if (verb == "wait") {
            step.kind = ScriptStep::Kind::wait;
            if (!want(1) || !number(w[1], &step.frames) || step.frames < 0)
                return fail("wait wants a number of frames (0 or more)");
        } else if (verb == "tap") {
            step.kind = ScriptStep::Kind::tap;
            if (!want(2) || !number(w[1], &step.x) || !number(w[2], &step.y))
                return fail("tap wants two numbers, X and Y in the design area");
        } else if (verb == "key") {
            step.kind = ScriptStep::Kind::key;
            if (!want(1) || !number(w[1], &step.code))
                return fail("key wants a key code (6 is the back key)");
        } else if (verb == "shot") {
            step.kind = ScriptStep::Kind::shot;
            if (!want(1) || !w[1].ends_with(".png"))
                return fail("shot wants one file name ending in .png");
            step.file = std::filesystem::path(w[1]);
            if (step.file.is_relative())
                step.file = base / step.file;
        } else if (verb == "quit") {
            if (!want(0))
                return fail("quit takes nothing after it");
        } else {
            return fail("unknown step '" + std::string(verb) + "' (wait, tap, key, shot or quit)");
        }
        steps.push_back(std::move(step));
        if (end == text.size())
            break;
    }
    return steps;
}

bool ScriptRunner::before_frame(engine::Engine& engine, const Screenshot& screenshot) {
    if (waiting_ > 0) {
        --waiting_;
        return true;
    }
    while (next_ < steps_.size()) {
        const ScriptStep& step = steps_[next_++];
        switch (step.kind) {
            case ScriptStep::Kind::wait:
                if (step.frames == 0)
                    continue;
                waiting_ = step.frames - 1;  // this frame is the first of them
                return true;
            case ScriptStep::Kind::tap:
                // Negative ids: a scripted touch is never taken for one of the mouse's.
                engine.queue_input(
                    engine::TouchEvent{engine::TouchPhase::began, {step.x, step.y}, -step.line});
                engine.queue_input(
                    engine::TouchEvent{engine::TouchPhase::ended, {step.x, step.y}, -step.line});
                return true;
            case ScriptStep::Kind::key:
                engine.queue_input(engine::KeyEvent{step.code, true});
                engine.queue_input(engine::KeyEvent{step.code, false});
                return true;
            case ScriptStep::Kind::shot: {
                std::string why;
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
    return !end_when_done_;
}

}  // namespace orbelune
