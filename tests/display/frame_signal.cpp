/*
 * Follows the game's output on a thread of its own and lets a test wait for what it announces. The
 * reader cuts the bytes into lines and stores the newest frame number and size under the mutex,
 * then wakes the waiting calls. These also wake when the output ends, so a game that dies early
 * does not cost the full timeout.
 */
#include "display/frame_signal.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace testing_support {

// The thread starts here and uses the other members at once, so reader_ has to stay the last one
// declared.
FrameSignal::FrameSignal(int fd) : fd_(fd), reader_([this] { read_lines(); }) {}

FrameSignal::~FrameSignal() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    // Join before closing: the reader may still be polling the descriptor.
    reader_.join();
    if (fd_ >= 0)
        ::close(fd_);
}

void FrameSignal::read_lines() {
    std::string pending;
    char buffer[4096];
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stop_)
                return;
        }
        // A short poll, so that the destructor is never kept waiting by a silent game.
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got <= 0)
            break;
        pending.append(buffer, size_t(got));
        // A read can end in the middle of a line. "frame 12 80" waits in `pending` until "0x600"
        // and its newline arrive.
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            unsigned long long frame = 0;
            int w = 0, h = 0;
            if (std::sscanf(pending.substr(0, end).c_str(), "frame %llu %dx%d", &frame, &w, &h) ==
                3) {
                std::lock_guard lock(mutex_);
                frame_ = frame;
                width_ = w;
                height_ = h;
                changed_.notify_all();
            }
            pending.erase(0, end + 1);
        }
    }
    std::lock_guard lock(mutex_);
    ended_ = true;
    changed_.notify_all();
}

uint64_t FrameSignal::latest() const {
    std::lock_guard lock(mutex_);
    return frame_;
}

std::optional<uint64_t> FrameSignal::wait_for_frame(uint64_t frame, double seconds) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::duration<double>(seconds),
                      [&] { return frame_ >= frame || ended_; });
    // The wait can also end because the output did, so the number is checked again.
    if (frame_ < frame)
        return std::nullopt;
    return frame_;
}

std::optional<uint64_t> FrameSignal::wait_for_size(int width, int height, double seconds) {
    std::unique_lock lock(mutex_);
    const bool seen = changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] {
        return (width_ == width && height_ == height) || ended_;
    });
    if (!seen || width_ != width || height_ != height)
        return std::nullopt;
    return frame_;
}

}  // namespace testing_support
