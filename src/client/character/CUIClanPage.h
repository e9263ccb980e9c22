#pragma once
// The clan page of the character information window: the own clan's name, the own duty and the clan's grade,
// and a paged list of the members with their duty, name, level and class, online members in green. The
// clan handlers of play refresh it and hand it the member list reply.
#include "R4Base/ui/CR4UIBase.h"

#include <cstdint>
#include <list>
#include <string>

class Packet;

class CUIClanPage : public CR4UIBase {
public:
    CUIClanPage();
    ~CUIClanPage() override;

    // One member as the member list reply gives it; a blank record has class 255.
    struct ClanMember {
        std::string name;
        std::uint8_t duty = 0;
        int level = 0;
        std::uint8_t classCode = 255;
        int online = 0;
    };

    // The member list reply (clan sub-opcode 0x0D, read position after the result byte); true.
    bool MsgRecv_MemberList(Packet& packet);
    // Duty text, clan name, grade picture and admin buttons from the own player.
    void UpdateClanInfo();
    // The chief's buttons for that duty.
    void EnableAdminButtons(std::uint8_t duty);
    // Advances the page's elapsed-time counters; the character window does it every frame, whichever page
    // it shows.
    void AdvanceTimers(float seconds);

    // The member list, chief first; the clan handlers empty it before asking for it again.
    std::list<ClanMember>& Members() { return m_Members; }

private:
    std::list<ClanMember> m_Members;
};
