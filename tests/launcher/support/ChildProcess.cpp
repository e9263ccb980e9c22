#include "tests/launcher/support/ChildProcess.h"

#include <chrono>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env, int stdoutFd)
{
    std::vector<std::string> merged(env);
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const auto& x : env)
            replaced = replaced || x.compare(0, name.size(), name) == 0;
        if (!replaced)
            merged.push_back(entry);
    }
    std::vector<char*> args, envp;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (auto& e : merged)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    // The child dies with the test process: a test that ends abnormally (a crash, an exit from a
    // library) leaves no program behind holding the test's output open. Only calls that are safe
    // after fork in a threaded process run in the child.
    const pid_t parent = getpid();
    m_pid = fork();
    if (m_pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
        if (stdoutFd >= 0)
            dup2(stdoutFd, STDOUT_FILENO);
        execve(args[0], args.data(), envp.data());
        _exit(127);
    }
}

ChildProcess::~ChildProcess()
{
    if (m_pid > 0 && !m_reaped) {
        // A program that does not answer the request (blocked in a dialog) is killed.
        kill(m_pid, SIGTERM);
        if (WaitExit(10000) == -1) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
}

int ChildProcess::WaitExit(int timeoutMs)
{
    if (m_pid <= 0 || m_reaped)
        return -1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_reaped = true;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (std::chrono::steady_clock::now() >= end)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}
