// Starting the real game (or a tool such as xdotool) as a process, without a shell.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

// Starts `args[0]` (searched on PATH) with `args`, adding `env` ("NAME=value") to this
// process's environment; a bare "NAME" removes that variable. With `error_file`, the
// process's standard error goes there; with `output`, its standard output goes into a pipe
// whose reading end is put there. Returns the process id, or -1.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
            const std::string& error_file = {}, int* output = nullptr);
// The exit code once the process has ended, or -1 if it is still running after `seconds`
// (it is then left running). A process ended by a signal gives 128 + the signal.
int wait_for_exit(pid_t pid, double seconds);
// spawn + wait_for_exit; kills it after `seconds`.
int run(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
        double seconds = 60);
void kill_and_reap(pid_t pid);

struct Finished {
    int code = -1;       // as run() gives it
    std::string errors;  // what it wrote to standard error
};
// run(), keeping what the process wrote to standard error.
Finished run_reading_errors(const std::vector<std::string>& args,
                            const std::vector<std::string>& env = {}, double seconds = 60);

}  // namespace testing_support
