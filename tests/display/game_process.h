// Starting the real game (or a tool such as xdotool) as a process, without a shell.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

// Starts `args[0]` (searched on PATH) with `args`, adding `env` ("NAME=value") to this
// process's environment. Returns the process id, or -1.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
// The exit code once the process has ended, or -1 if it is still running after `seconds`
// (it is then left running). A process ended by a signal gives 128 + the signal.
int wait_for_exit(pid_t pid, double seconds);
// spawn + wait_for_exit; kills it after `seconds`.
int run(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
        double seconds = 60);
void kill_and_reap(pid_t pid);

}  // namespace testing_support
