#pragma once
// The quest dialogue: up to ten pages of an NPC's quest text, walked through one by one.
#include "R4Base/ui/CR4UIBase.h"

#include <array>
#include <string>

class Packet;

class CUIQuestTalk : public CR4UIBase {
public:
    static constexpr int kPages = 10;
    static constexpr int kVisibleLines = 8;

    CUIQuestTalk();
    ~CUIQuestTalk() override;
    void Release() override;
    bool Load(File& file) override;
    void SetVisible(bool show) override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    // Escape hides the window, Enter turns the page.
    bool HandleKeyDown(int key) override;

    // A dialogue from the server (opcode 0x56).
    void MsgRecv_QuestTalk(Packet& packet);

    int PageCount() const { return m_iPageCount; }
    int CurrentPage() const { return m_iCurPage; }

private:
    // The next page, or after the last one page 0 and the window hidden.
    void NextPage();

    CR4UIString* m_pTextTalk = nullptr;
    CR4UIButton* m_pBtnOk = nullptr;
    CR4UIButton* m_pBtnClose = nullptr;
    CR4UIScrollBar* m_pScroll = nullptr;
    std::array<std::string, kPages> m_Pages;
    int m_iPageCount = 0;
    int m_iCurPage = 0;
};
