#pragma once
// A virtual X server (Xvfb) of a test, on a display number of its own; it is stopped when the object
// goes (and dies with the test process, as every ChildProcess does).
#include "tests/launcher/support/ChildProcess.h"

#include <memory>
#include <string>

class VirtualDisplay {
public:
    // screen is Xvfb's screen geometry, e.g. "1280x1024x24".
    explicit VirtualDisplay(const std::string& screen);
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // The display number ("1234", for DISPLAY=:1234); empty when no server came up.
    const std::string& Number() const { return m_number; }

private:
    std::unique_ptr<ChildProcess> m_server;
    std::string m_number;
};
