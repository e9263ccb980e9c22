/*
 * Picks the Help rows that fit a level and a class group and spreads them over three slots, each a
 * title, a text and a scroll bar. Load looks the child controls up by name, and ShowPage does the
 * rest from two remembered values, the chosen level and the current page. The buttons handled in
 * ReceiveMessage change one of these and call ShowPage again, which rebuilds the list of matches
 * on each call. Scroll bars act on their own slot's text without a new page.
 */
#include "client/npc/CUILevelGuide.h"

#include "R4Base/tables/GameTables.h"
#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIEdit.h"
#include "R4Base/ui/CR4UIScrollBar.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/base/CGameBase.h"
#include "client/npc/NpcWindowKit.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/MainProcHost.h"
#include "client/ui/CUIManager.h"
#include "client/ui/CUIMessageBox.h"

#include <algorithm>
#include <vector>

CUILevelGuide::CUILevelGuide() = default;

CUILevelGuide::~CUILevelGuide() = default;

void CUILevelGuide::Release()
{
    CR4UIBase::Release();
    // The pointers are results of Load's lookups and are not deleted here. Clearing them makes the
    // null checks in the other methods skip the controls until the next load.
    m_pEditLevel = nullptr;
    m_pScroll.fill(nullptr);
    m_pTextGuide.fill(nullptr);
    m_pTextTitle.fill(nullptr);
    m_pTextPage = m_pTextLevel = nullptr;
    m_pBtnCheck = m_pBtnUp = m_pBtnDown = m_pBtnCancel = nullptr;
    // 0 means no level was looked up, so ShowPage goes back to the own player's level.
    m_iChosenLevel = 0;
    m_iCurPage = 0;
}

bool CUILevelGuide::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    m_pEditLevel = FindChildEdit("edit_level");
    // Slot k takes the controls whose names end in its digit, so the same index in the three
    // arrays belongs to one slot, which the scroll handling relies on.
    for (int k = 0; k < kSlots; ++k) {
        const std::string digit = std::to_string(k);
        m_pScroll[k] = FindChildScrollBar("scroll_guide" + digit);
        m_pTextGuide[k] = FindChildString("text_guide" + digit);
        m_pTextTitle[k] = FindChildString("text_title" + digit);
    }
    m_pTextPage = FindChildString("text_page");
    m_pBtnCheck = FindChildButton("btn_check");
    m_pTextLevel = FindChildString("text_level");
    m_pBtnUp = FindChildButton("btn_up");
    m_pBtnDown = FindChildButton("btn_down");
    m_pBtnCancel = FindChildButton("btn_cancel");
    return true;
}

void CUILevelGuide::SetVisible(bool show)
{
    CR4UIBase::SetVisible(show);
    if (show) {
        // The chosen level is not reset on hiding, so a reopened guide starts at page 0 of the
        // level last looked up.
        ShowPage(0);
        if (UIManager)
            UIManager->ApplyShowRulesFor(this);
        return;
    }
    // Dropping the focus empties the hidden text field; what was typed stays in the edit.
    if (m_pEditLevel && m_pEditLevel->HasFocus())
        m_pEditLevel->KillFocus();
    if (UIManager)
        UIManager->ApplyShowRules();
}

bool CUILevelGuide::HandleKeyDown(int key) { return npcwnd::EscapeHides(*this, key); }

void CUILevelGuide::ShowPage(int page)
{
    const int ownLevel = OwnPlayer ? OwnPlayer->m_iLevel : 1;
    int level = m_iChosenLevel >= 1 ? m_iChosenLevel : ownLevel;
    if (m_pTextLevel)
        m_pTextLevel->SetStringAsInt(level);
    // Limits the table lookup to 1 to 80; the label above has already been given the level as it
    // was.
    level = std::clamp(level, 1, kMaxLevel);
    if (m_pEditLevel)
        m_pEditLevel->SetFocus();
    const int group = OwnPlayer ? CGameBase::GetClassGroup(OwnPlayer->m_eClass) : -1;

    std::vector<const __TABLE_HELP*> matches;
    // Both ends of the level range count: a row for 10 to 15 matches level 10 and level 15. The
    // class column must hold the own group or kEveryClass.
    for (const auto& [id, row] : Tables().Help.Rows())
        if (row.iCol1 <= level && level <= row.iCol2 && (row.iCol3 == kEveryClass || row.iCol3 == group))
            matches.push_back(&row);
    // Rounds up, so 7 matches give (7 + 2) / 3 = 3 pages and none give 0.
    const int pages = (int(matches.size()) + kSlots - 1) / kSlots;
    // The outer max must come last: with no matches pages - 1 is -1, and it lifts the page back to
    // 0. Callers can therefore pass a page one too low or too high.
    m_iCurPage = std::max(std::min(page, pages - 1), 0);
    for (int k = 0; k < kSlots; ++k) {
        const std::size_t i = std::size_t(m_iCurPage * kSlots + k);
        // Slots past the last match are blanked, or they would keep the previous page's text. With
        // 7 matches, page 2 fills slot 0 and empties the other two.
        const __TABLE_HELP* row = i < matches.size() ? matches[i] : nullptr;
        if (m_pTextTitle[k])
            m_pTextTitle[k]->SetString(row ? row->szCol4 : std::string());
        if (m_pTextGuide[k])
            m_pTextGuide[k]->SetString(row ? row->szCol5 : std::string());
    }
    if (m_pTextPage)
        m_pTextPage->SetStringAsInt(m_iCurPage + 1);
}

bool CUILevelGuide::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (!sender)
        return false;
    if (code == UIMSG_SCROLL_MOVED) {
        const auto it = std::find(m_pScroll.begin(), m_pScroll.end(), sender);
        if (it == m_pScroll.end())
            return true;
        CR4UIString* text = m_pTextGuide[std::size_t(it - m_pScroll.begin())];
        // The last allowed start line keeps four lines in view: a text of 10 lines starts at 0 to
        // 6. Texts of four lines or fewer do not scroll.
        if (text && text->LineCount() > kVisibleLines)
            text->SetStartLine(std::clamp((*it)->Pos(), 0, text->LineCount() - kVisibleLines));
        return true;
    }
    if (code != UIMSG_PRESSED)
        return false;
    if (sender == m_pBtnCancel) {
        SetVisible(false);
    } else if (sender == m_pBtnUp) {
        ShowPage(m_iCurPage + 1);
    } else if (sender == m_pBtnDown) {
        ShowPage(m_iCurPage - 1);
    } else if (sender == m_pBtnCheck) {
        int level = m_pEditLevel ? npcwnd::LeadingDigits(m_pEditLevel->GetString()) : 0;
        if (level == 0)
            return true;
        // An own level of 30 allows up to 35; entering 50 posts the message and then shows level
        // 35.
        const int highest = (OwnPlayer ? OwnPlayer->m_iLevel : 0) + kLevelsAhead;
        if (level > highest) {
            TheMainProcHost().MessageBoxPost(format_text_resource(10100, kLevelsAhead), "", CUIMessageBox::STYLE_OK,
                                             CUIMessageBox::BEHAVIOR_NOTHING);
            level = highest;
        }
        // Must be stored before ShowPage, which reads the level from this field.
        m_iChosenLevel = level;
        ShowPage(0);
        if (m_pEditLevel) {
            m_pEditLevel->SetString("");
            m_pEditLevel->SetFocus();
        }
    } else {
        return false;
    }
    return true;
}
