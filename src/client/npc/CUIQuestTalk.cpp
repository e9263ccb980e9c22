/*
 * Shows a quest dialogue page by page. MsgRecv_QuestTalk looks up the texts of all pages at once
 * and opens the window on the first; OK or Enter then goes through NextPage until the count is
 * used up, which hides the window. Nothing is sent back from here.
 */
#include "client/npc/CUIQuestTalk.h"

#include "R4Base/tables/GameTables.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIScrollBar.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/net/Packet.h"
#include "client/npc/NpcWindowKit.h"
#include "client/ui/CUIManager.h"

CUIQuestTalk::CUIQuestTalk() = default;

CUIQuestTalk::~CUIQuestTalk() = default;

void CUIQuestTalk::Release()
{
    CR4UIBase::Release();
    m_pTextTalk = nullptr;
    m_pBtnOk = m_pBtnClose = nullptr;
    m_pScroll = nullptr;
    m_iPageCount = m_iCurPage = 0;
}

bool CUIQuestTalk::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    m_pTextTalk = FindChildString("Text_Talk");
    m_pBtnOk = FindChildButton("btn_Ok_center");
    m_pBtnClose = FindChildButton("btn_close");
    m_pScroll = FindChildScrollBar("scroll");
    // These buttons may be in the layout but have no part in this dialogue, so they are hidden; a
    // missing one is skipped.
    for (const char* unused : {"btn_UpperEvent", "btn_Next", "btn_Ok_right", "btn_Pre"})
        if (CR4UIButton* button = FindChildButton(unused))
            button->SetVisible(false);
    return true;
}

void CUIQuestTalk::SetVisible(bool show) { SetVisibleWithRules(this, show); }

void CUIQuestTalk::MsgRecv_QuestTalk(Packet& packet)
{
    m_iPageCount = m_iCurPage = 0;
    // The value is not used, but its eight bytes must be consumed to reach the page ids.
    packet.ReadUInt64();
    // A page whose id has no row stays empty in its place; the count grows only by the pages found.
    for (std::string& page : m_Pages) {
        // The strings outlast a dialogue, so old text is removed even where the new id finds no
        // row.
        page.clear();
        if (const __TABLE_TEXTS* row = Tables().QuestTalks.Find(packet.ReadUInt32())) {
            page = npcwnd::LinesFromBars(row->szText);
            ++m_iPageCount;
        }
    }
    if (m_pTextTalk)
        m_pTextTalk->SetString(m_Pages[0]);
    if (m_pScroll)
        m_pScroll->SetCurrentPos(0);
    SetVisible(true);
}

void CUIQuestTalk::NextPage()
{
    // With three pages, two calls show pages 1 and 2 and the third hides the window. A count of 0
    // or 1 hides it at the first call.
    if (m_iCurPage + 1 < m_iPageCount) {
        ++m_iCurPage;
        if (m_pTextTalk)
            m_pTextTalk->SetString(m_Pages[m_iCurPage]);
        // A new page starts at its top, wherever the last one had been scrolled to.
        if (m_pScroll)
            m_pScroll->SetCurrentPos(0);
        return;
    }
    m_iCurPage = 0;
    SetVisible(false);
}

bool CUIQuestTalk::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (!sender)
        return true;
    if (code == UIMSG_PRESSED) {
        // OK turns the page, while close hides the window at once and leaves m_iCurPage as it is;
        // the next dialogue resets it.
        if (sender == m_pBtnOk)
            NextPage();
        else if (sender == m_pBtnClose)
            SetVisible(false);
    } else if (code == UIMSG_SCROLL_MOVED && sender == m_pScroll) {
        npcwnd::ScrollText(m_pTextTalk, m_pScroll, kVisibleLines);
    }
    return true;
}

bool CUIQuestTalk::HandleKeyDown(int key)
{
    if (key == UIKEY_ESCAPE) {
        SetVisible(false);
        return true;
    }
    if (key == UIKEY_RETURN) {
        NextPage();
        return true;
    }
    return false;
}
