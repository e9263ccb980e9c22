#include "client/character/CUIVarious.h"

#include "R4Base/base/StandIn.h"
#include "client/character/CUIClanPage.h"
#include "client/character/CUIFriends.h"
#include "client/character/CUIQuest.h"
#include "client/character/CUIState.h"
#include "client/ui/CUIManager.h"

CUIVarious::CUIVarious()
{
    WF_STANDIN(CUIVarious); // the pages exist from the start, so their setters can be used before a layout
    CreatePages();
}

CUIVarious::~CUIVarious() = default;

void CUIVarious::CreatePages()
{
    auto make = [this](auto*& page) {
        if (page)
            return;
        page = new std::remove_reference_t<decltype(*page)>();
        page->Init(this);
    };
    make(m_pPageState);
    make(m_pPageClan);
    make(m_pPageQuest);
    make(m_pPageFriends);
}

void CUIVarious::Release()
{
    WF_STANDIN(CUIVarious::Release);
    CR4UIBase::Release(); // deletes the pages with the other children
    m_pPageState = nullptr;
    m_pPageClan = nullptr;
    m_pPageQuest = nullptr;
    m_pPageFriends = nullptr;
}

bool CUIVarious::Load(File& file)
{
    WF_STANDIN(CUIVarious::Load);
    if (!CR4UIBase::Load(file))
        return false;
    CreatePages();
    return true;
}

void CUIVarious::SetVisible(bool show) { SetVisibleWithRules(this, show); }

void CUIVarious::SetVisibleQuiet(bool show, bool second, bool applyRules)
{
    SetVisibleQuietWithRules(this, show, applyRules);
}

void CUIVarious::Close()
{
    WF_STANDIN(CUIVarious::Close);
    SetVisible(false);
}
