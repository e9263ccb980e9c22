#pragma once
// The inventory's repair mode: the repair request of the equipment entry the player clicked with the
// repair cursor, and the completion of that repair when the server answers.
#include <cstdint>

class CItemRepairMgr {
public:
    CItemRepairMgr();
    ~CItemRepairMgr();

    // The repair reply: completes the repair of the pending entry (result 1) and stores the gold.
    void ReceiveResultFromServer(std::uint8_t result, std::int32_t gold);
};
