#include "client/procmain/GameMainProcHost.h"

#include "client/procmain/CGameProcMain.h"
#include "client/ui/CUIManager.h"

GameMainProcHost::~GameMainProcHost()
{
    Remove();
}

void GameMainProcHost::Install()
{
    if (m_installed)
        return;
    m_previous = SetMainProcHost(this);
    if (UIManager)
        UIManager->Hooks() = UIManagerHooks{};
    m_installed = true;
}

void GameMainProcHost::Remove()
{
    if (!m_installed)
        return;
    SetMainProcHost(m_previous);
    m_previous = nullptr;
    if (UIManager)
        UIManager->Hooks() = UIManagerHooks{};
    m_installed = false;
}

CMagicSkillMng* GameMainProcHost::MagicSkillMng()
{
    return m_proc.m_pMagicSkillMng;
}

void GameMainProcHost::MsgSend_Move(bool moving)
{
    m_proc.MsgSend_Move(moving, false);
}

void GameMainProcHost::CommandStandUp()
{
    m_proc.CommandSitDown(false, false, true);
}

void GameMainProcHost::PlayBGM_Battle()
{
    m_proc.PlayBGM_Battle();
}

std::string GameMainProcHost::MessageBoxPost(const std::string& text, const std::string& title, int buttonStyle,
                                             int behaviour)
{
    return CGameProcedure::MessageBoxPost(text, title, buttonStyle, behaviour);
}

void GameMainProcHost::MessageBoxClose(const std::string& key)
{
    CGameProcedure::MessageBoxClose(key);
}
