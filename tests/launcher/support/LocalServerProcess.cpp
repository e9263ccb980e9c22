/*
 * Starts a Python server with its output on a pipe and learns its port from the first line it
 * prints. If that line does not come or has another form, the port stays 0.
 */
#include "tests/launcher/support/LocalServerProcess.h"

#include <cstdlib>
#include <poll.h>
#include <unistd.h>

LocalServerProcess::LocalServerProcess(const std::string& script, const std::vector<std::string>& arguments)
{
    int fds[2];
    if (pipe(fds) != 0)
        return;
    std::vector<std::string> argv{"/usr/bin/python3", "-u", std::string(LAUNCHER_TEST_SERVERS) + "/" + script};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    m_child = std::make_unique<ChildProcess>(argv, std::vector<std::string>{}, fds[1]);
    // With this end still open here, the read below would not see the end of the pipe if the child
    // died.
    close(fds[1]);
    std::string line;
    // Wait for the one line the server prints when it listens (or for it to die).
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        // The 10 s limit applies to each byte, not to the whole line.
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

bool MakeTestCertificate(const std::string& folder)
{
    ChildProcess openssl({"/usr/bin/openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                          "-nodes", "-keyout", folder + "/key.pem", "-out", folder + "/cert.pem", "-days", "1", "-subj",
                          "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    // A timeout yields -1 and so counts as failure too.
    return openssl.WaitExit(30000) == 0;
}
