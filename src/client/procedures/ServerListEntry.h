#pragma once
// One game server of the login server's list.
#include <cstdint>
#include <string>

struct ServerListEntry {
    std::string name;
    std::string address; // host name or dotted IPv4 address
    std::int32_t userCount = 0;
};
