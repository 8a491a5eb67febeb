/*
 * Runs programs directly through posix_spawn and collects their exit codes, standard error or
 * output. The spawn function is the base, and the two run functions add a time limit to it,
 * killing what has not ended by then. A process that was started must be waited for once, by
 * wait_for_exit or by kill_and_reap, or it stays behind as a zombie.
 */
#include "display/game_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace testing_support {

pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const std::string& error_file, int* output) {
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> all_env;
    std::vector<std::string> removed;
    // An entry without an equals sign is a request to remove that variable. The others go in ahead
    // of the inherited ones, so a search from the front meets the given value first.
    for (const auto& e : env)
        (e.find('=') == std::string::npos ? removed : all_env).push_back(e);
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        if (std::find(removed.begin(), removed.end(), name) == removed.end())
            all_env.push_back(entry);
    }
    // Pointers are taken after all_env is complete, because a growing vector moves its strings and
    // would leave them dangling.
    std::vector<char*> envp;
    for (const auto& e : all_env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    int out[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!error_file.empty())
        posix_spawn_file_actions_addopen(&actions, 2, error_file.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (output) {
        // Close-on-exec keeps both pipe ends out of the child. The copy made onto its standard
        // output does not carry the flag and stays open.
        if (::pipe2(out, O_CLOEXEC) != 0) {
            posix_spawn_file_actions_destroy(&actions);
            return -1;
        }
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    }
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its writing end, or the reader would wait for an end of output
    // that cannot come.
    if (output) {
        ::close(out[1]);
        if (failed)
            ::close(out[0]);
        else
            *output = out[0];
    }
    return failed ? -1 : pid;
}

int wait_for_exit(pid_t pid, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        int status = 0;
        const pid_t got = waitpid(pid, &status, WNOHANG);
        // SIGKILL is 9, so a killed process gives 128 + 9 = 137.
        if (got == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (got < 0)
            return -1;
        // Tested after the first waitpid, so a limit of 0 seconds still asks once whether the
        // process has ended.
        if (std::chrono::steady_clock::now() >= until)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void kill_and_reap(pid_t pid) {
    // To kill(), 0 and negative numbers mean groups of processes, so a failed spawn's -1 must not
    // get through.
    if (pid <= 0)
        return;
    ::kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

int run(const std::vector<std::string>& args, const std::vector<std::string>& env, double seconds) {
    const pid_t pid = spawn(args, env);
    if (pid < 0)
        return -1;
    const int code = wait_for_exit(pid, seconds);
    if (code == -1)
        kill_and_reap(pid);
    return code;
}

Finished run_reading_errors(const std::vector<std::string>& args,
                            const std::vector<std::string>& env, double seconds) {
    char name[] = "/tmp/orbelune-stderr-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0)
        return {};
    ::close(fd);
    Finished result;
    const pid_t pid = spawn(args, env, name);
    if (pid > 0) {
        result.code = wait_for_exit(pid, seconds);
        if (result.code == -1)
            kill_and_reap(pid);
    }
    std::ifstream in(name, std::ios::binary);
    result.errors.assign(std::istreambuf_iterator<char>(in), {});
    std::remove(name);
    return result;
}

}  // namespace testing_support
