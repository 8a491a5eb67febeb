// What a scripted game in a window says it has shown: it prints "frame N WxH" once frame N is
// on screen. A window test waits for these lines (a number of frames, or the first frame at a
// new window size) instead of sleeping, so a slow or busy machine only makes it slower.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

namespace testing_support {

class FrameSignal {
  public:
    // Reads the game's standard output from `fd` (and closes it) until the game ends.
    explicit FrameSignal(int fd);
    ~FrameSignal();
    FrameSignal(const FrameSignal&) = delete;
    FrameSignal& operator=(const FrameSignal&) = delete;

    // The last frame announced, 0 before the first.
    uint64_t latest() const;
    // Waits until frame `frame` is shown; its number (or a later one), or nothing after `seconds`.
    std::optional<uint64_t> wait_for_frame(uint64_t frame, double seconds);
    // Waits for the first frame announced at this window size; nothing after `seconds`.
    std::optional<uint64_t> wait_for_size(int width, int height, double seconds);

  private:
    void read_lines();

    int fd_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    uint64_t frame_ = 0;
    int width_ = 0, height_ = 0;
    bool ended_ = false;
    bool stop_ = false;
    std::thread reader_;
};

}  // namespace testing_support
