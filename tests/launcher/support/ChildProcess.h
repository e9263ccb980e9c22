#pragma once
// A child process of a test, started without a shell and stopped by its process id (SIGTERM, SIGKILL
// when it has not ended 10 s later, then reaped) when the object goes, unless it has ended already.
// It is also killed when the test process ends without stopping it.
#include <string>
#include <vector>
#include <sys/types.h>

class ChildProcess {
public:
    // argv[0] is the program's full path. env entries ("NAME=value") replace the test's own values
    // of the same name. stdoutFd, when not -1, becomes the child's standard output.
    explicit ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
                          int stdoutFd = -1);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return m_pid; }
    // The exit status when the child ends within timeoutMs (128 + signal when killed); -1 when it
    // is still running or never started.
    int WaitExit(int timeoutMs);

private:
    pid_t m_pid = -1;
    bool m_reaped = false;
};
