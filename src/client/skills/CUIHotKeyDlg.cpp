#include "client/skills/CUIHotKeyDlg.h"

#include "R4Base/base/StandIn.h"
#include "client/items/ItemSlot.h"
#include "client/items/ItemWindowEntries.h"

CUIHotKeyDlg::CUIHotKeyDlg() { WF_STANDIN(CUIHotKeyDlg); }

CUIHotKeyDlg::~CUIHotKeyDlg()
{
    FreeEntries(entries[0], entries[1], entries[2], entries[3], entries[4], entries[5], entries[6], entries[7]);
}

void CUIHotKeyDlg::SetHotKeyPage(int page)
{
    WF_STANDIN(CUIHotKeyDlg::SetHotKeyPage);
    m_iPage = page;
}

void CUIHotKeyDlg::LoadHotKeys() { WF_STANDIN(CUIHotKeyDlg::LoadHotKeys); }

void CUIHotKeyDlg::SaveHotKeys() { WF_STANDIN(CUIHotKeyDlg::SaveHotKeys); }

void CUIHotKeyDlg::ReleaseItems()
{
    WF_STANDIN(CUIHotKeyDlg::ReleaseItems);
    for (auto& page : entries)
        FreeEntries(page);
}

void CUIHotKeyDlg::UpdateDisableCheck() { WF_STANDIN(CUIHotKeyDlg::UpdateDisableCheck); }

bool CUIHotKeyDlg::EffectTriggerByMouse()
{
    WF_STANDIN(CUIHotKeyDlg::EffectTriggerByMouse);
    return false;
}

void CUIHotKeyDlg::PlaceDraggedSkill(int slot) { WF_STANDIN(CUIHotKeyDlg::PlaceDraggedSkill); }

const __TABLE_UPC_SKILL* CUIHotKeyDlg::SkillRow(const ItemSlot* entry)
{
    return entry ? reinterpret_cast<const __TABLE_UPC_SKILL*>(entry->basic) : nullptr;
}

const __TABLE_ITEM_BASIC* CUIHotKeyDlg::AsEntryRow(const __TABLE_UPC_SKILL* skill)
{
    return reinterpret_cast<const __TABLE_ITEM_BASIC*>(skill);
}
