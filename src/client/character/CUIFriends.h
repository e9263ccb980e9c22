#pragma once
// The friends page of the character information window: a paged list of the names of the player's friends
// file, ten a page, coloured by online status, with buttons to page, refresh, add, remove, whisper and
// invite. The status comes from the game server (opcode 0x49).
#include "R4Base/ui/CR4UIBase.h"

#include <cstdint>
#include <map>
#include <string>

class Packet;

class CUIFriends : public CR4UIBase {
public:
    CUIFriends();
    ~CUIFriends() override;

    // One friend: the server's id of the character (-1 until reported), online and in-party flags.
    struct __FriendInfo {
        std::string name;
        int id = -1;
        std::uint8_t online = 0;
        std::uint8_t inParty = 0;
    };

    // Asks the server for the status of the listed friends (from the refresh button or when the page shows).
    void MsgSend_FriendStatusRequest(bool fromRefreshButton);
    // The status reply (opcode 0x49, read position after the opcode).
    void MsgRecv_FriendStatus(Packet& packet);
    // True when the name was inserted.
    bool AddFriend(const std::string& name, int id, bool online);
    void RefreshList();

    const std::map<std::string, __FriendInfo>& Friends() const { return m_Friends; }

private:
    std::map<std::string, __FriendInfo> m_Friends;
};

// Clock seconds of the last status request.
extern float FriendStatusRequestTime;
