/*
 * Stores a target's name, colour and HP percent and mirrors them into the controls Load found. The
 * setters store before they draw, so the getters answer even when a control is missing. Load does
 * not put stored values into the controls; a setter has to run after it.
 */
#include "client/hud/CUITargetBar.h"

#include "R4Base/texts/Texts.h"
#include "R4Base/ui/CR4UIProgress.h"
#include "R4Base/ui/CR4UIString.h"

CUITargetBar::CUITargetBar() = default;

CUITargetBar::~CUITargetBar() = default;

void CUITargetBar::Release()
{
    CR4UIBase::Release();
    // Name, colour and HP outlast a release.
    m_pProgressHP = nullptr;
    m_pTextName = nullptr;
    LastHPRequestTime = 0.0f;
}

bool CUITargetBar::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    m_pProgressHP = FindChildProgress("pro_target");
    if (m_pProgressHP)
        m_pProgressHP->SetRange(0, 100);
    m_pTextName = FindChildString("text_target");
    // The new face takes over the height of the control's font, so a text without one is left
    // alone.
    if (m_pTextName && m_pTextName->Font())
        m_pTextName->SetFont(GetText(2202), m_pTextName->Font()->Height(), false, false);
    for (const char* id : {"Progress_HP_slow", "Progress_HP_drop", "Progress_HP_lasting"})
        if (CR4UIProgress* trail = FindChildProgress(id)) {
            trail->SetRange(0, 100);
            trail->SetVisible(false);
        }
    return true;
}

void CUITargetBar::SetTargetName(const std::string& name, std::uint32_t color)
{
    m_szName = name;
    m_crName = color;
    if (m_pTextName) {
        m_pTextName->SetString(name);
        m_pTextName->SetColor(color);
    }
}

void CUITargetBar::SetTargetHP(int percent, bool atOnce)
{
    m_iHP = percent;
    if (m_pProgressHP)
        m_pProgressHP->SetValue(percent, atOnce ? 0.0f : 0.5f, atOnce ? 0.0f : 50.0f);
}
