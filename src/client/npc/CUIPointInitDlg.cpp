/*
 * Asks for confirmation of a re-point and sends the order when OK is pressed. StatRepoint must be
 * set before that, because it is read only at the press and picks the order.
 */
#include "client/npc/CUIPointInitDlg.h"

#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/net/GameOpcode.h"
#include "client/net/PacketWriter.h"
#include "client/npc/NpcWindowKit.h"

CUIPointInitDlg::CUIPointInitDlg() = default;

CUIPointInitDlg::~CUIPointInitDlg() = default;

void CUIPointInitDlg::Release()
{
    CR4UIBase::Release();
    m_pBtnOk = m_pBtnCancel = nullptr;
    m_pStrGold = nullptr;
}

bool CUIPointInitDlg::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    m_pBtnOk = FindChildButton("btn_ok");
    m_pBtnCancel = FindChildButton("btn_cancel");
    m_pStrGold = FindChildString("string_gold");
    return true;
}

void CUIPointInitDlg::SetPriceText(const std::string& text)
{
    // Kept even when the layout has no price label, so PriceText still returns it.
    m_szPrice = text;
    if (m_pStrGold)
        m_pStrGold->SetString(text);
}

bool CUIPointInitDlg::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    // The null check also keeps a button missing from the layout, whose pointer is null, from
    // matching below.
    if (code != UIMSG_PRESSED || !sender)
        return true;
    if (sender == m_pBtnOk) {
        SetVisible(false);
        // Order 3 is the stat re-point, 4 the skill re-point.
        npcwnd::Send(PacketWriter(std::uint8_t(GameOpcode::ClassChange)).U8(StatRepoint ? 3 : 4));
    } else if (sender == m_pBtnCancel) {
        SetVisible(false);
    }
    return true;
}

bool CUIPointInitDlg::HandleKeyDown(int key)
{
    // Both keys take the path of a button press. If that button is missing, the null sender ends
    // the call there, yet the key still counts as handled.
    if (key == UIKEY_RETURN)
        return ReceiveMessage(m_pBtnOk, UIMSG_PRESSED);
    if (key == UIKEY_ESCAPE)
        return ReceiveMessage(m_pBtnCancel, UIMSG_PRESSED);
    return false;
}
