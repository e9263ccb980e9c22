#pragma once
// The quest menu of an NPC: a title text and up to ten choices, one row each, built from the layout's
// row templates for every menu the server sends; a click on a row sends that row's choice.
#include "R4Base/ui/CR4UIBase.h"

#include <array>
#include <memory>
#include <vector>

class Packet;

class CUIQuestMenu : public CR4UIBase {
public:
    static constexpr int kChoices = 10;
    static constexpr int kVisibleLines = 8;

    CUIQuestMenu();
    ~CUIQuestMenu() override;
    void Release() override;
    bool Load(File& file) override;
    void SetVisible(bool show) override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    bool HandleKeyDown(int key) override;

    // A menu from the server (opcode 0x55).
    void MsgRecv_QuestMenu(Packet& packet);
    // The window back at (0, 0) without rows.
    void ClearEntries();

    // One row: the server's choice slot it sends and its widgets (children of the window).
    struct Entry {
        int slot = -1;
        CR4UIString* text = nullptr;
        CR4UIImage* back = nullptr;
        CR4UIImage* buttonImage = nullptr;
        CR4UIButton* button = nullptr;
    };
    const std::vector<Entry>& Entries() const { return m_Entries; }

private:
    void AddEntry(int slot, const std::string& text);

    CR4UIString* m_pTextTitle = nullptr;
    CR4UIString* m_pTextNpcName = nullptr;
    CR4UIButton* m_pBtnClose = nullptr;
    CR4UIScrollBar* m_pScroll = nullptr;
    CR4UIImage* m_pImgBottom = nullptr;
    // Row templates, taken out of the children: never drawn, only copied.
    std::unique_ptr<CR4UIBase> m_pTplText, m_pTplButton, m_pTplButtonImage, m_pTplBack;
    UIPoint m_ptLoaded{};
    std::vector<Entry> m_Entries;
};
