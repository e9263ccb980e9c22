/*
 * Turns a button press into a packet sent at once or, for founding a clan, a local check that ends
 * in a refusal box or the name entry window. ReceiveMessage drives this: it asks
 * ClanFoundingRefusal for a text number and hands a nonzero one to PostTextMessageBox. A press on
 * a known button ends by hiding the menu.
 */
#include "client/npc/CUIInn.h"

#include "R4Base/texts/Texts.h"
#include "client/clan/CUICreateClanName.h"
#include "client/net/GameOpcode.h"
#include "client/net/PacketWriter.h"
#include "client/npc/NpcWindowKit.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/MainProcHost.h"
#include "client/ui/CUIManager.h"
#include "client/ui/CUIMessageBox.h"

CUIInn::CUIInn() = default;

CUIInn::~CUIInn() = default;

void CUIInn::SetVisible(bool show) { SetVisibleWithRules(this, show); }

bool CUIInn::HandleKeyDown(int key) { return npcwnd::EscapeHides(*this, key); }

int CUIInn::ClanFoundingRefusal()
{
    if (!OwnPlayer)
        return 0;
    // The first failing check decides: level 19 with no gold gives 6500, not 6501. Exactly level
    // 20 with exactly 500000 gold passes both.
    if (OwnPlayer->m_iLevel < kClanLevel)
        return 6500;
    if (OwnPlayer->m_iGold < kClanPrice)
        return 6501;
    // Above 0 is a clan; 0 and below is none.
    if (OwnPlayer->m_iClanID > 0)
        return 6503;
    return 0;
}

void CUIInn::PostTextMessageBox(int text)
{
    const std::string message = text == 6501 ? format_text_resource(6501, kClanPrice) : GetText(text);
    TheMainProcHost().MessageBoxPost(message, "", CUIMessageBox::STYLE_OK, CUIMessageBox::BEHAVIOR_NOTHING);
}

bool CUIInn::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (code != UIMSG_PRESSED || !sender)
        return true;
    if (npcwnd::IdIs(sender, "btn_warehouse")) {
        npcwnd::Send(PacketWriter(std::uint8_t(GameOpcode::WareHouse)).U8(0x01));
    } else if (npcwnd::IdIs(sender, "btn_makeclan")) {
        if (const int refusal = ClanFoundingRefusal())
            PostTextMessageBox(refusal);
        else if (CUICreateClanName* entry = TheMainProcHost().Windows().createClanName)
            entry->Open(6507);
    } else if (npcwnd::IdIs(sender, "btn_sale")) {
        npcwnd::Send(PacketWriter(std::uint8_t(GameOpcode::TradeBBS)).U8(0x04).U8(0x02));
    } else {
        // An unknown sender returns here, before the hide below, so the menu stays open.
        return true;
    }
    SetVisible(false);
    return true;
}
