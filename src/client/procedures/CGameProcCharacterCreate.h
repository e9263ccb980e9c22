#pragma once
// Character creation: race, class, face, hair, the five statistics with bonus points and a name for the
// empty place chosen in character selection, sent to the game server as one packet.
#include "R4Base/tables/CR4TableBase.h"
#include "R4Base/tables/GameTableRecords.h"
#include "R4Base/ui/UITypes.h"
#include "client/procedures/CGameProcedure.h"

#include <memory>

class CUICharacterCreate;

class CGameProcCharacterCreate : public CGameProcedure {
public:
    CGameProcCharacterCreate();
    ~CGameProcCharacterCreate() override;

    void Release() override;
    void Init() override;
    void Tick() override;
    void Render() override;
    bool ProcessPacket(Packet& packet) override;

    static void ReportCreateError(int code);

    CUICharacterCreate* Window() const { return m_pUICharacterCreate.get(); }
    const CR4TableBase<__TABLE_NEW_CHR>& NewChrTable() const { return m_Table; }
    CR4TableBase<__TABLE_NEW_CHR>& NewChrTable() { return m_Table; }
    void SetPreviewRect(const UIRect& rect) { m_rcChr = rect; }
    const UIRect& PreviewRect() const { return m_rcChr; }

private:
    // The own player's preview model emptied to 6 parts and 4 plugs.
    static void EmptyPreview();

    std::unique_ptr<CUICharacterCreate> m_pUICharacterCreate;
    UIRect m_rcChr;
    CR4TableBase<__TABLE_NEW_CHR> m_Table;
};
