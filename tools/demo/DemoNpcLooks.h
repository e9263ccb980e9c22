#pragma once
// The rows of the demo's NPC looks table, header-only, for the test server's NPC records to name: the
// beasts of the meadow with four-legged bodies of their own, and a figure dressed in colours of their
// own for each of the town's people (DemoNpcModels.cpp writes them).
#include <cstdint>
#include <string_view>

namespace demo {

enum DemoNpcLook : std::int16_t {
    kLookTownsfolk = 1, // the first row: any NPC the table does not name
    kLookBoar,
    kLookHare,
    kLookWolf,
    kLookWarpKeeper,
    kLookClassMaster,
    kLookSmith,
    kLookMerchant,
    kLookGenerator,
    kLookUpgradeMaster,
    kLookInnKeeper,
    kLookRePointer,
    kLookElder,
    kLookTailor,
};

struct DemoNpcLookName {
    std::string_view name;
    DemoNpcLook look;
};
// The test server's NPCs by the names it gives them.
inline constexpr DemoNpcLookName kDemoNpcLookNames[] = {
    {"Boar", kLookBoar},
    {"Hare", kLookHare},
    {"Grey wolf", kLookWolf},
    {"Warp keeper", kLookWarpKeeper},
    {"Class master", kLookClassMaster},
    {"Smith", kLookSmith},
    {"Merchant", kLookMerchant},
    {"Chaotic Generator", kLookGenerator},
    {"Upgrade master", kLookUpgradeMaster},
    {"Inn keeper", kLookInnKeeper},
    {"Re-point master", kLookRePointer},
    {"Elder", kLookElder},
    {"Tailor", kLookTailor},
};

// The looks row of the NPC of that name; the plain townsfolk's for a name the table does not hold.
constexpr std::int16_t DemoNpcLookOf(std::string_view name)
{
    for (const DemoNpcLookName& n : kDemoNpcLookNames)
        if (n.name == name)
            return n.look;
    return kLookTownsfolk;
}

} // namespace demo
