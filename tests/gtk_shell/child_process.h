#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace vellum::testing {

// A program started with its arguments and extra environment variables
// ("NAME=value", added to this process's own), with its output going to
// log_file; stopped with SIGTERM, then waited for, when this goes.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& command, const std::vector<std::string>& environment,
        const std::string& log_file);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    pid_t pid() const noexcept { return pid_; }
    // Whether it still runs.
    bool running();

private:
    pid_t pid_ = -1;
};

// Whether a program of that name is on the PATH.
bool on_path(const std::string& program);

// Runs the command to its end through the shell, with the extra
// environment; its exit status and standard output.
struct ToolResult {
    int status;
    std::string output;
};
ToolResult run_tool(const std::string& command, const std::vector<std::string>& environment);

} // namespace vellum::testing
