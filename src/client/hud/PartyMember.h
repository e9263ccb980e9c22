#pragma once
// One party member as the client keeps it; the party bars hold the ordered list, leader first.
#include <cstdint>
#include <string>

struct PartyMember {
    int id = 0;
    int level = 0;
    std::uint8_t classCode = 0;
    int hp = 0;
    int hpMax = 0;
    int mp = 0;
    int mpMax = 0;
    bool status1 = false;
    bool status2 = false;
    std::string name;
};
