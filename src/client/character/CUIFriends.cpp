#include "client/character/CUIFriends.h"

#include "R4Base/base/StandIn.h"

CUIFriends::CUIFriends() { WF_STANDIN(CUIFriends); }

CUIFriends::~CUIFriends() = default;

float FriendStatusRequestTime = 0.0f;

void CUIFriends::MsgSend_FriendStatusRequest(bool fromRefreshButton)
{
    WF_STANDIN(CUIFriends::MsgSend_FriendStatusRequest);
}

void CUIFriends::MsgRecv_FriendStatus(Packet& packet) { WF_STANDIN(CUIFriends::MsgRecv_FriendStatus); }

bool CUIFriends::AddFriend(const std::string& name, int id, bool online)
{
    WF_STANDIN(CUIFriends::AddFriend);
    __FriendInfo info;
    info.name = name;
    info.id = id;
    info.online = online ? 1 : 0;
    return m_Friends.emplace(name, info).second;
}

void CUIFriends::RefreshList() { WF_STANDIN(CUIFriends::RefreshList); }
