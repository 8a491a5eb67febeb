// Measures the game as a whole process under X: milliseconds from its start to its first
// window being mapped, resident memory at a given time, and CPU use over a time span.
//
//   render_window_probe [--title T] [--rss-at S] [--cpu-from A --cpu-to B] -- command args...
//
// Prints "startup_ms=...", "rss_kib=..." and "cpu_percent=..." lines, then ends the command.
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Seconds on the monotonic clock, so a change of the wall clock during a run cannot bend a result.
// Every time in the probe is a reading of this or an offset added to one.
double now_s() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Resident memory from the VmRSS line of /proc: strtol skips the blanks after the six-character
// label and stops at the unit. The result is -1 when no such line can be read, as once the process
// has ended.
long rss_kib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// User plus system CPU seconds of the process so far.
double cpu_s(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The second field is the command name in brackets, which may itself hold spaces or brackets,
    // so only the last ')' surely ends it. Two characters on, the text starts at field 3.
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string f;
    unsigned long long utime = 0, stime = 0;
    // The count follows the numbering of /proc's stat, from 1: field 14 is user time and field 15
    // system time.
    for (int i = 3; i <= 15 && fields >> f; ++i) {
        if (i == 14)
            utime = std::stoull(f);
        if (i == 15)
            stime = std::stoull(f);
    }
    // Both are in clock ticks: at 100 ticks a second, 200 + 50 ticks give 2.5 s.
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// Polls every 2 ms, so it may return slightly late; a time already past returns at once.
void sleep_until(double t) {
    while (now_s() < t)
        usleep(2000);
}

}  // namespace

int main(int argc, char** argv) {
    std::string title = "Orbelune";
    double rss_at = -1, cpu_from = -1, cpu_to = -1;
    int i = 1;
    // Each option takes the argument after it. The loop ends on "--" or on the last argument, so a
    // missing "--" and a missing command both meet the usage check below.
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc)
            break;
        if (a == "--title")
            title = argv[++i];
        else if (a == "--rss-at")
            rss_at = std::atof(argv[++i]);
        else if (a == "--cpu-from")
            cpu_from = std::atof(argv[++i]);
        else if (a == "--cpu-to")
            cpu_to = std::atof(argv[++i]);
    }
    if (i + 1 >= argc) {
        std::fprintf(stderr,
                     "usage: %s [--title T] [--rss-at S] [--cpu-from A --cpu-to B] -- command...\n",
                     argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "render_window_probe: no X display\n");
        return 2;
    }
    // Asked for before the fork, and synced so that the server has taken the request: otherwise a
    // quick command could map its window unseen.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const double start = now_s();
    const pid_t pid = fork();
    // The child's argument list is the tail of argv, which already ends in a null pointer. If exec
    // fails, _exit leaves without flushing stdio buffers copied from the parent.
    if (pid == 0) {
        execvp(argv[i + 1], argv + i + 1);
        _exit(127);
    }
    double mapped = -1;
    const int fd = ConnectionNumber(display);
    while (mapped < 0 && now_s() - start < 10) {
        while (XPending(display)) {
            XEvent e;
            XNextEvent(display, &e);
            if (e.type != MapNotify)
                continue;
            char* name = nullptr;
            // Only an exact title match counts, so other windows mapped meanwhile are passed over.
            if (XFetchName(display, e.xmap.window, &name) && name) {
                if (title == name)
                    mapped = now_s();
                XFree(name);
            }
        }
        // select changes the set it is given, so it is rebuilt each round. The 1 ms limit keeps
        // the 10 s deadline checked even when no event comes.
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        timeval wait{0, 1000};
        select(fd + 1, &set, nullptr, nullptr, &wait);
    }
    int code = 0;
    if (mapped < 0) {
        std::fprintf(stderr, "render_window_probe: no window \"%s\" within 10 s\n", title.c_str());
        code = 1;
    } else {
        std::printf("startup_ms=%.1f\n", (mapped - start) * 1000);
    }
    if (code == 0 && cpu_from >= 0 && cpu_to > cpu_from) {
        sleep_until(start + cpu_from);
        // The clock is read beside each sample, so a late wake-up does not skew the share: 1.5 s
        // of CPU over 10 s prints 15.00. Several busy threads can pass 100.
        const double c0 = cpu_s(pid), t0 = now_s();
        sleep_until(start + cpu_to);
        const double c1 = cpu_s(pid), t1 = now_s();
        std::printf("cpu_percent=%.2f\n", 100 * (c1 - c0) / (t1 - t0));
    }
    if (code == 0 && rss_at >= 0) {
        sleep_until(start + rss_at);
        std::printf("rss_kib=%ld\n", rss_kib(pid));
    }
    // Reached after a failed wait for the window too, so the command is not left running; waitpid
    // then blocks until it has ended.
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    XCloseDisplay(display);
    return code;
}
