/*
 * Runs other programs for the tests in two ways: in the background with fork and exec, held by an
 * object whose destructor stops them, or to their end through the shell, collecting what they
 * print. pid_ ties the first way together: the constructor sets it, running() resets it once the
 * child is reaped, and the destructor signals only a positive one.
 */
#include "tests/gtk_shell/child_process.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vellum::testing {

namespace {

// The command with the variables set before it, as the shell reads it.
std::string with_environment(const std::string& command, const std::vector<std::string>& environment)
{
    std::string line = "env";
    for (const std::string& variable : environment)
        line += " '" + variable + "'";
    return line + " " + command;
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command, const std::vector<std::string>& environment,
    const std::string& log_file)
{
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable)
        variables.emplace_back(*variable);
    variables.insert(variables.end(), environment.begin(), environment.end());
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& variable : variables)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    const int log = open(log_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (log < 0)
        throw std::runtime_error("cannot write " + log_file);
    // The argument and environment arrays are built before the fork, so the child only has to
    // redirect its output and exec.
    pid_ = fork();
    if (pid_ == 0) {
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        execvpe(argv[0], argv.data(), envp.data());
        // Reached only when exec fails: 127 is the shell's code for a command not found, and _exit
        // leaves the stdio buffers copied from the parent unflushed.
        _exit(127);
    }
    close(log);
    if (pid_ < 0)
        throw std::runtime_error("cannot start " + command.front());
}

ChildProcess::~ChildProcess()
{
    if (pid_ > 0 && running()) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

bool ChildProcess::running()
{
    int status = 0;
    // WNOHANG gives 0 while the child lives. Its pid means it has just been reaped, so the system
    // may reuse the number and pid_ must drop it.
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_)
        pid_ = -1;
    return pid_ > 0;
}

bool on_path(const std::string& program)
{
    return std::system(("command -v '" + program + "' > /dev/null 2>&1").c_str()) == 0;
}

ToolResult run_tool(const std::string& command, const std::vector<std::string>& environment)
{
    FILE* pipe = popen(with_environment(command, environment).c_str(), "r");
    if (pipe == nullptr)
        throw std::runtime_error("cannot run " + command);
    std::string output;
    std::array<char, 256> buffer;
    while (const size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), read);
    const int status = pclose(pipe);
    // A command that ends with exit 3 gives 3; one killed by a signal has no exit code and gives
    // -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

} // namespace vellum::testing
