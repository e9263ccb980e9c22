#pragma once
// The friends page of the character information window: a paged list of the names of the player's friends
// file, ten a page, coloured by online status, with buttons to page, refresh, add, remove, whisper and
// invite. The status comes from the game server (opcode 0x49). The file, in the game folder, is named after
// the account and the game server and is only read; a name that would leave the game folder is refused.
#include "R4Base/ui/CR4UIBase.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CR4UIButton;
class CR4UIList;
class CR4UIString;
class Packet;

class CUIFriends : public CR4UIBase {
public:
    CUIFriends();
    ~CUIFriends() override;

    static constexpr int kPerPage = 10;
    // The refresh button asks at most once in this many seconds.
    static constexpr float kRefreshSeconds = 3.0f;
    static constexpr std::uint32_t kOffline = 0xFF808080, kOnline = 0xFF00FF00, kInParty = 0xFFFF0000;

    // One friend: the server's id of the character (-1 until reported), online and in-party flags.
    struct __FriendInfo {
        std::string name;
        int id = -1;
        std::uint8_t online = 0;
        std::uint8_t inParty = 0;
    };

    // The base load, the controls by identifier, then the names of the friends file (the map is not emptied
    // first; a missing or refused file is no error).
    bool Load(File& file) override;
    // Pressed buttons only; always false.
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;

    // Asks the server for the status of the listed friends (from the refresh button or when the page shows).
    void MsgSend_FriendStatusRequest(bool fromRefreshButton);
    // The status reply (opcode 0x49, read position after the opcode).
    void MsgRecv_FriendStatus(Packet& packet);
    // True when the name was inserted.
    bool AddFriend(const std::string& name, int id, bool online);
    void RefreshList();

    // The friends file's name for an account on a server: account, "_", server, ".txt"; empty when either
    // part holds a path separator, ':', "..", or a control byte, or is empty, so the file can only be one in
    // the game folder.
    static std::string FriendsFileName(const std::string& account, const std::string& server);
    // The names of a friends file's bytes, in file order: lines read as into a 256-byte buffer, each piece
    // counted only when 4 to 22 bytes long with its line end, cut at its first CR and then its first LF,
    // empty results skipped.
    static std::vector<std::string> ParseFriendsFile(const std::string& bytes);

    const std::map<std::string, __FriendInfo>& Friends() const { return m_Friends; }
    int Page() const { return m_iPage; }
    CR4UIList* List() const { return m_pList_Friends; }

private:
    // The page shown; 0-based.
    int m_iPage = 0;
    std::map<std::string, __FriendInfo> m_Friends;
    CR4UIList* m_pList_Friends = nullptr;
    CR4UIString* m_pString_Page = nullptr;
    CR4UIButton* m_pBtn_Page_Down = nullptr;
    CR4UIButton* m_pBtn_Page_Up = nullptr;
    CR4UIButton* m_pBtn_Refresh = nullptr;
    CR4UIButton* m_pBtn_Party = nullptr;
    CR4UIButton* m_pBtn_Whisper = nullptr;
    CR4UIButton* m_pBtn_Add = nullptr;
    CR4UIButton* m_pBtn_Delete = nullptr;
};

// Clock seconds of the last status request.
extern float FriendStatusRequestTime;
