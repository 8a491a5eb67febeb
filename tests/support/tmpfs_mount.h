// A small tmpfs mounted for one test, so that a full disk is a real one and fills nothing
// else. Mounting needs root (tests and CI run as root here); where it is refused, `why_not`
// says so and the test skips.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace testing_support {

class TmpfsMount {
  public:
    TmpfsMount(std::filesystem::path at, size_t bytes) : at_(std::move(at)) {
        std::error_code ec;
        std::filesystem::create_directories(at_, ec);
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        if (::mount("tmpfs", at_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0)
            mounted_ = true;
        else
            why_not_ = "cannot mount a tmpfs at " + at_.string() + ": " + std::strerror(errno);
    }
    ~TmpfsMount() {
        if (mounted_)
            ::umount2(at_.c_str(), MNT_DETACH);
    }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why_not() const { return why_not_; }
    const std::filesystem::path& path() const { return at_; }

    // Takes every byte left with one file; returns false if the disk never filled.
    bool fill(const std::string& name) const {
        const int fd = ::open((at_ / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            return false;
        char block[4096] = {};
        bool full = false;
        for (int i = 0; i < 1 << 16 && !full; ++i) {
            const ssize_t put = ::write(fd, block, sizeof block);
            full = put < 0 && errno == ENOSPC;
        }
        ::close(fd);
        return full;
    }

  private:
    std::filesystem::path at_;
    bool mounted_ = false;
    std::string why_not_;
};

}  // namespace testing_support
