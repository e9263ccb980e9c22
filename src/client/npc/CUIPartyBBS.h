#pragma once
// The party board: the players who seek a party, 23 a page with name, level and class, with whisper and
// invite; the player registers and unregisters on it, which also shows the level range it seeks over the
// own character. One request at a time: the next waits for the answer to the last.
//
// Controls: btn_prev, btn_next, btn_refresh, btn_close, btn_register, btn_unregister, btn_whisper,
// btn_invite, the page label text_page and the cells text_00 .. text_68 (name, level, class per row).
#include "R4Base/ui/CR4UIBase.h"
#include "client/npc/NpcWindowKit.h"

#include <cstdint>
#include <string>
#include <vector>

class Packet;

class CUIPartyBBS : public CR4UIBase {
public:
    static constexpr float kPageInterval = 3.0f;

    struct PartyBBSEntry {
        std::string name;
        int level = 0;
        std::uint8_t classCode = 0;
    };

    CUIPartyBBS();
    ~CUIPartyBBS() override;
    void Release() override;
    bool Load(File& file) override;
    void SetVisible(bool show) override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    void Render() override;
    bool HandleKeyDown(int key) override;

    // A reply (opcode 0x4F).
    void MsgRecv_PartyBBS(Packet& packet);
    // Each is sent once until its answer arrives.
    void MsgSend_RegisterSelf();
    void MsgSend_UnregisterSelf();
    // At most one page request every 3 seconds.
    void MsgSend_RequestPage(int page);
    // The own player seeks a party (sub-opcode 1) or no longer (2): its flag, its level-range text and
    // the server's seeking flag.
    static void SetPartySeeking(std::uint8_t sub);
    // The level range a player of that level seeks, as it shows over the character.
    static std::string SeekingText(int level);

    const std::vector<PartyBBSEntry>& Entries() const { return m_Entries; }
    int Page() const { return m_iPage; }
    int PageCount() const { return m_iPageCount; }
    int Selected() const { return m_iSelected; }
    bool Waiting() const { return m_bWaiting; }

private:
    void UpdateList();
    // The selected entry unless it is the own character; null otherwise.
    const PartyBBSEntry* OtherSelected() const;

    npcwnd::BoardFrame m_Board;
    std::vector<PartyBBSEntry> m_Entries;
    int m_iPage = 0;
    int m_iPageCount = 0;
    int m_iSelected = -1;
    bool m_bWaiting = false;
    float m_fLastRequest = 0.0f;
};
