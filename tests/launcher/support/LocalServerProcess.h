#pragma once
// A test server run as a child process (python3 with one of tests/launcher/servers/*.py) on
// 127.0.0.1. It prints "PORT <n>" when it listens; the object reads that and stops the child by its
// process id when it goes.
#include <cstdint>
#include <string>
#include <vector>
#include <sys/types.h>

class LocalServerProcess {
public:
    // Starts servers/<script> with the arguments; Port() is 0 when it did not come up.
    LocalServerProcess(const std::string& script, const std::vector<std::string>& arguments);
    ~LocalServerProcess();
    LocalServerProcess(const LocalServerProcess&) = delete;
    LocalServerProcess& operator=(const LocalServerProcess&) = delete;

    std::uint16_t Port() const { return m_port; }

private:
    pid_t m_pid = -1;
    std::uint16_t m_port = 0;
};

// Makes a self-signed certificate for 127.0.0.1 with openssl in folder: cert.pem and key.pem.
bool MakeTestCertificate(const std::string& folder);
