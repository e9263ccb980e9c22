#pragma once
// A test server run as a child process (python3 with one of tests/launcher/servers/*.py) on
// 127.0.0.1. It prints "PORT <n>" when it listens; the object reads that and stops the child by its
// process id when it goes.
#include "tests/launcher/support/ChildProcess.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class LocalServerProcess {
public:
    // Starts servers/<script> with the arguments; Port() is 0 when it did not come up.
    LocalServerProcess(const std::string& script, const std::vector<std::string>& arguments);
    LocalServerProcess(const LocalServerProcess&) = delete;
    LocalServerProcess& operator=(const LocalServerProcess&) = delete;

    std::uint16_t Port() const { return m_port; }

private:
    std::unique_ptr<ChildProcess> m_child;
    std::uint16_t m_port = 0;
};

// Makes a self-signed certificate for 127.0.0.1 with openssl in folder: cert.pem and key.pem.
bool MakeTestCertificate(const std::string& folder);
