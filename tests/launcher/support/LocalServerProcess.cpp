#include "tests/launcher/support/LocalServerProcess.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

pid_t Spawn(const std::vector<std::string>& argv, int stdoutFd)
{
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

} // namespace

LocalServerProcess::LocalServerProcess(const std::string& script, const std::vector<std::string>& arguments)
{
    int fds[2];
    if (pipe(fds) != 0)
        return;
    std::vector<std::string> argv{"/usr/bin/python3", "-u", std::string(LAUNCHER_TEST_SERVERS) + "/" + script};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    m_pid = Spawn(argv, fds[1]);
    close(fds[1]);
    std::string line;
    // Wait for the one line the server prints when it listens (or for it to die).
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 10000) <= 0)
            break;
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        line += c;
    }
    close(fds[0]);
    if (line.rfind("PORT ", 0) == 0)
        m_port = static_cast<std::uint16_t>(std::atoi(line.c_str() + 5));
}

LocalServerProcess::~LocalServerProcess()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }
}

bool MakeTestCertificate(const std::string& folder)
{
    const pid_t pid = Spawn({"/usr/bin/openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                             "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", folder + "/key.pem", "-out",
                             folder + "/cert.pem", "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                             "subjectAltName=IP:127.0.0.1" },
                            -1);
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
